// The road list (30196), the element road (30198) with its line, curve and
// spiral entries (30202-30204), the intersection-point road (30199) with its
// point entry (30200), the stake entry (30206), the line element entry
// (30375) and the line-element road (30376).
#include "res/RoadDialogs.h"

#include <initializer_list>
#include <utility>

#include "platform/Resource.h"
#include "res/CurveDialogs.h"

namespace {

using namespace platform;

constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// A bordered edit with a tab stop that scrolls horizontally. It lacks ES_NUMBER, so typing is not
// limited to digits and decimal points and signs can be entered.
constexpr DWORD kNumber = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// The list sits above two rows of buttons: four 32-wide buttons at y 116 stepping 34 units, then
// two 66-wide buttons at y 134.
DlgTemplate ListTemplate() {
  DlgTemplate t{IDD_INPUT_ROAD_LIBRARY, u"线路库", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(Control(u"", 1127, DlgClass::ListView,
                      LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 2, 2, 134, 112));
  c.push_back(PushButton(u"新建", 1044, 2, 116, 32, 16));
  c.push_back(PushButton(u"导入", 1003, 36, 116, 32, 16));
  c.push_back(PushButton(u"编辑", 1031, 70, 116, 32, 16));
  c.push_back(PushButton(u"删除", 1045, 104, 116, 32, 16));
  c.push_back(PushButton(u"放样", 1013, 2, 134, 66, 16));
  c.push_back(PushButton(u"关闭", IDCANCEL, 70, 134, 66, 16));
  return t;
}

DlgTemplate AddStakeTemplate() {
  // A height of 90 fits the group ending at y 48 and the buttons ending at 78.
  DlgTemplate t{IDD_INPUT_ROAD_LIBRARY_NEW_ADD_STAKE, u"圆曲", 138, 90, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"加桩", IDC_STATIC, 4, 2, 130, 46));
  c.push_back(LText(u"里程:", IDC_STATIC, 10, 16, 30, 10));
  c.push_back(EditText(1136, 42, 14, 86, 13, kNumber));
  c.push_back(LText(u"偏距:", IDC_STATIC, 10, 32, 30, 10));
  c.push_back(EditText(1126, 42, 30, 86, 13, kNumber));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 56, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 56, 58, 22));
  return t;
}

DlgTemplate ExportTemplate() {
  // A height of 120 fits the group ending at y 42, the edit rows at 48 and 64, and the buttons
  // from 88 to 110.
  DlgTemplate t{IDD_INPUT_ROAD_LIBRARY_NEW_EXPORT, u"圆曲", 138, 120, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"选项", IDC_STATIC, 4, 2, 130, 40));
  c.push_back(RadioButton(u"按照整桩号计算", 1133, 10, 12, 120, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"按照整桩距计算", 1134, 10, 26, 120, 12));
  // WS_GROUP on the first control after the radios closes their group, so the arrow keys move only
  // between the two radios.
  c.push_back(LText(u"加桩间隔:", IDC_STATIC, 6, 50, 40, 10, WS_GROUP));
  c.push_back(EditText(1135, 48, 48, 84, 13, kNumber));
  c.push_back(LText(u"边桩偏距:", IDC_STATIC, 6, 66, 40, 10));
  c.push_back(EditText(1045, 48, 64, 84, 13, kNumber));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 88, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 88, 58, 22));
  return t;
}

DlgTemplate LineElementTemplate() {
  DlgTemplate t{IDD_INPUT_CURVE_NEW_ELEMENT, u"线元法", 138, 150, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"线型", IDC_STATIC, 4, 2, 130, 24));
  c.push_back(RadioButton(u"直线", 1133, 8, 12, 34, 11, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"圆弧", 1134, 44, 12, 34, 11));
  c.push_back(RadioButton(u"缓和曲线", 1053, 80, 12, 52, 11));
  // In the same way, WS_GROUP on this label closes the group of the three line-type radios.
  c.push_back(LText(u"x:", IDC_STATIC, 6, 32, 10, 10, WS_GROUP));
  c.push_back(EditText(1143, 16, 30, 52, 13, kNumber));
  c.push_back(LText(u"y:", IDC_STATIC, 72, 32, 10, 10));
  c.push_back(EditText(1144, 82, 30, 52, 13, kNumber));
  c.push_back(LText(u"里程:", IDC_STATIC, 6, 47, 22, 10));
  c.push_back(EditText(1136, 28, 45, 40, 13, kNumber));
  c.push_back(LText(u"方位:", IDC_STATIC, 72, 47, 22, 10));
  c.push_back(EditText(1126, 94, 45, 40, 13, kNumber));
  c.push_back(LText(u"起点半径:", IDC_STATIC, 6, 62, 40, 10));
  c.push_back(EditText(1180, 46, 60, 60, 13, kNumber));
  // Each ∞ check box sits at x 110 to 134, just right of the end of its radius edit at 106.
  c.push_back(CheckBox(u"∞", 1042, 110, 61, 24, 11));
  c.push_back(LText(u"终点半径:", IDC_STATIC, 6, 77, 40, 10));
  c.push_back(EditText(1181, 46, 75, 60, 13, kNumber));
  c.push_back(CheckBox(u"∞", 1065, 110, 76, 24, 11));
  c.push_back(LText(u"线长:", IDC_STATIC, 6, 92, 40, 10));
  c.push_back(EditText(1125, 46, 90, 60, 13, kNumber));
  c.push_back(LText(u"方向:", IDC_STATIC, 6, 107, 40, 10));
  // No style is given, so the helper's default applies; comboItems fills the list with the two
  // directions.
  c.push_back(ComboBox(1183, 46, 105, 60, 40));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 124, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 124, 58, 22));
  t.comboItems = {{1183, {u"左", u"右"}}};
  return t;
}

DlgTemplate LineElementRoadTemplate() {
  // Laid out like DesignRoadTemplate with a start station, with four differences: the list is 60
  // tall and ends at 105; there are eight 32-wide buttons in two rows; there is no help button;
  // and the list lacks LVS_SINGLESEL.
  DlgTemplate t{IDD_INPUT_ROAD_LIBRARY_NEW_LINE_ELEMENT, u"线元库", 138, 146, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"线路名称:", IDC_STATIC, 4, 4, 40, 10));
  c.push_back(EditText(1006, 44, 2, 90, 13));
  c.push_back(LText(u"起点里程:", IDC_STATIC, 4, 19, 40, 10));
  c.push_back(EditText(1007, 44, 17, 90, 13, kNumber));
  c.push_back(RadioButton(u"线路", 1211, 4, 32, 36, 11, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"标志点", 1212, 44, 32, 44, 11));
  c.push_back(RadioButton(u"计算点", 1213, 90, 32, 44, 11));
  // The element road's list in the registration below also uses id 1128.
  c.push_back(Control(u"", 1128, DlgClass::ListView, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_GROUP,
                      2, 45, 134, 60));
  c.push_back(PushButton(u"增加", 1062, 2, 108, 32, 16));
  c.push_back(PushButton(u"编辑", 1031, 36, 108, 32, 16));
  c.push_back(PushButton(u"删除", 1045, 70, 108, 32, 16));
  c.push_back(PushButton(u"地图", 1118, 104, 108, 32, 16));
  c.push_back(PushButton(u"导出", 1024, 2, 126, 32, 16));
  c.push_back(PushButton(u"加桩", 1132, 36, 126, 32, 16));
  c.push_back(DefPushButton(u"确定", IDOK, 70, 126, 32, 16));
  c.push_back(PushButton(u"取消", IDCANCEL, 104, 126, 32, 16));
  return t;
}


// The element road and the intersection-point road share one layout: the
// name (and start station) above the list, nine buttons below it.
DlgTemplate DesignRoadTemplate(UINT id, int listId, bool startStation) {
  // A worked case: with a start station, y is 32 and the list runs from 45 for 67 units; without
  // one, y is 17 and the list runs from 30 for 82. Either way the list ends at 112, above the
  // buttons at 114.
  DlgTemplate t{id, u"路线库", 138, 150, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"线路名称:", IDC_STATIC, 4, 4, 40, 10));
  c.push_back(EditText(1006, 44, 2, 90, 13));
  int y = 17;
  if (startStation) {
    c.push_back(LText(u"起点里程:", IDC_STATIC, 4, 19, 40, 10));
    c.push_back(EditText(1007, 44, 17, 90, 13, kNumber));
    y = 32;
  }
  c.push_back(RadioButton(u"线路", 1211, 4, y, 36, 11, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"标志点", 1212, 44, y, 44, 11));
  c.push_back(RadioButton(u"计算点", 1213, 90, y, 44, 11));
  // The list starts 13 units below the radios, which are 11 tall, leaving a 2-unit gap.
  const int listTop = y + 13;
  c.push_back(Control(u"", listId, DlgClass::ListView,
                      LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_GROUP, 2, listTop, 134,
                      112 - listTop));
  // Five 26-wide buttons step 27 units from x 2, and the last ends at 136.
  c.push_back(PushButton(u"增加", 1062, 2, 114, 26, 16));
  c.push_back(PushButton(u"编辑", 1031, 29, 114, 26, 16));
  c.push_back(PushButton(u"删除", 1045, 56, 114, 26, 16));
  c.push_back(PushButton(u"地图", 1118, 83, 114, 26, 16));
  c.push_back(PushButton(u"帮助", 1019, 110, 114, 26, 16));
  c.push_back(PushButton(u"导出", 1024, 2, 132, 32, 16));
  c.push_back(PushButton(u"加桩", 1132, 36, 132, 32, 16));
  c.push_back(DefPushButton(u"确定", IDOK, 70, 132, 32, 16));
  c.push_back(PushButton(u"取消", IDCANCEL, 104, 132, 32, 16));
  return t;
}

DlgTemplate CrossPointAddTemplate() {
  DlgTemplate t{IDD_INPUT_ROAD_LIBRARY_NEW_CROSSPOINT_ADD, u"交点", 138, 130, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(PushButton(u"请设置交点坐标", 1000, 4, 2, 130, 22, WS_TABSTOP));
  c.push_back(GroupBox(u"参数设置", IDC_STATIC, 4, 26, 130, 74));
  // The table keeps each label with its edit id, so the loop lays out one row per entry.
  const struct {
    const char16_t* label;
    int id;
  } rows[] = {{u"左缓曲长:", 1123}, {u"半径:", 1010}, {u"右缓曲长:", 1124}, {u"桩号:", 1121}};
  // The rows land at y 38, 53, 68 and 83; the last edit ends at 96, inside the group's bottom edge
  // at 100.
  int y = 38;
  for (const auto& r : rows) {
    c.push_back(LText(r.label, IDC_STATIC, 10, y + 2, 40, 10));
    c.push_back(EditText(r.id, 52, y, 76, 13, kNumber));
    y += 15;
  }
  c.push_back(DefPushButton(u"确定", IDOK, 8, 104, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 104, 58, 22));
  return t;
}

// One element's entry: a group of labelled number edits and OK / Cancel.
DlgTemplate ElementAddTemplate(UINT id, const char16_t* caption, const char16_t* group,
                               std::initializer_list<std::pair<const char16_t*, int>> rows) {
  // A height of 90 fits the group ending at y 52 and the buttons from 58 to 80.
  DlgTemplate t{id, caption, 138, 90, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(group, IDC_STATIC, 4, 2, 130, 50));
  // Rows go at y 14 and 30. A third row at 46 would end at 59, past the group's bottom at 52, and
  // every caller below passes one or two rows.
  int y = 14;
  for (const auto& [label, edit] : rows) {
    // Each label sits 2 units lower than its edit, which roughly centres it on the 13-tall edit.
    c.push_back(LText(label, IDC_STATIC, 10, y + 2, 30, 10));
    c.push_back(EditText(edit, 42, y, 86, 13, kNumber));
    y += 16;
  }
  c.push_back(DefPushButton(u"确定", IDOK, 8, 58, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 58, 58, 22));
  return t;
}

}  // namespace

void RegisterRoadDialogs() {
  static const bool done = [] {
    // DesignMapTemplate is declared in res/CurveDialogs.h and is registered here under
    // IDD_INPUT_ROAD_MAP.
    RegisterDialogTemplates({ListTemplate(), DesignMapTemplate(IDD_INPUT_ROAD_MAP, u"图形"), AddStakeTemplate(),
                             ExportTemplate(), LineElementTemplate(), LineElementRoadTemplate(),
                             DesignRoadTemplate(IDD_INPUT_ROAD_LIBRARY_NEW_ELEMENT, 1128, true),
                             DesignRoadTemplate(IDD_INPUT_ROAD_LIBRARY_NEW_CROSSPOINT, 1129, false),
                             CrossPointAddTemplate(),
                             ElementAddTemplate(IDD_INPUT_ROAD_LIBRARY_NEW_ELEMENT_ADD_LINE, u"直线", u"直线参数",
                                                {{u"方位:", 1126}, {u"长度:", 1125}}),
                             ElementAddTemplate(IDD_INPUT_ROAD_LIBRARY_NEW_ELEMENT_ADD_CURVE, u"圆曲", u"圆曲参数",
                                                {{u"半径:", 1010}, {u"长度:", 1125}}),
                             ElementAddTemplate(IDD_INPUT_ROAD_LIBRARY_NEW_ELEMENT_ADD_SPIRAL, u"缓曲", u"缓曲参数",
                                                {{u"长度:", 1125}})});
    // Each pop-up lists a caption, a 0 and its items, where each item pairs its text with the
    // command id that is sent when it is chosen.
    RegisterMenuTemplate({IDR_MENU_ROAD_LIBRARY,
                          {{u"线路设计",
                            0,
                            {{u"元素模式线路", ID_ROAD_NEW_ELEMENT},
                             {u"交点模式线路", ID_ROAD_NEW_CROSSPOINT},
                             {u"线元模式线路", ID_ROAD_NEW_LINE_ELEMENT}}},
                           {u"线路放样",
                            0,
                            {{u"线路放样", ID_ROAD_STAKE_ROAD},
                             {u"逐点放样", ID_ROAD_STAKE_POINTS},
                             {u"测横断面", ID_ROAD_STAKE_SECTION},
                             {u"施工放样", ID_ROAD_STAKE_BUILD}}}}});
    // The element road's menu has two pop-ups, one for adding a line, curve or spiral and one for
    // the two exports.
    RegisterMenuTemplate(
        {IDR_MENU_ROAD,
         {{u"增加要素", 0, {{u"直线", ID_ROAD_ADD_LINE}, {u"圆曲", ID_ROAD_ADD_CURVE}, {u"缓曲", ID_ROAD_ADD_SPIRAL}}},
          {u"导出", 0, {{u"导出线路文件", ID_ROAD_EXPORT_FILE}, {u"导出中桩文件", ID_ROAD_EXPORT_COORDINATES}}}}});
    // Only the second pop-up of this menu is shown.
    RegisterMenuTemplate({IDR_MENU_ROAD_CROSSPOINT,
                          {{u"交点", 0, {}},
                           {u"导出",
                            0,
                            {{u"导出线路文件", ID_ROAD_CROSSPOINT_EXPORT_FILE},
                             {u"导出中桩文件", ID_ROAD_CROSSPOINT_EXPORT_COORDINATES}}}}});
    // The return value only serves to initialise the run-once static.
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kRoadDialogsTables(RegisterRoadDialogs);
