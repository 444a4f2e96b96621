// The curve list (132), its export interval (30217) and preview (30221), the
// entry dialogs of a line (30214), a circle by turn angle (30215) or by two
// points (30378), a transition curve (30216), the circle input choice
// (30377) and the back-tangent reference (30219); the add menu 220.
#include "res/CurveDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

// Every template in this file shares one style: a modal popup with a caption and a system menu.
// kNumber is a bordered edit in the tab order that scrolls sideways once its text is wider than
// the box.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kNumber = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// Puts the default and cancel buttons side by side at y 128, each 58 by 22, at x 8 and x 72. They
// end at x 130 inside the 138-wide dialog and at y 150 inside its 153 height. Every caller here
// keeps the default captions.
void OkCancel(std::vector<DlgItem>& c, const char16_t* ok = u"确定", const char16_t* cancel = u"取消") {
  c.push_back(DefPushButton(ok, IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(cancel, IDCANCEL, 72, 128, 58, 22));
}

// The label starts at x 10 and the edit starts where the label ends. The edit is 118 minus
// labelWidth wide, so every edit ends at x 128. With the default 36, the label spans 10 to 46 and
// the edit 46 to 128. The label sits 2 units lower so its text lines up with the 13-tall edit.
void LabelEdit(std::vector<DlgItem>& c, const char16_t* label, int id, int y, int labelWidth = 36) {
  c.push_back(LText(label, IDC_STATIC, 10, y + 2, labelWidth, 10));
  c.push_back(EditText(id, 10 + labelWidth, y, 118 - labelWidth, 13, kNumber));
}

DlgTemplate LineTemplate() {
  DlgTemplate t{IDD_INPUT_CURVE_NEW_LINE, u"Dialog", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // The group box spans y 2 to 122, clear of the button row that starts at 128.
  c.push_back(GroupBox(u"选项", IDC_STATIC, 4, 2, 130, 120));
  LabelEdit(c, u"名称:", 1006, 14);
  LabelEdit(c, u"里程:", 1136, 31);
  // WS_GROUP on the first radio opens a group, and WS_GROUP on the push button that follows closes
  // it. The start and end radios therefore toggle only each other.
  c.push_back(RadioButton(u"起点", 1026, 14, 49, 50, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"终点", 1134, 72, 49, 50, 12));
  c.push_back(PushButton(u"设置起点", 1028, 10, 66, 118, 22, WS_GROUP | WS_TABSTOP));
  c.push_back(PushButton(u"设置终点", 1029, 10, 93, 118, 22));
  OkCancel(c);
  return t;
}

// The circle by turn angle and the transition curve share one layout; the
// transition adds its spiral length.
DlgTemplate TurnTemplate(UINT id, const char16_t* caption, bool spiral) {
  DlgTemplate t{id, caption, 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"选项", IDC_STATIC, 4, 2, 130, 122));
  LabelEdit(c, u"名称:", 1006, 12);
  // With a spiral, radius and spiral length share one row. The radius edit spans 32 to 68, the
  // spiral label 72 to 94 and its edit 94 to 128, so the row ends where LabelEdit rows end.
  if (spiral) {
    c.push_back(LText(u"半径:", IDC_STATIC, 10, 29, 22, 10));
    c.push_back(EditText(1010, 32, 27, 36, 13, kNumber));
    c.push_back(LText(u"缓曲:", IDC_STATIC, 72, 29, 22, 10));
    c.push_back(EditText(1021, 94, 27, 34, 13, kNumber));
  } else {
    LabelEdit(c, u"半径:", 1010, 27);
  }
  LabelEdit(c, spiral ? u"里程:" : u"里程：", 1136, 42);
  c.push_back(RadioButton(u"起点", 1026, 14, 57, 50, 11, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"交点", 1134, 72, 57, 50, 11));
  LabelEdit(c, u"转角:", 1007, 70);
  // The turn-direction pair, left or right, is a second radio group. It is opened by WS_GROUP on
  // its first radio and closed by WS_GROUP on the next button.
  c.push_back(RadioButton(u"左偏", 1025, 14, 85, 50, 11, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"右偏", 1004, 72, 85, 50, 11));
  // The two 60-wide buttons at x 8 and x 70 end at 68 and 130, inside the group box.
  c.push_back(PushButton(u"设置交点", 1033, 8, 98, 60, 22, WS_GROUP | WS_TABSTOP));
  c.push_back(PushButton(u"设置参考", 1032, 70, 98, 60, 22));
  OkCancel(c);
  return t;
}

DlgTemplate CircleMode1Template() {
  DlgTemplate t{IDD_INPUT_CIRCLE_MODE1, u"圆曲", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"选项", IDC_STATIC, 4, 2, 130, 122));
  LabelEdit(c, u"名称:", 1006, 12);
  LabelEdit(c, u"半径:", 1010, 27);
  LabelEdit(c, u"里程:", 1136, 42);
  c.push_back(LText(u"曲线:", IDC_STATIC, 10, 59, 30, 10));
  c.push_back(RadioButton(u"左偏", 1025, 42, 58, 42, 11, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"右偏", 1004, 86, 58, 42, 11));
  c.push_back(LText(u"圆心点:", IDC_STATIC, 10, 73, 30, 10));
  // The centre-point row opens its own radio group, so its choice stays apart from the curve-side
  // pair above. Both rows carry the same left and right captions.
  c.push_back(RadioButton(u"左偏", 1187, 42, 72, 42, 11, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"右偏", 1134, 86, 72, 42, 11));
  c.push_back(PushButton(u"设置起点", 1185, 8, 98, 60, 22, WS_GROUP | WS_TABSTOP));
  c.push_back(PushButton(u"设置终点", 1186, 70, 98, 60, 22));
  OkCancel(c);
  return t;
}

DlgTemplate CircleModeTemplate() {
  DlgTemplate t{IDD_INPUT_CURVE_NEW_CIRCLE_MODE, u"圆曲输入方式", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"输入方式", IDC_STATIC, 4, 10, 130, 70));
  // Picks how a circle is entered: by deflection angle and intersection point, or by coordinates
  // and radius.
  c.push_back(RadioButton(u"知偏角、交点", 1027, 16, 30, 110, 14, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"知坐标、半径", 1134, 16, 54, 110, 14));
  OkCancel(c);
  return t;
}

DlgTemplate ReferenceTemplate() {
  DlgTemplate t{IDD_INPUT_CURVE_NEW_REFERENCE, u"参考设置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"参考方式", IDC_STATIC, 4, 2, 130, 30));
  c.push_back(RadioButton(u"方位参考", 1027, 12, 15, 56, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"起点坐标", 1134, 72, 15, 56, 12));
  // WS_GROUP on this second group box closes the reference radio pair above it.
  c.push_back(GroupBox(u"方位设置", IDC_STATIC, 4, 36, 130, 32, WS_GROUP));
  c.push_back(LText(u"起始方位角:", IDC_STATIC, 10, 51, 48, 10));
  c.push_back(EditText(1126, 58, 49, 70, 13, kNumber));
  c.push_back(GroupBox(u"坐标设置", IDC_STATIC, 4, 72, 130, 50));
  c.push_back(PushButton(u"设置参考坐标", 1019, 10, 86, 118, 26));
  OkCancel(c);
  return t;
}

DlgTemplate ListTemplate() {
  DlgTemplate t{IDD_INPUT_CURVE, u"曲线", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(
      Control(u"", 1008, DlgClass::ListView, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 2, 2, 134, 100));
  // The buttons are 32 wide, set every 34 units (2, 36, 70, 104), so the last one ends at 136
  // under the list's edge.
  c.push_back(PushButton(u"增加", 1062, 2, 105, 32, 16));
  c.push_back(PushButton(u"编辑", 1031, 36, 105, 32, 16));
  c.push_back(PushButton(u"删除", 1045, 70, 105, 32, 16));
  c.push_back(PushButton(u"地图", 1118, 104, 105, 32, 16));
  c.push_back(PushButton(u"导入", 1063, 2, 123, 32, 16));
  c.push_back(PushButton(u"导出", 1024, 36, 123, 32, 16));
  // Select and Close are 28 tall, reaching y 151, while the import and export buttons beside them
  // are 16 tall.
  c.push_back(DefPushButton(u"选择", IDOK, 70, 123, 32, 28));
  c.push_back(PushButton(u"关闭", IDCANCEL, 104, 123, 32, 28));
  return t;
}

DlgTemplate ExportTemplate() {
  DlgTemplate t{IDD_INPUT_CURVE_EXPORT, u"Dialog", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"间隔:", IDC_STATIC, 10, 20, 28, 10));
  c.push_back(EditText(1135, 40, 18, 88, 13, kNumber));
  c.push_back(GroupBox(u"选项", IDC_STATIC, 4, 42, 130, 60));
  // The interval is read as either a whole stake spacing or a whole chainage, per the pair of
  // radios.
  c.push_back(RadioButton(u"整桩距", 1027, 16, 58, 100, 14, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"整桩号", 1134, 16, 80, 100, 14));
  OkCancel(c);
  return t;
}

}  // namespace

// The four tool buttons are 25 wide, set every 27 units from x 2. The close button is 26 wide at x
// 110, so it ends at 136. The template holds only buttons.
DlgTemplate DesignMapTemplate(UINT id, const char16_t* caption) {
  DlgTemplate t{id, caption, 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // The map window takes the client area above the buttons.
  c.push_back(PushButton(u"", 1010, 2, 130, 25, 20));
  c.push_back(PushButton(u"", 1011, 29, 130, 25, 20));
  c.push_back(PushButton(u"", 1009, 56, 130, 25, 20));
  c.push_back(PushButton(u"", 1012, 83, 130, 25, 20));
  c.push_back(PushButton(u"", IDCANCEL, 110, 130, 26, 20));
  return t;
}

void RegisterCurveDialogs() {
  // The function-local static runs the lambda once, and C++ makes that single initialisation hold
  // even with concurrent callers. Later calls return at once, and the cast to void only silences
  // the unused-variable warning.
  static const bool done = [] {
    // The circle and the transition curve come from one builder, differing in id, caption and the
    // spiral flag.
    RegisterDialogTemplates({LineTemplate(), TurnTemplate(IDD_INPUT_CURVE_NEW_CIRCLE, u"圆曲", false),
                             TurnTemplate(IDD_INPUT_CURVE_NEW_CURVE, u"缓曲", true), CircleMode1Template(),
                             CircleModeTemplate(), ReferenceTemplate(), ListTemplate(), ExportTemplate(),
                             DesignMapTemplate(IDD_INPUT_CURVE_MAP, u"Dialog")});
    // Registers one popup, add element, holding line, circle and transition items whose command
    // ids come from the header.
    RegisterMenuTemplate(
        {IDR_MENU_CURVE_ADD,
         {{u"增加要素",
           0,
           {{u"直线", ID_CURVE_ADD_LINE}, {u"圆曲", ID_CURVE_ADD_CIRCLE}, {u"缓曲", ID_CURVE_ADD_SPIRAL}}}}});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kCurveDialogsTables(RegisterCurveDialogs);
