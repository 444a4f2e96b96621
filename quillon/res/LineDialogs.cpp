// The line library's list (246), entry (30077), import (30169) and option
// (30170) dialogs.
#include "res/LineDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

// A modal popup with a caption and system menu, shared by all four templates.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Bordered, tab-stop edits that scroll horizontally instead of limiting text to the visible width.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// The filter edit sits above a single-selection report list; the four 32-unit buttons per row
// start 34 units apart (x 2, 36, 70, 104), so the last one ends at 136 of the 138.
DlgTemplate ListTemplate() {
  DlgTemplate t{IDD_INPUT_LINE_LIBRARY, u"线段库", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"过滤:", IDC_STATIC, 2, 4, 22, 10));
  c.push_back(EditText(1208, 24, 2, 112, 13, kEdit));
  c.push_back(Control(u"", 1233, DlgClass::ListView,
                      LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 2, 17, 134, 86));
  c.push_back(PushButton(u"增加", 1062, 2, 105, 32, 16));
  c.push_back(PushButton(u"修改", 1031, 36, 105, 32, 16));
  c.push_back(PushButton(u"删除", 1045, 70, 105, 32, 16));
  c.push_back(PushButton(u"选项", 1005, 104, 105, 32, 16));
  c.push_back(PushButton(u"导入", 1063, 2, 123, 32, 16));
  c.push_back(PushButton(u"导出", 1024, 36, 123, 32, 16));
  // Select and Close are 28 units tall and run from 123 to 151, the height of the button row to
  // their left plus the space below it.
  c.push_back(DefPushButton(u"选择", IDOK, 70, 123, 32, 28));
  c.push_back(PushButton(u"关闭", IDCANCEL, 104, 123, 32, 28));
  return t;
}

// Four label and edit rows 15 units apart (y 13, 28, 43, 58) inside the group, followed by buttons
// that set the start point and the end point.
DlgTemplate NewTemplate() {
  DlgTemplate t{IDD_INPUT_LINE_LIBRARY_NEW, u"增加线段", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // Unlike the other group boxes, this one has its own id (1060) rather than IDC_STATIC.
  c.push_back(GroupBox(u"线段", 1060, 4, 2, 130, 70));
  c.push_back(LText(u"线段名称:", IDC_STATIC, 8, 15, 40, 10));
  c.push_back(EditText(1219, 48, 13, 82, 13, kEdit));
  c.push_back(LText(u"起点里程:", IDC_STATIC, 8, 30, 40, 10));
  c.push_back(EditText(1048, 48, 28, 82, 13, kEdit));
  c.push_back(LText(u"线段方位:", IDC_STATIC, 8, 45, 40, 10));
  c.push_back(EditText(1230, 48, 43, 82, 13, kEdit));
  c.push_back(LText(u"线段长度:", IDC_STATIC, 8, 60, 40, 10));
  c.push_back(EditText(1320, 48, 58, 82, 13, kEdit));
  c.push_back(PushButton(u"设置起点", 1000, 4, 76, 130, 22));
  c.push_back(PushButton(u"设置终点", 1001, 4, 101, 130, 22));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
  return t;
}

DlgTemplate ImportTemplate() {
  DlgTemplate t{IDD_INPUT_LINE_LIBRARY_IMPORT, u"导入线段", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"文件类型", IDC_STATIC, 4, 4, 130, 54));
  // WS_GROUP on the first radio starts the group that takes in both file types.
  c.push_back(RadioButton(u"导入线段库文件", 1045, 12, 18, 110, 14, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"导入坐标点文件", 1046, 12, 38, 110, 14));
  // WS_GROUP on the group box starts a new group, so the edit below is not part of the radio
  // group.
  c.push_back(GroupBox(u"里程设置", IDC_STATIC, 4, 64, 130, 36, WS_GROUP));
  c.push_back(LText(u"起点里程:", IDC_STATIC, 10, 80, 40, 10));
  c.push_back(EditText(1229, 50, 78, 78, 13, kEdit));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
  return t;
}

DlgTemplate OptionTemplate() {
  DlgTemplate t{IDD_INPUT_LINE_LIBRARY_OPTION, u"选项", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"选项", IDC_STATIC, 4, 4, 130, 60));
  // BS_MULTILINE lets the long caption wrap inside the 118 x 40 box.
  c.push_back(CheckBox(u"将上一线段的终点里程作为下一线段的起点里程", 1037, 10, 18, 118, 40,
                       BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
  return t;
}

}  // namespace

// Registers the four templates once; repeated calls do nothing.
void RegisterLineDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({ListTemplate(), NewTemplate(), ImportTemplate(), OptionTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kLineDialogsTables(RegisterLineDialogs);
