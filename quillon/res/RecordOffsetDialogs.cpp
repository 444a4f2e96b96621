// The offset point dialogs (30274, 30359).
#include "res/RecordOffsetDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// One end of the line: x, y, h and its library button.
void End(DlgTemplate& t, const char16_t* title, int top, int x, int y, int h, int library) {
  // Each call adds eight items inside a 36-tall group starting at top. Each edit starts 2 units
  // above its label (top+9 against top+11), so the 10-tall label and the 12-tall edit end on the
  // same line.
  auto& c = t.items;
  c.push_back(GroupBox(title, IDC_STATIC, 2, top, 134, 36));
  // "x：" and "h：" end in a full-width colon: their labels are wider.
  c.push_back(LText(u"x：", IDC_STATIC, 6, top + 11, 12, 10));
  c.push_back(EditText(x, 18, top + 9, 48, 12));
  c.push_back(LText(u"y:", IDC_STATIC, 70, top + 11, 10, 10));
  c.push_back(EditText(y, 80, top + 9, 52, 12));
  c.push_back(LText(u"h：", IDC_STATIC, 6, top + 23, 12, 10));
  c.push_back(EditText(h, 18, top + 21, 48, 12));
  c.push_back(PushButton(u"坐标点库", library, 80, top + 21, 52, 12));
}

DlgTemplate Offset() {
  DlgTemplate t{IDD_RECORD_POSITION_OFFSET, u"偏移存储", 138, 153, u"System", 10, kStyle, {}};
  // The arguments after the top are the x, y and h edit ids and then the library button id. The
  // start group spans y 0 to 36, and the end group, placed at 37, spans 37 to 73.
  End(t, u"起点", 0, 1039, 1041, 1040, 1047);
  End(t, u"终点", 37, 1042, 1044, 1043, 1002);
  auto& c = t.items;
  // A full-width button placed just below the two groups, at y 76.
  c.push_back(PushButton(u"勘测线库", 1008, 2, 76, 134, 14));
  c.push_back(LText(u"偏距", IDC_STATIC, 4, 95, 20, 10));
  c.push_back(EditText(1045, 24, 93, 44, 12));
  c.push_back(LText(u"高差", IDC_STATIC, 72, 95, 20, 10));
  c.push_back(EditText(1046, 92, 93, 44, 12));
  // Drop-down list, so the position must be one of the four listed choices.
  c.push_back(ComboBox(1030, 24, 110, 112, 60, kDropList));
  // comboItems is keyed by control id, not by position among the items, so filling it before the
  // buttons are pushed does no harm.
  t.comboItems = {{1030, {u"终点前", u"终点后", u"起点前", u"起点后"}}};
  c.push_back(DefPushButton(u"确定", IDOK, 4, 131, 63, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 71, 131, 63, 20));
  return t;
}

DlgTemplate LineOffset() {
  DlgTemplate t{IDD_RECORD_POSITION_LINE_OFFSET, u"偏移存储(直线方式)", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"起点:", IDC_STATIC, 4, 10, 30, 10));
  // Read-only: the start point is shown here, not typed.
  c.push_back(EditText(1019, 36, 8, 98, 13, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER));
  c.push_back(LText(u"距离:", IDC_STATIC, 4, 28, 30, 10));
  c.push_back(EditText(1312, 36, 26, 98, 13));
  c.push_back(LText(u"高差:", IDC_STATIC, 4, 46, 30, 10));
  c.push_back(EditText(1145, 36, 44, 98, 13));
  c.push_back(LText(u"方位:", IDC_STATIC, 4, 64, 30, 10));
  c.push_back(EditText(1345, 36, 62, 98, 13));
  // A hint under the azimuth edit giving its entry format, dd.mmss.
  c.push_back(LText(u"(dd.mmss)", IDC_STATIC, 36, 77, 98, 10));
  c.push_back(PushButton(u"与当前点方位", 1013, 4, 92, 130, 18));
  c.push_back(DefPushButton(u"确定", IDOK, 4, 131, 63, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 71, 131, 63, 20));
  return t;
}

}  // namespace

void RegisterRecordOffsetDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({Offset(), LineOffset()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kRecordOffsetDialogsTables(RegisterRecordOffsetDialogs);
