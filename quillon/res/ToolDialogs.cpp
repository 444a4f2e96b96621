// The calculation tools: direction point (30130), inverse (30134),
// deviation (30136), offset point (30138), intersection (30139), spatial
// distance or slope (30143), coordinate conversion (30144), angle units
// (30228) and two-line angle (30243). Each fills the 138 x 153 form: point
// buttons in rows, "计算" and "关闭" at the bottom.
#include "res/ToolDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

// Window style shared by every template in this file: a modal popup with a title bar and a system
// menu.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Entry boxes for typed values; they scroll sideways so long numbers fit in the narrow boxes.
constexpr DWORD kNumber = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// A "请设置" point button under its label, as wide as the form so that the
// point's coordinates fit; rows are 30 units apart.
void PointRow(std::vector<DlgItem>& c, const char16_t* label, int id, int y) {
  c.push_back(LText(label, IDC_STATIC, 4, y, 60, 10));
  // The button starts 10 units below its label and is 18 high, so a row uses 28 of its 30 units
  // and leaves a 2-unit gap before the next label.
  c.push_back(PushButton(u"请设置", id, 4, y + 10, 130, 18));
}

// The 64-wide buttons at x 4 and 70 leave a 2-unit gap (4 + 64 = 68) and end at 134; at y 128 and
// 22 high they end at 150, inside the 153-unit form.
void CalculateClose(std::vector<DlgItem>& c) {
  c.push_back(DefPushButton(u"计算", IDOK, 4, 128, 64, 22));
  c.push_back(PushButton(u"关闭", IDCANCEL, 70, 128, 64, 22));
}

// Shared by two tools, which differ only in id and caption; the start and end buttons use ids 1114
// and 1115, as do the start and end rows of the other tools.
DlgTemplate TwoPointTemplate(UINT id, const char16_t* caption) {
  DlgTemplate t{id, caption, 138, 153, u"System", 10, kStyle, {}};
  PointRow(t.items, u"起点:", 1114, 4);
  PointRow(t.items, u"终点:", 1115, 34);
  CalculateClose(t.items);
  return t;
}

DlgTemplate DirectionPointTemplate() {
  DlgTemplate t{IDD_TOOL_DIRECTION_POINT, u"计算方位坐标", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // The group box spans y 2 to 64. Its rows place edits at 14, 30 and 46 with labels 2 units
  // lower, so the last 13-high edit ends at 59, inside the box.
  c.push_back(GroupBox(u"参数", IDC_STATIC, 4, 2, 130, 62));
  const struct {
    const char16_t* label;
    int id;
  } rows[] = {{u"方位角:", 1345}, {u"距  离:", 1312}, {u"高  差:", 1153}};
  for (int i = 0; i < 3; ++i) {
    c.push_back(LText(rows[i].label, IDC_STATIC, 10, 16 + 16 * i, 32, 10));
    c.push_back(EditText(rows[i].id, 44, 14 + 16 * i, 84, 13, kNumber));
  }
  // The point row at 68 ends at 68 + 10 + 18 = 96, well above the buttons at 128.
  PointRow(c, u"起点:", 1114, 68);
  CalculateClose(c);
  return t;
}

DlgTemplate DeviationTemplate() {
  DlgTemplate t{IDD_TOOL_OFFSET_ANGLE_DISTANCE, u"计算偏角偏距", 138, 153, u"System", 10, kStyle, {}};
  // Three rows at 4, 34 and 64; the third button ends at 92.
  PointRow(t.items, u"起点:", 1114, 4);
  PointRow(t.items, u"终点:", 1115, 34);
  PointRow(t.items, u"偏点:", 1116, 64);
  CalculateClose(t.items);
  return t;
}

DlgTemplate OffsetPointTemplate() {
  DlgTemplate t{IDD_TOOL_OFFSET_POINT, u"计算偏点", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  PointRow(c, u"起点:", 1114, 2);
  PointRow(c, u"终点:", 1115, 32);
  // The parameter box runs from 62 to 124. The distance edit covers 74 to 87 and the angle edit 90
  // to 103, and the two-line note 106 to 122 fits inside the box, which closes before the buttons
  // at 128.
  c.push_back(GroupBox(u"参数", IDC_STATIC, 4, 62, 130, 62));
  c.push_back(LText(u"距离:", IDC_STATIC, 10, 76, 24, 10));
  c.push_back(EditText(1418, 36, 74, 92, 13, kNumber));
  c.push_back(LText(u"偏角:", IDC_STATIC, 10, 92, 24, 10));
  c.push_back(EditText(1422, 36, 90, 92, 13, kNumber));
  // The note says the angle is typed as dd.mmssssss, negative to the left and positive to the
  // right. The template itself does not hold the user to this format.
  c.push_back(LText(u"说明:  偏角格式为dd.mmssssss，左负右正。", IDC_STATIC, 10, 106, 120, 16));
  CalculateClose(c);
  return t;
}

DlgTemplate TwoLineTemplate(UINT id, const char16_t* caption) {
  DlgTemplate t{id, caption, 138, 153, u"System", 10, kStyle, {}};
  PointRow(t.items, u"直线1起点:", 1116, 2);
  PointRow(t.items, u"直线1终点:", 1117, 32);
  PointRow(t.items, u"直线2起点:", 1002, 62);
  PointRow(t.items, u"直线2终点:", 1003, 92);
  CalculateClose(t.items);
  return t;
}

DlgTemplate ConvertTemplate() {
  DlgTemplate t{IDD_TOOL_CONVERT, u"坐标转换", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"转换方式", IDC_STATIC, 4, 2, 130, 54));
  // WS_GROUP on the first auto radio button starts a group, so picking one clears the other.
  // BS_MULTILINE wraps the long captions onto two lines within 20 units.
  c.push_back(RadioButton(u"从WGS84大地坐标到当前坐标系地方坐标", 1028, 8, 12, 124, 20,
                          BS_AUTORADIOBUTTON | BS_MULTILINE | WS_GROUP | WS_TABSTOP));
  c.push_back(
      RadioButton(u"从当前坐标系地方坐标到WGS84大地坐标", 1067, 8, 33, 124, 20, BS_AUTORADIOBUTTON | BS_MULTILINE));
  // Its WS_GROUP ends the radio group begun above. Unlike the other labels, it carries its own id,
  // 1084.
  c.push_back(LText(u"WGS84大地坐标:", 1084, 4, 62, 130, 10, WS_GROUP));
  c.push_back(PushButton(u"请设置", 1068, 4, 72, 130, 18));
  CalculateClose(c);
  return t;
}

DlgTemplate UnitTransformTemplate() {
  DlgTemplate t{IDD_TOOL_UNIT_TRANSFORM, u"角度转换", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"转换方式", IDC_STATIC, 4, 2, 130, 40));
  c.push_back(
      RadioButton(u"从十进制度转换到点度格式", 1028, 8, 12, 124, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"从弧度转换到点度格式", 1067, 8, 26, 124, 12));
  // This box's WS_GROUP closes the two-button radio group. Its edits sit at 58, 74 and 90 and end
  // at 103, inside the box's bottom at 108.
  c.push_back(GroupBox(u"大地坐标", IDC_STATIC, 4, 46, 130, 62, WS_GROUP));
  const struct {
    const char16_t* label;
    int id;
  } rows[] = {{u"纬度:", 1042}, {u"经度:", 1043}, {u"高程:", 1044}};
  for (int i = 0; i < 3; ++i) {
    c.push_back(LText(rows[i].label, IDC_STATIC, 10, 60 + 16 * i, 24, 10));
    c.push_back(EditText(rows[i].id, 36, 58 + 16 * i, 92, 13, kNumber));
  }
  // Same place as the CalculateClose buttons, but the first is captioned "转换".
  c.push_back(DefPushButton(u"转换", IDOK, 4, 128, 64, 22));
  c.push_back(PushButton(u"关闭", IDCANCEL, 70, 128, 64, 22));
  return t;
}

// Point buttons whose face is drawn by the dialog's owner, since BS_OWNERDRAW leaves the painting
// to it.
constexpr DWORD kColorPoint = BS_OWNERDRAW | WS_TABSTOP;
// Result boxes: bordered and read-only, so the user cannot type into them.
constexpr DWORD kResult = ES_READONLY | ES_AUTOHSCROLL | WS_BORDER;

// The diagram, drawn behind the controls that stand over it.
DlgItem Picture(int x, int y, int cx, int cy) { return Control(u"", 1110, DlgClass::Static, SS_BITMAP, x, y, cx, cy); }

// The offset tools' result box and buttons, at the same places in each;
// the box's caption starts below the lowest point buttons (y 70, 18 high).
void OffsetResults(std::vector<DlgItem>& c) {
  // The box spans 88 to 129. Its result edits at 92, 103 and 114 are 12 high, so the last ends at
  // 126. Ids 1118 + i give 1118, 1119 and 1120 for x, y and h.
  c.push_back(GroupBox(u"计算结果", IDC_STATIC, 4, 88, 130, 41));
  const char16_t* labels[] = {u"北/x:", u"东/y:", u"高/h:"};
  for (int i = 0; i < 3; ++i) {
    c.push_back(LText(labels[i], IDC_STATIC, 11, 96 + 11 * i, 38, 10));
    c.push_back(EditText(1118 + i, 52, 92 + 11 * i, 75, 12, kResult));
  }
  // 20 high from 131 to 151; the buttons run 4 to 69 and 69 to 134, touching with no gap, unlike
  // CalculateClose.
  c.push_back(DefPushButton(u"计算", IDOK, 4, 131, 65, 20));
  c.push_back(PushButton(u"关闭", IDCANCEL, 69, 131, 65, 20));
}

// The caption is empty. The diagram is added first, then the given controls in their order, then
// the results, so the dialog's tab order follows that sequence.
DlgTemplate OffsetTemplate(UINT id, std::vector<DlgItem> controls) {
  DlgTemplate t{id, u"", 138, 153, u"System", 10, kStyle, {}};
  t.items.push_back(Picture(4, 2, 130, 82));
  for (auto& c : controls) t.items.push_back(c);
  OffsetResults(t.items);
  return t;
}

// Point buttons 1123 and 1117 stand at the diagram's top and bottom right, with entry boxes 1121
// and 1122 between them.
DlgTemplate Offset2Pt2AngleTemplate() {
  return OffsetTemplate(IDD_TOOL_OFFSET_2PT_2ANGLE,
                        {PushButton(u"设置坐标", 1123, 87, 2, 40, 18, kColorPoint),
                         PushButton(u"设置坐标", 1117, 87, 69, 40, 18, kColorPoint), EditText(1121, 44, 27, 32, 12, kNumber),
                         EditText(1122, 44, 50, 32, 12, kNumber)});
}

DlgTemplate Offset2Pt2DistanceTemplate() {
  return OffsetTemplate(IDD_TOOL_OFFSET_2PT_2DISTANCE,
                        {PushButton(u"设置坐标", 1123, 88, 3, 40, 18, kColorPoint),
                         PushButton(u"设置坐标", 1117, 88, 69, 40, 18, kColorPoint), EditText(1124, 45, 27, 32, 12, kNumber),
                         EditText(1125, 45, 46, 32, 12, kNumber)});
}

DlgTemplate Offset2PtDistanceAngleTemplate() {
  return OffsetTemplate(IDD_TOOL_OFFSET_2PT_DISTANCE_ANGLE,
                        {PushButton(u"设置坐标", 1123, 24, 38, 40, 18, kColorPoint),
                         PushButton(u"设置坐标", 1117, 24, 69, 40, 18, kColorPoint), EditText(1345, 8, 2, 30, 12, kNumber),
                         EditText(1125, 35, 19, 40, 12, kNumber)});
}

// The buttons sit in the four corners over the diagram: x 4 and 94 (94 + 40 = 134), y 21 and 70.
// The lower pair ends at 88, where the result box begins.
DlgTemplate Offset4PtTemplate() {
  return OffsetTemplate(IDD_TOOL_OFFSET_4PT, {PushButton(u"设置坐标", 1123, 4, 21, 40, 18, kColorPoint),
                                              PushButton(u"设置坐标", 1022, 94, 21, 40, 18, kColorPoint),
                                              PushButton(u"设置坐标", 1117, 4, 70, 40, 18, kColorPoint),
                                              PushButton(u"设置坐标", 1020, 94, 70, 40, 18, kColorPoint)});
}

// The diagram on the left, angle and distance beside it, the range finder's
// state and settings under them.
DlgTemplate Offset1PtDirectionDistanceTemplate() {
  // The diagram is 80 wide (4 to 84), leaving the column from 86 to 134 for the labels and boxes
  // beside it.
  DlgTemplate t{IDD_TOOL_OFFSET_1PT_DIRECTION_DISTANCE, u"", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(Picture(4, 2, 80, 60));
  c.push_back(LText(u"方位角:", IDC_STATIC, 86, 2, 48, 10));
  c.push_back(EditText(1345, 86, 12, 48, 12, kNumber));
  c.push_back(LText(u"距离:", IDC_STATIC, 86, 26, 48, 10));
  c.push_back(EditText(1125, 86, 36, 48, 12, kNumber));
  // Read-only like the results, so it only shows a value.
  c.push_back(EditText(1019, 86, 50, 48, 12, kResult));
  c.push_back(PushButton(u"设置坐标", 1117, 4, 64, 40, 18, kColorPoint));
  c.push_back(PushButton(u"测距仪设置", 1050, 48, 64, 86, 18));
  OffsetResults(c);
  return t;
}

DlgTemplate CalculateCoordinateTemplate() {
  DlgTemplate t{IDD_TOOL_CALCULATE_COORDINATE, u"计算方位距离", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"请选择计算方式:", IDC_STATIC, 4, 2, 130, 10));
  const struct {
    const char16_t* text;
    int id;
  } buttons[] = {{u"四已知点", 1019}, {u"两点两线", 1109}, {u"两点两角", 1105},
                 {u"两点线角", 1106}, {u"一点线角", 1107}, {u"返回", 1108}};
  // i % 2 picks the column and i / 2 the row. For example, i = 3 gives x 71, y 60; i = 5, the "返回"
  // button, gives x 71, y 106 and ends at 150.
  for (int i = 0; i < 6; ++i) c.push_back(PushButton(buttons[i].text, buttons[i].id, 4 + 67 * (i % 2), 14 + 46 * (i / 2), 63, 44));
  return t;
}

DlgTemplate OffsetAngleTemplate() {
  DlgTemplate t{IDD_TOOL_OFFSET_ANGLE, u"", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(Picture(4, 2, 130, 80));
  c.push_back(PushButton(u"设置坐标", 1117, 4, 86, 60, 18, kColorPoint));
  c.push_back(LText(u"偏角:", IDC_STATIC, 4, 112, 26, 10));
  c.push_back(EditText(1422, 32, 110, 102, 12, kNumber));
  // 确定 and 取消 take the offset tools' button row at 131, in place of 计算 and 关闭.
  c.push_back(DefPushButton(u"确定", IDOK, 4, 131, 65, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 69, 131, 65, 20));
  return t;
}

// The map fills the form above two rows of buttons (the window is placed in
// code, 65 pixels times the screen factor above the bottom).
DlgTemplate AreaTemplate() {
  DlgTemplate t{IDD_TOOL_AREA, u"计算周长面积", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  const struct {
    const char16_t* text;
    int id;
  } row[] = {{u"导入", 1063}, {u"全选", 1095}, {u"选择", 1096}, {u"不选", 1045}, {u"计算", 1062}};
  // Five 26-wide buttons, 27 apart, on the row at 122; the last (i = 4) spans 110 to 136.
  for (int i = 0; i < 5; ++i) c.push_back(PushButton(row[i].text, row[i].id, 2 + 27 * i, 122, 26, 14));
  const int icons[] = {1010, 1011, 1009, 1012};
  // Four captionless 21-wide buttons, 22 apart, at 138 to 152; the last (i = 3) spans 68 to 89,
  // ending just before Close at 92.
  for (int i = 0; i < 4; ++i) c.push_back(PushButton(u"", icons[i], 2 + 22 * i, 138, 21, 14));
  c.push_back(PushButton(u"关闭", IDCANCEL, 92, 138, 44, 14));
  return t;
}

DlgTemplate AreaListTemplate() {
  DlgTemplate t{IDD_TOOL_AREA_LIST, u"面积点库", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // Report-style list from 2 to 112. Without LVS_SINGLESEL, more than one row can be selected at
  // once.
  c.push_back(Control(u"", 1031, DlgClass::ListView, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 2, 2,
                      134, 110));
  const struct {
    const char16_t* text;
    int id;
  } row[] = {{u"导入", 1003}, {u"全选", 1014}, {u"全不选", 1035}, {u"增加", 1062}};
  // 32 wide and 34 apart: i = 3 spans 104 to 136, on the row from 114 to 129.
  for (int i = 0; i < 4; ++i) c.push_back(PushButton(row[i].text, row[i].id, 2 + 34 * i, 114, 32, 15));
  c.push_back(DefPushButton(u"确认", IDOK, 4, 131, 65, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 69, 131, 65, 20));
  return t;
}

}  // namespace

void RegisterToolDialogs() {
  // The static local's initializer runs once, so all eighteen templates are registered only on the
  // first call.
  static const bool done = [] {
    RegisterDialogTemplates({DirectionPointTemplate(), TwoPointTemplate(IDD_TOOL_DIRECTION_DISTANCE, u"计算方位距离"),
                             TwoLineTemplate(IDD_TOOL_INTERSECT_POINT, u"计算交会点"),
                             TwoPointTemplate(IDD_TOOL_INTERSPACE_DISTANCE, u"计算空间距离"), DeviationTemplate(),
                             OffsetPointTemplate(), TwoLineTemplate(IDD_TOOL_TWO_LINE_ANGLE, u"计算两线夹角"),
                             ConvertTemplate(), UnitTransformTemplate(), Offset2Pt2AngleTemplate(),
                             Offset2Pt2DistanceTemplate(), Offset2PtDistanceAngleTemplate(), Offset4PtTemplate(),
                             Offset1PtDirectionDistanceTemplate(), CalculateCoordinateTemplate(),
                             OffsetAngleTemplate(), AreaTemplate(), AreaListTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kToolDialogsTables(RegisterToolDialogs);
