// The record settings hub (215), the condition dialogs (216, 217, 30186, 206)
// with the control options (30382), the remark presets (30324, 30325) and the
// recording dialog (30187).
#include "res/RecordDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

// This is the window style every dialog in this file uses: a modal frame with a caption and a
// system menu.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Drop-down list: the user picks from the fixed choices and has no edit field.
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// Drop-down with an edit field that scrolls horizontally, so values outside the list can be typed.
constexpr DWORD kDropDown = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
// Report-view list that keeps its selection visible after losing focus. It omits LVS_SINGLESEL,
// which Position adds for its own lists.
constexpr DWORD kReport = LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

DlgTemplate Hub() {
  DlgTemplate t{IDD_RECORD_SETTING, u"记录设置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // The five buttons step 21 units down from y 6 (18 tall plus a 3-unit gap), and the last ends at
  // 108, above the step row.
  c.push_back(PushButton(u"地形点测量设置", 1005, 14, 6, 110, 18));
  c.push_back(PushButton(u"控制点测量设置", 1002, 14, 27, 110, 18));
  c.push_back(PushButton(u"快速点测量设置", 1001, 14, 48, 110, 18));
  c.push_back(PushButton(u"连续点测量设置", 1004, 14, 69, 110, 18));
  c.push_back(PushButton(u"使用默认配置", 1000, 14, 90, 110, 18));
  c.push_back(LText(u"点名累加步长:", IDC_STATIC, 14, 115, 52, 10));
  // Editable, so a step beyond the preset 0 to 10 can be entered.
  c.push_back(ComboBox(1060, 68, 113, 56, 80, kDropDown));
  c.push_back(PushButton(u"关闭", IDCANCEL, 36, 131, 66, 20));
  t.comboItems = {{1060, {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"}}};
  return t;
}

// The limits every condition dialog shares, in the group "存储条件".
void Limits(DlgTemplate& t, int groupHeight) {
  // Limits appends its items, so it must run first to put the condition rows (y 16 to 75) ahead of
  // later items in tab order. groupHeight sets only the frame: 80 makes it reach y 82, and 112
  // makes it reach y 114.
  auto& c = t.items;
  c.push_back(GroupBox(u"存储条件", IDC_STATIC, 2, 2, 134, groupHeight));
  c.push_back(LText(u"状态限制:", IDC_STATIC, 8, 16, 50, 10));
  c.push_back(ComboBox(1040, 60, 14, 70, 70, kDropList));
  c.push_back(LText(u"HRMS限制:", IDC_STATIC, 8, 32, 50, 10));
  c.push_back(EditText(1043, 60, 30, 70, 13));
  c.push_back(LText(u"VRMS限制:", IDC_STATIC, 8, 48, 50, 10));
  c.push_back(EditText(1016, 60, 46, 70, 13));
  c.push_back(LText(u"延迟限制:", IDC_STATIC, 8, 64, 50, 10));
  c.push_back(EditText(1017, 60, 62, 70, 13));
  // This uses push_back rather than assignment, so callers must also append to comboItems;
  // assigning afterwards would drop the entry for 1040.
  t.comboItems.push_back({1040, {u"单点解", u"差分解", u"浮点解", u"固定解"}});
}

void OkCancel(DlgTemplate& t) {
  // OK and Cancel are appended last so they end the tab order; they split the row at y 131 into x
  // 4 to 67 and x 71 to 134.
  t.items.push_back(DefPushButton(u"确定", IDOK, 4, 131, 63, 20));
  t.items.push_back(PushButton(u"取消", IDCANCEL, 71, 131, 63, 20));
}

DlgTemplate Continum() {
  DlgTemplate t{IDD_RECORD_CONTINUM_SETTING, u"连续点测量设置", 138, 153, u"System", 10, kStyle, {}};
  Limits(t, 80);
  auto& c = t.items;
  // This group runs from y 84 to 128, which keeps it clear of the buttons at 131.
  c.push_back(GroupBox(u"记录选项", IDC_STATIC, 2, 84, 134, 44));
  c.push_back(LText(u"记录方式:", IDC_STATIC, 8, 97, 50, 10));
  c.push_back(ComboBox(1011, 60, 95, 70, 50, kDropList));
  c.push_back(LText(u"步长(秒/米):", IDC_STATIC, 8, 113, 50, 10));
  c.push_back(EditText(1007, 60, 111, 70, 13));
  // Appended after the entry Limits added, so both combos keep their lists.
  t.comboItems.push_back({1011, {u"按时间记录", u"按距离记录"}});
  OkCancel(t);
  return t;
}

DlgTemplate LandForm() {
  DlgTemplate t{IDD_RECORD_LANDFORM_SETTING, u"地形点测量设置", 138, 153, u"System", 10, kStyle, {}};
  Limits(t, 80);
  auto& c = t.items;
  c.push_back(GroupBox(u"记录选项", IDC_STATIC, 2, 84, 134, 30));
  c.push_back(LText(u"平滑点数:", IDC_STATIC, 8, 97, 50, 10));
  c.push_back(ComboBox(1097, 60, 95, 70, 90, kDropDown));
  t.comboItems.push_back(
      {1097, {u"1", u"2", u"3", u"5", u"10", u"15", u"20", u"30", u"60", u"90", u"120", u"180"}});
  OkCancel(t);
  return t;
}

DlgTemplate Control() {
  DlgTemplate t{IDD_RECORD_CONTROL_SETTING, u"控制点测量设置", 138, 153, u"System", 10, kStyle, {}};
  // Passing 112 enlarges the frame to y 114 so it also encloses the two tolerance rows at 80 and
  // 96; the options button at 115 sits just below it.
  Limits(t, 112);
  auto& c = t.items;
  c.push_back(LText(u"平面限差(m):", IDC_STATIC, 8, 80, 50, 10));
  c.push_back(EditText(1019, 60, 78, 70, 13));
  c.push_back(LText(u"高程限差(m):", IDC_STATIC, 8, 96, 50, 10));
  c.push_back(EditText(1215, 60, 94, 70, 13));
  c.push_back(PushButton(u"记录选项", 1013, 36, 115, 66, 14));
  OkCancel(t);
  return t;
}

DlgTemplate Quick() {
  DlgTemplate t{IDD_RECORD_QUICK_SETTING, u"快速点测量设置", 138, 153, u"System", 10, kStyle, {}};
  Limits(t, 80);
  // The note sits under the frame, which ends at y 82.
  t.items.push_back(LText(u"注: 快速点将不弹出存储界面。", IDC_STATIC, 8, 90, 124, 20));
  OkCancel(t);
  return t;
}

DlgTemplate ControlRecord() {
  DlgTemplate t{IDD_RECORD_CONTROL_RECORD_SETTING, u"记录选项", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"记录选项", IDC_STATIC, 2, 2, 134, 80));
  c.push_back(LText(u"平滑点数:", IDC_STATIC, 8, 16, 56, 10));
  c.push_back(EditText(1195, 66, 14, 64, 13));
  c.push_back(LText(u"平滑间隔:", IDC_STATIC, 8, 32, 56, 10));
  c.push_back(EditText(1196, 66, 30, 64, 13));
  c.push_back(LText(u"平滑次数:", IDC_STATIC, 8, 48, 56, 10));
  c.push_back(EditText(1198, 66, 46, 64, 13));
  c.push_back(LText(u"固定延迟(s):", IDC_STATIC, 8, 64, 56, 10));
  c.push_back(EditText(1197, 66, 62, 64, 13));
  OkCancel(t);
  return t;
}

DlgTemplate Remark() {
  DlgTemplate t{IDD_RECORD_REMARK, u"编码列表", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // The list sits above four 32-wide buttons stepping 34 units (x 2, 36, 70, 104), the last ending
  // at 136.
  c.push_back(Control(u"", 1076, DlgClass::ListView, kReport, 2, 2, 134, 124));
  c.push_back(PushButton(u"导入", 1063, 2, 131, 32, 20));
  c.push_back(PushButton(u"增加", 1062, 36, 131, 32, 20));
  c.push_back(PushButton(u"编辑", 1031, 70, 131, 32, 20));
  c.push_back(PushButton(u"删除", 1045, 104, 131, 32, 20));
  return t;
}

DlgTemplate RemarkNew() {
  DlgTemplate t{IDD_RECORD_REMARK_NEW, u"编码", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"代号:", IDC_STATIC, 8, 16, 30, 10));
  c.push_back(EditText(1019, 40, 14, 90, 13));
  c.push_back(LText(u"编码:", IDC_STATIC, 8, 36, 30, 10));
  c.push_back(EditText(1156, 40, 34, 90, 13));
  OkCancel(t);
  return t;
}

DlgTemplate Position() {
  DlgTemplate t{IDD_RECORD_POSITION, u"Dialog", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"点名:", 1044, 2, 4, 24, 10));
  c.push_back(EditText(1006, 28, 2, 108, 13));
  c.push_back(LText(u"编码:", 1013, 2, 19, 24, 10));
  // Editable code list that ends at x 116, leaving room for the "..." button at 118.
  c.push_back(ComboBox(1064, 28, 17, 88, 80, kDropDown));
  c.push_back(PushButton(u"...", 1014, 118, 17, 18, 13));
  c.push_back(LText(u"量取高度(米):", IDC_STATIC, 2, 34, 52, 10));
  c.push_back(EditText(1020, 56, 32, 80, 13));
  c.push_back(LText(u"量取方式:", IDC_STATIC, 2, 49, 52, 10));
  c.push_back(ComboBox(1018, 56, 47, 80, 60, kDropList));
  // The two lists without headers split y 62 to 130 into nearly equal parts.
  c.push_back(Control(u"", 1071, DlgClass::ListView, kReport | LVS_NOCOLUMNHEADER | LVS_SINGLESEL, 2, 62, 134, 34));
  c.push_back(Control(u"", 1206, DlgClass::ListView, kReport | LVS_NOCOLUMNHEADER | LVS_SINGLESEL, 2, 97, 134, 33));
  c.push_back(DefPushButton(u"确定", IDOK, 2, 132, 65, 19));
  // Stop shares OK's rectangle and starts hidden, so the two buttons take turns in one place.
  DlgItem stop = PushButton(u"停止", 1010, 2, 132, 65, 19);
  stop.hidden = true;
  c.push_back(stop);
  c.push_back(PushButton(u"取消", IDCANCEL, 71, 132, 65, 19));
  // Plain assignment is fine here because no helper has added entries before it.
  t.comboItems = {{1018, {u"天线杆高", u"天线直高", u"天线斜高", u"到测高片的斜高"}}};
  return t;
}

}  // namespace

void RegisterRecordDialogs() {
  // This is the same run-once guard as the receiver dialogs use: the lambda runs on the first call
  // only.
  static const bool done = [] {
    RegisterDialogTemplates(
        {Hub(), Continum(), LandForm(), Control(), Quick(), ControlRecord(), Remark(), RemarkNew(), Position()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kRecordDialogsTables(RegisterRecordDialogs);
