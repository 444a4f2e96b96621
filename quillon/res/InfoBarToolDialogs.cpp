// The tool and state bars' templates: no caption, a child window, "System"
// at 9 points (10 in the recording, power-line and existing-line columns and
// in both save-state bars); every icon button of the right columns is 20 x 20.
#include "res/InfoBarToolDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

DlgTemplate BarTemplate(UINT id, int cx, int cy, int points, bool border) {
  const DWORD style = WS_CHILD | (border ? WS_BORDER : 0u);
  return DlgTemplate{id, u"", cx, cy, u"System", points, style, {}};
}

// An icon button of a right column: no caption, 20 x 20 units.
DlgItem ColumnButton(int id, int x, int y) { return PushButton(u"", id, x, y, 20, 20); }

DlgTemplate MenuBarTemplate() {
  DlgTemplate t = BarTemplate(IDD_INFOBAR_MENU, 136, 115, 9, true);
  const struct {
    const char16_t* caption;
    int id, x, y;
  } tiles[] = {{u"项目", 1004, 1, 1},  {u"仪器", 1005, 46, 1}, {u"校正", 1007, 90, 1},
               {u"测量", 1008, 1, 58}, {u"配置", 1006, 46, 58}, {u"工具", 1011, 90, 58}};
  for (const auto& tile : tiles) t.items.push_back(PushButton(tile.caption, tile.id, tile.x, tile.y, 46, 57));
  return t;
}

DlgTemplate RecordColumnTemplate() {
  DlgTemplate t = BarTemplate(IDD_INFOBAR_RIGHT, 20, 110, 10, false);
  const int ids[] = {1013, 1014, 1004, 1015, 1016, 1017};
  for (int i = 0; i < 6; ++i) t.items.push_back(ColumnButton(ids[i], 0, 18 * i));
  return t;
}

DlgTemplate StakeoutColumnTemplate() {
  DlgTemplate t = BarTemplate(IDD_INFOBAR_RIGHT_STAKEOUT, 20, 110, 9, false);
  // 1004 (design height) shares 1002's place: only one of them is shown.
  const struct {
    int id, y;
  } buttons[] = {{1000, 1}, {1001, 18}, {1002, 36}, {1006, 54}, {1003, 72}, {1004, 36}};
  for (const auto& b : buttons) t.items.push_back(ColumnButton(b.id, 0, b.y));
  return t;
}

DlgTemplate ElectricColumnTemplate() {
  DlgTemplate t = BarTemplate(IDD_INFOBAR_RIGHT_ELECTRIC_TOOL, 20, 110, 10, false);
  const int ids[] = {1146, 1013, 1014, 1035, 1036};
  for (int i = 0; i < 5; ++i) t.items.push_back(ColumnButton(ids[i], 0, 19 * i));
  return t;
}

DlgTemplate ExistingLineColumnTemplate() {
  DlgTemplate t = BarTemplate(IDD_INFOBAR_EXISTING_LINE_TOOL, 20, 110, 10, false);
  t.items.push_back(ColumnButton(1178, 0, 0));
  t.items.push_back(ColumnButton(1179, 0, 19));
  return t;
}

DlgTemplate CoordinateTemplate() {
  DlgTemplate t = BarTemplate(IDD_INFOBAR_COORDINATE, 140, 23, 9, false);
  t.items.push_back(LText(u"坐标x:", 1035, 0, 1, 70, 8));
  t.items.push_back(LText(u"坐标y:", IDC_STATIC, 0, 13, 70, 8));
  t.items.push_back(LText(u"天线:", 1086, 71, 1, 69, 8));
  t.items.push_back(LText(u"高程:", 1047, 71, 13, 69, 8));
  return t;
}

DlgTemplate ContinueSaveTemplate() {
  DlgTemplate t = BarTemplate(IDD_INFOBAR_CONTINUE_SAVE, 117, 15, 10, false);
  t.items.push_back(LText(u"状态:", 1039, 0, 4, 49, 8));
  // Start and pause share their place: the state shows one of them.
  t.items.push_back(PushButton(u"开始", 1006, 50, 0, 33, 15));
  t.items.push_back(PushButton(u"暂停", 1047, 50, 0, 33, 15));
  t.items.push_back(PushButton(u"停止", 1010, 83, 0, 33, 15));
  return t;
}

DlgTemplate EntitySaveTemplate() {
  DlgTemplate t = BarTemplate(IDD_INFOBAR_ENTITY_SAVE, 138, 15, 10, false);
  t.items.push_back(LText(u"状态:", 1039, 0, 5, 103, 8));
  t.items.push_back(PushButton(u"开始", 1006, 105, 0, 33, 15));
  t.items.push_back(PushButton(u"暂停", 1047, 105, 0, 33, 15));
  return t;
}

}  // namespace

void RegisterInfoBarToolDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({MenuBarTemplate(), RecordColumnTemplate(), StakeoutColumnTemplate(),
                             ElectricColumnTemplate(), ExistingLineColumnTemplate(), CoordinateTemplate(),
                             ContinueSaveTemplate(), EntitySaveTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that the frame finds these templates when it creates its bars.
const platform::ResourceTable kInfoBarToolDialogsTables(RegisterInfoBarToolDialogs);
