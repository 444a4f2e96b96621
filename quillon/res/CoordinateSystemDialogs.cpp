// The coordinate-system family's templates. Each fills the controller's
// screen (138 x 153 dialog units of the 10-point system font), so the same
// table serves the 480 x 640 and the 240 x 320 screens.
#include "res/CoordinateSystemDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

// These constants, Row and the helpers sit in an unnamed namespace, so they have internal linkage
// and CoordinateSystemEditDialogs.cpp can define its own under the same names.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Read-only edits leave out WS_TABSTOP, so Tab skips them while the editable ones keep it.
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER;
constexpr DWORD kReport = LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

// OK and Cancel along the bottom, as icon buttons.
void AddOkCancel(std::vector<DlgItem>& c) {
  // Both buttons start at y 128 and are 22 high, ending at 150 inside the 153 height; they span 8
  // to 66 and 72 to 130, 6 units apart.
  c.push_back(DefPushButton(u"确定", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
}

// One labelled edit per row, from y on, rows step apart.
struct Row {
  const char16_t* label;
  // Lets a row's label carry an id of its own, as 1206 does for one row of ProjectTemplate; the
  // other rows pass IDC_STATIC.
  int labelId;
  int editId;
};
// Returns the y after the last row. Example: two rows from 95 with step 15 put the edits at 95 and
// 110 and return 125.
int AddRows(std::vector<DlgItem>& c, std::initializer_list<Row> rows, int y, int step, int labelWidth, DWORD style) {
  for (const Row& r : rows) {
    c.push_back(LText(r.label, r.labelId, 6, y + 2, labelWidth, 10));
    // The edit starts at 6 + labelWidth and is 126 - labelWidth wide, so every edit ends at 132
    // whatever the label width; its label sits 2 units lower to line up with it.
    c.push_back(EditText(r.editId, 6 + labelWidth, y, 126 - labelWidth, 12, style));
    y += step;
  }
  return y;
}

DlgTemplate SetTemplate() {
  DlgTemplate t{IDD_COORDINATE_SYSTEM_SET, u"坐标系统", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // The list runs from 2 to 106 and the browse button from 109 to 125, both above OK and Cancel.
  c.push_back(Control(u"", 1029, DlgClass::ListView, kReport, 2, 2, 134, 104));
  c.push_back(PushButton(u"浏览其他位置", 1003, 2, 109, 134, 16));
  AddOkCancel(c);
  return t;
}

DlgTemplate SetNameTemplate() {
  DlgTemplate t{IDD_COORDINATE_SYSTEM_SET_NAME, u"坐标系统", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"坐标系统名称:", IDC_STATIC, 6, 6, 126, 10));
  c.push_back(EditText(1006, 6, 17, 126, 13, kEdit));
  c.push_back(LText(u"存储路径:", IDC_STATIC, 6, 34, 126, 10));
  c.push_back(EditText(1087, 6, 45, 126, 13, kReadOnly));
  c.push_back(CheckBox(u"加密", 1084, 6, 62, 60, 12));
  c.push_back(LText(u"限制日期:", IDC_STATIC, 6, 80, 44, 10));
  c.push_back(Control(u"", 1085, DlgClass::DateTime, DTS_SHORTDATEFORMAT | WS_TABSTOP, 50, 78, 82, 13));
  // The password edit 1086 has the same id here and in SetPasswordTemplate.
  AddRows(c, {{u"普通密码:", IDC_STATIC, 1086}, {u"高级密码:", IDC_STATIC, 1088}}, 95, 15, 44, kEdit);
  AddOkCancel(c);
  return t;
}

DlgTemplate SetPasswordTemplate() {
  DlgTemplate t{IDD_COORDINATE_SYSTEM_SET_PASSWORD, u"坐标系统", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"请输入密码:", IDC_STATIC, 6, 30, 126, 10));
  c.push_back(EditText(1086, 6, 42, 126, 14, kEdit));
  AddOkCancel(c);
  return t;
}

DlgTemplate ProjectTemplate() {
  DlgTemplate t{IDD_COORDINATE_SYSTEM_PROJECT, u"设置投影参数", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"投影参数", IDC_STATIC, 2, 0, 134, 125));
  c.push_back(LText(u"投影方式:", IDC_STATIC, 6, 12, 50, 10));
  c.push_back(ComboBox(1110, 56, 10, 76, 80));
  c.push_back(LText(u"中央子午线:", IDC_STATIC, 6, 26, 50, 10));
  // Only 60 wide (56 to 116), so that the button 1019 fits beside it at 118 to 132.
  c.push_back(EditText(1111, 56, 24, 60, 12, kEdit));
  c.push_back(PushButton(u"A", 1019, 118, 24, 14, 12));
  // Seven rows from 38 with step 12: the last edit at 110 ends at 122, inside the group box that
  // ends at 125.
  AddRows(c,
          {{u"北加常数:", IDC_STATIC, 1112},
           {u"东加常数:", IDC_STATIC, 1113},
           {u"投影比例尺:", IDC_STATIC, 1114},
           {u"投影高:", 1206, 1115},
           {u"基准纬度:", IDC_STATIC, 1116},
           {u"平行圈纬度1:", IDC_STATIC, 1117},
           {u"平行圈纬度2:", IDC_STATIC, 1118}},
          38, 12, 50, kEdit);
  AddOkCancel(c);
  return t;
}

DlgTemplate SevenTemplate() {
  DlgTemplate t{IDD_COORDINATE_SYSTEM_SEVEN, u"设置七参数", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"七参数", IDC_STATIC, 2, 0, 134, 125));
  // Check box 1120 and combo 1131 carry the same ids on the seven-parameter and vertical pages;
  // 1120 is also used that way on several of the editor's pages.
  c.push_back(CheckBox(u"使用", 1120, 6, 10, 40, 12));
  c.push_back(LText(u"模型:", IDC_STATIC, 6, 26, 50, 10));
  c.push_back(ComboBox(1131, 56, 24, 76, 60));
  // Rows from 39 with step 12, so the last edit at 111 ends at 123, inside the box.
  AddRows(c,
          {{u"ΔX(米):", IDC_STATIC, 1143},
           {u"ΔY(米):", IDC_STATIC, 1144},
           {u"ΔZ(米):", IDC_STATIC, 1145},
           {u"Δα(秒):", IDC_STATIC, 1146},
           {u"Δβ(秒):", IDC_STATIC, 1147},
           {u"Δγ(秒):", IDC_STATIC, 1148},
           {u"比例尺(ppm):", IDC_STATIC, 1149}},
          39, 12, 50, kEdit);
  AddOkCancel(c);
  t.comboItems = {{1131, {u"布尔莎", u"布尔莎严密算法"}}};
  return t;
}

DlgTemplate VerticalTemplate() {
  DlgTemplate t{IDD_COORDINATE_SYSTEM_VERTICAL, u"设置垂直平差参数", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"垂直平差参数", IDC_STATIC, 2, 0, 134, 125));
  c.push_back(CheckBox(u"使用", 1120, 6, 10, 40, 12));
  c.push_back(LText(u"模式:", IDC_STATIC, 6, 26, 50, 10));
  c.push_back(ComboBox(1131, 56, 24, 76, 40));
  // Five rows from 41 with step 15, the last ending at 113; the ids 1128 and 1129 are also the
  // origin edits of the editor's four-parameter page.
  AddRows(c,
          {{u"平差常数:", IDC_STATIC, 1153},
           {u"北斜坡(ppm):", IDC_STATIC, 1154},
           {u"东斜坡(ppm):", IDC_STATIC, 1155},
           {u"北原点:", IDC_STATIC, 1128},
           {u"东原点:", IDC_STATIC, 1129}},
          41, 15, 50, kEdit);
  AddOkCancel(c);
  // A single entry, so the combo offers one mode.
  t.comboItems = {{1131, {u"inclined plane"}}};
  return t;
}

}  // namespace

void RegisterCoordinateSystemDialogs() {
  // Runs once through the function-local static; this family registers templates only, with no
  // menu.
  static const bool done = [] {
    RegisterDialogTemplates({SetTemplate(), SetNameTemplate(), SetPasswordTemplate(), ProjectTemplate(),
                             SevenTemplate(), VerticalTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kCoordinateSystemDialogsTables(RegisterCoordinateSystemDialogs);
