// The coordinate-system editor's templates. Each fills the controller's
// screen (138 x 153 dialog units of the 10-point system font), so the same
// table serves the 480 x 640 and the 240 x 320 screens.
#include "res/CoordinateSystemEditDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

// As in CoordinateSystemDialogs.cpp; the unnamed namespace keeps these and the helpers below
// internal to this file.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER;

// Gives every page the same 138 x 153 frame, the 10-point system font and kStyle, with an empty
// item list for the caller to fill.
DlgTemplate Screen(UINT id, const char16_t* caption) {
  return DlgTemplate{id, caption, 138, 153, u"System", 10, kStyle, {}};
}

// Buttons at 128 and 22 high end at 150, inside the 153 height.
void AddOkCancel(std::vector<DlgItem>& c) {
  c.push_back(DefPushButton(u"确定", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
}

// Unlike the other file's Row, this one carries no label id, so every label is IDC_STATIC.
struct Row {
  const char16_t* label;
  int editId;
};
// One labelled edit per row, from y on, rows step apart.
void AddRows(std::vector<DlgItem>& c, std::initializer_list<Row> rows, int y, int step, int labelWidth) {
  for (const Row& r : rows) {
    c.push_back(LText(r.label, IDC_STATIC, 6, y + 2, labelWidth, 10));
    // Each edit starts at 6 + labelWidth and is 126 - labelWidth wide, so it ends at 132; AddRows
    // returns nothing and always uses kEdit.
    c.push_back(EditText(r.editId, 6 + labelWidth, y, 126 - labelWidth, 12, kEdit));
    y += step;
  }
}

DlgTemplate SystemTemplate() {
  DlgTemplate t = Screen(IDD_COORDINATE_SYSTEM, u"坐标系统");
  auto& c = t.items;
  // The six parts, one per row; a protected system shows 1014 in their place.
  const struct {
    const char16_t* text;
    int id;
  } parts[] = {{u"椭球参数", 1018}, {u"投影参数", 1020}, {u"七参数", 1019},
               {u"四参数/水平平差参数", 1003}, {u"高程改正参数", 1004}, {u"平移参数", 1005}};
  int y = 4;
  // Six 16-high buttons from y 4 with step 17 sit at 4 through 89, and the last ends at 105, just
  // above the row at 107.
  for (const auto& p : parts) {
    c.push_back(PushButton(p.text, p.id, 6, y, 126, 16));
    y += 17;
  }
  c.push_back(PushButton(u"取消参数加密", 1014, 6, 40, 126, 18));
  // 1063 spans 6 to 67 and 1013 spans 71 to 132, ending at 123 above OK and Cancel at 128.
  c.push_back(PushButton(u"套用", 1063, 6, 107, 61, 16));
  c.push_back(PushButton(u"保存", 1013, 71, 107, 61, 16));
  AddOkCancel(c);
  return t;
}

DlgTemplate DatumTemplate() {
  DlgTemplate t = Screen(IDD_COORDINATE_SYSTEM_DATUM, u"设置椭球参数");
  auto& c = t.items;
  c.push_back(GroupBox(u"目标椭球", IDC_STATIC, 2, 0, 134, 70));
  c.push_back(LText(u"椭球名称:", IDC_STATIC, 6, 14, 44, 10));
  c.push_back(ComboBox(1107, 50, 12, 82, 90));
  // Rows at 30 and 46 under combo 1107 at 12; the second edit ends at 58, inside the box that ends
  // at 70.
  AddRows(c, {{u"长半轴:", 1108}, {u"扁率倒数:", 1109}}, 30, 16, 44);
  AddOkCancel(c);
  return t;
}

DlgTemplate CorrectTemplate() {
  DlgTemplate t = Screen(IDD_COORDINATE_SYSTEM_CORRECT, u"设置平移参数");
  auto& c = t.items;
  c.push_back(GroupBox(u"平移参数", IDC_STATIC, 2, 0, 134, 80));
  c.push_back(CheckBox(u"使用", 1120, 6, 12, 40, 12));
  // Three rows at 28, 44 and 60; the last ends at 72, inside the 80-high box.
  AddRows(c, {{u"北坐标:", 1121}, {u"东坐标:", 1122}, {u"高程:", 1123}}, 28, 16, 40);
  AddOkCancel(c);
  return t;
}

DlgTemplate FourTemplate() {
  DlgTemplate t = Screen(IDD_COORDINATE_SYSTEM_FOUR, u"设置四参数");
  auto& c = t.items;
  c.push_back(GroupBox(u"四参数/水平平差", IDC_STATIC, 2, 0, 134, 125));
  c.push_back(CheckBox(u"使用", 1120, 6, 10, 40, 12));
  // Six rows from 24 with step 13 end at 101, leaving 102 to 122 for the note, inside the box that
  // ends at 125.
  AddRows(c,
          {{u"北平移:", 1124},
           {u"东平移:", 1125},
           {u"旋转角:", 1126},
           {u"比例尺:", 1127},
           {u"北原点:", 1128},
           {u"东原点:", 1129}},
          24, 13, 40);
  c.push_back(LText(u"说明：如使用四参数，请将北原点和东原点设为0。", IDC_STATIC, 6, 102, 126, 20));
  AddOkCancel(c);
  return t;
}

DlgTemplate HeightFittingTemplate() {
  DlgTemplate t = Screen(IDD_COORDINATE_SYSTEM_HEIGHT_FITTING, u"设置高程拟合参数");
  auto& c = t.items;
  c.push_back(GroupBox(u"高程拟合参数", IDC_STATIC, 2, 0, 134, 125));
  c.push_back(CheckBox(u"使用", 1120, 6, 9, 40, 11));
  // A label width of 20 leaves the edits 106 wide; eight rows from 21 with step 13 put the last at
  // 112, ending at 124, one unit inside the box, while the 11-high check box ends at 20.
  AddRows(c,
          {{u"A0:", 1133},
           {u"A1:", 1134},
           {u"A2:", 1135},
           {u"A3:", 1136},
           {u"A4:", 1137},
           {u"A5:", 1138},
           {u"X0:", 1139},
           {u"Y0:", 1140}},
          21, 13, 20);
  AddOkCancel(c);
  return t;
}

DlgTemplate GeoidTemplate() {
  DlgTemplate t = Screen(IDD_COORDINATE_SYSTEM_PAR_GEOID, u"设置大地水准面模型");
  auto& c = t.items;
  c.push_back(GroupBox(u"大地水准模型参数", IDC_STATIC, 2, 0, 134, 80));
  c.push_back(CheckBox(u"使用", 1120, 6, 12, 40, 12));
  c.push_back(LText(u"转换模式:", IDC_STATIC, 6, 30, 44, 10));
  c.push_back(ComboBox(1131, 50, 28, 82, 60));
  // Read-only and tab-less, with the button 1003 under its right end at 82 to 132, 62 to 76.
  c.push_back(EditText(1062, 6, 46, 126, 12, kReadOnly));
  c.push_back(PushButton(u"打开", 1003, 82, 62, 50, 14));
  AddOkCancel(c);
  t.comboItems = {{1131, {u"双线性插值", u"双二次插值", u"双样条插值"}}};
  return t;
}

DlgTemplate HgtTemplate() {
  DlgTemplate t = Screen(IDD_COORDINATE_SYSTEM_HGT, u"高程改正参数设置");
  auto& c = t.items;
  // Three 20-high buttons at 10, 36 and 62, 6 units apart, above OK and Cancel.
  c.push_back(PushButton(u"高程拟合参数", 1000, 6, 10, 126, 20));
  c.push_back(PushButton(u"竖直平差参数", 1001, 6, 36, 126, 20));
  c.push_back(PushButton(u"大地水准文件", 1013, 6, 62, 126, 20));
  AddOkCancel(c);
  return t;
}

}  // namespace

void RegisterCoordinateSystemEditDialogs() {
  static const bool done = [] {
    // Seven templates, then two menus, each one popup of two commands.
    RegisterDialogTemplates({SystemTemplate(), DatumTemplate(), CorrectTemplate(), FourTemplate(),
                             HeightFittingTemplate(), GeoidTemplate(), HgtTemplate()});
    RegisterMenuTemplate({IDR_MENU_COORDINATE_SYSTEM_IMPORT,
                          {{u"系统参数导入",
                            0,
                            {{u"套用本地参数", ID_COORDINATE_SYSTEM_APPLY_LOCAL},
                             {u"套用共享参数", ID_COORDINATE_SYSTEM_APPLY_SHARE}}}}});
    RegisterMenuTemplate({IDR_MENU_COORDINATE_SYSTEM_EXPORT,
                          {{u"参数导出",
                            0,
                            {{u"保存本地[加密]", ID_COORDINATE_SYSTEM_SAVE_LOCAL},
                             {u"共享参数", ID_COORDINATE_SYSTEM_SHARE}}}}});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kCoordinateSystemEditDialogsTables(RegisterCoordinateSystemEditDialogs);
