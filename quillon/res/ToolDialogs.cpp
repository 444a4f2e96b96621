// The calculation tools: direction point (30130), inverse (30134),
// deviation (30136), offset point (30138), intersection (30139), spatial
// distance or slope (30143), coordinate conversion (30144), angle units
// (30228) and two-line angle (30243). Each fills the 138 x 153 form: point
// buttons in rows, "计算" and "关闭" at the bottom.
#include "res/ToolDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kNumber = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// A "请设置" point button under its label, as wide as the form so that the
// point's coordinates fit; rows are 30 units apart.
void PointRow(std::vector<DlgItem>& c, const char16_t* label, int id, int y) {
  c.push_back(LText(label, IDC_STATIC, 4, y, 60, 10));
  c.push_back(PushButton(u"请设置", id, 4, y + 10, 130, 18));
}

void CalculateClose(std::vector<DlgItem>& c) {
  c.push_back(DefPushButton(u"计算", IDOK, 4, 128, 64, 22));
  c.push_back(PushButton(u"关闭", IDCANCEL, 70, 128, 64, 22));
}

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
  c.push_back(GroupBox(u"参数", IDC_STATIC, 4, 2, 130, 62));
  const struct {
    const char16_t* label;
    int id;
  } rows[] = {{u"方位角:", 1345}, {u"距  离:", 1312}, {u"高  差:", 1153}};
  for (int i = 0; i < 3; ++i) {
    c.push_back(LText(rows[i].label, IDC_STATIC, 10, 16 + 16 * i, 32, 10));
    c.push_back(EditText(rows[i].id, 44, 14 + 16 * i, 84, 13, kNumber));
  }
  PointRow(c, u"起点:", 1114, 68);
  CalculateClose(c);
  return t;
}

DlgTemplate DeviationTemplate() {
  DlgTemplate t{IDD_TOOL_OFFSET_ANGLE_DISTANCE, u"计算偏角偏距", 138, 153, u"System", 10, kStyle, {}};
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
  c.push_back(GroupBox(u"参数", IDC_STATIC, 4, 62, 130, 62));
  c.push_back(LText(u"距离:", IDC_STATIC, 10, 76, 24, 10));
  c.push_back(EditText(1418, 36, 74, 92, 13, kNumber));
  c.push_back(LText(u"偏角:", IDC_STATIC, 10, 92, 24, 10));
  c.push_back(EditText(1422, 36, 90, 92, 13, kNumber));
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
  c.push_back(RadioButton(u"从WGS84大地坐标到当前坐标系地方坐标", 1028, 8, 12, 124, 20,
                          BS_AUTORADIOBUTTON | BS_MULTILINE | WS_GROUP | WS_TABSTOP));
  c.push_back(
      RadioButton(u"从当前坐标系地方坐标到WGS84大地坐标", 1067, 8, 33, 124, 20, BS_AUTORADIOBUTTON | BS_MULTILINE));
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
  c.push_back(GroupBox(u"大地坐标", IDC_STATIC, 4, 46, 130, 62, WS_GROUP));
  const struct {
    const char16_t* label;
    int id;
  } rows[] = {{u"纬度:", 1042}, {u"经度:", 1043}, {u"高程:", 1044}};
  for (int i = 0; i < 3; ++i) {
    c.push_back(LText(rows[i].label, IDC_STATIC, 10, 60 + 16 * i, 24, 10));
    c.push_back(EditText(rows[i].id, 36, 58 + 16 * i, 92, 13, kNumber));
  }
  c.push_back(DefPushButton(u"转换", IDOK, 4, 128, 64, 22));
  c.push_back(PushButton(u"关闭", IDCANCEL, 70, 128, 64, 22));
  return t;
}

}  // namespace

void RegisterToolDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({DirectionPointTemplate(), TwoPointTemplate(IDD_TOOL_DIRECTION_DISTANCE, u"计算方位距离"),
                             TwoLineTemplate(IDD_TOOL_INTERSECT_POINT, u"计算交会点"),
                             TwoPointTemplate(IDD_TOOL_INTERSPACE_DISTANCE, u"计算空间距离"), DeviationTemplate(),
                             OffsetPointTemplate(), TwoLineTemplate(IDD_TOOL_TWO_LINE_ANGLE, u"计算两线夹角"),
                             ConvertTemplate(), UnitTransformTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kToolDialogsTables(RegisterToolDialogs);
