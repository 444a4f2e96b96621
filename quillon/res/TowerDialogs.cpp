// The tower library (30326) and footing (30327) dialogs; the geophysical line
// list (30346), entry (30347), option (30348) and parallel-line setting
// (30349) dialogs with the add menu 292.
#include "res/TowerDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

// Window style shared by every template in this file.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Report lists that allow one selected row at a time and keep the selection visible when the list
// loses focus.
constexpr DWORD kList = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

DlgTemplate TowerTemplate() {
  DlgTemplate t{IDD_INPUT_TOWER_LIBRARY, u"塔基库", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // The upper list spans 2 to 60 and the lower 79 to 125, with the row of three buttons between
  // them at 62 to 77.
  c.push_back(Control(u"", 1059, DlgClass::ListView, kList, 2, 2, 134, 58));
  c.push_back(PushButton(u"编辑", 1014, 2, 62, 43, 15));
  c.push_back(PushButton(u"计算", 1035, 47, 62, 43, 15));
  c.push_back(PushButton(u"清除", 1036, 92, 62, 44, 15));
  c.push_back(Control(u"", 1081, DlgClass::ListView, kList, 2, 79, 134, 46));
  c.push_back(PushButton(u"点放样", 1048, 2, 128, 43, 22));
  c.push_back(PushButton(u"线放样", 1049, 47, 128, 43, 22));
  // Close is the default button, so Enter closes the dialog.
  c.push_back(DefPushButton(u"关闭", IDCANCEL, 92, 128, 44, 22));
  return t;
}

DlgTemplate FootingTemplate() {
  DlgTemplate t{IDD_INPUT_TOWER_LIBRARY_CALCULATE, u"塔基计算", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // The stake, code and coordinate boxes only display values; length and width are the only
  // editable fields.
  const DWORD readOnly = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER;
  c.push_back(LText(u"中桩:", IDC_STATIC, 2, 3, 20, 10));
  c.push_back(EditText(1006, 22, 1, 46, 12, readOnly));
  c.push_back(LText(u"编码:", IDC_STATIC, 70, 3, 20, 10));
  c.push_back(EditText(1156, 90, 1, 46, 12, readOnly));
  // Full-width colons: the labels take 12 units.
  c.push_back(LText(u"x：", IDC_STATIC, 2, 16, 12, 10));
  c.push_back(EditText(1118, 14, 14, 38, 12, readOnly));
  c.push_back(LText(u"y：", IDC_STATIC, 54, 16, 12, 10));
  c.push_back(EditText(1119, 66, 14, 38, 12, readOnly));
  c.push_back(LText(u"h：", IDC_STATIC, 106, 16, 12, 10));
  // Only 18 wide, so it ends at 136 inside the form.
  c.push_back(EditText(1120, 118, 14, 18, 12, readOnly));
  c.push_back(LText(u"长度:", IDC_STATIC, 2, 30, 20, 10));
  c.push_back(EditText(1125, 22, 28, 40, 12, kEdit));
  c.push_back(LText(u"宽度:", IDC_STATIC, 66, 30, 20, 10));
  c.push_back(EditText(1158, 86, 28, 50, 12, kEdit));
  c.push_back(Control(u"", 1081, DlgClass::ListView, kList, 2, 43, 134, 60));
  c.push_back(PushButton(u"计算", 1058, 2, 106, 66, 16));
  c.push_back(PushButton(u"帮助", 1019, 70, 106, 66, 16));
  c.push_back(PushButton(u"确定", IDOK, 8, 128, 58, 22));
  // Here Cancel, not OK, is the default button, so Enter cancels.
  c.push_back(DefPushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
  return t;
}

DlgTemplate GeologyTemplate() {
  DlgTemplate t{IDD_INPUT_GEOLOGY_LIBRARY, u"物探线", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // Unlike kList, this list has no LVS_SINGLESEL, so several lines can be selected at once.
  c.push_back(Control(u"", 1029, DlgClass::ListView, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 2, 2,
                      134, 100));
  // Four 32-wide buttons, 34 apart, from 105 to 121.
  c.push_back(PushButton(u"增加", 1062, 2, 105, 32, 16));
  c.push_back(PushButton(u"编辑", 1031, 36, 105, 32, 16));
  c.push_back(PushButton(u"删除", 1045, 70, 105, 32, 16));
  c.push_back(PushButton(u"选项", 1005, 104, 105, 32, 16));
  // The stakeout's four characters take what the two before leave.
  c.push_back(PushButton(u"导入", 1003, 2, 123, 30, 16));
  c.push_back(PushButton(u"导出", 1132, 34, 123, 30, 16));
  // 28 high (123 to 151), like Close, while the import and export buttons are 16 high.
  c.push_back(DefPushButton(u"物探放样", 1048, 66, 123, 36, 28));
  c.push_back(PushButton(u"关闭", IDCANCEL, 104, 123, 32, 28));
  return t;
}

DlgTemplate GeologyNewTemplate() {
  DlgTemplate t{IDD_INPUT_GEOLOGY_LIBRARY_NEW, u"物探线增加", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"物探线段", IDC_STATIC, 4, 2, 130, 70));
  const struct {
    const char16_t* label;
    int id;
  } rows[] = {{u"物探线段名称:", 1219}, {u"起点里程:", 1048}, {u"物探线段方位:", 1230}, {u"物探线段长度:", 1320}};
  // Rows step 15 units from 13: 13, 28, 43, 58. The last 13-high edit ends at 71, inside the box
  // that closes at 72. Labels sit 2 units lower to line up.
  int y = 13;
  for (const auto& r : rows) {
    c.push_back(LText(r.label, IDC_STATIC, 8, y + 2, 54, 10));
    c.push_back(EditText(r.id, 62, y, 68, 13, kEdit));
    y += 15;
  }
  // The start and end buttons fill 76 to 98 and 101 to 123, above the OK row at 128.
  c.push_back(PushButton(u"设置起点", 1000, 4, 76, 130, 22));
  c.push_back(PushButton(u"设置终点", 1001, 4, 101, 130, 22));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
  return t;
}

DlgTemplate GeologyOptionTemplate() {
  DlgTemplate t{IDD_INPUT_GEOLOGY_LIBRARY_OPTION, u"选项", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"选项", IDC_STATIC, 4, 4, 130, 60));
  // 40 high with BS_MULTILINE so the long caption wraps inside the 60-high group box.
  c.push_back(CheckBox(u"将上一线段的终点里程作为下一线段的起点里程", 1037, 10, 18, 118, 40,
                       BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
  return t;
}

DlgTemplate GeologySettingTemplate() {
  DlgTemplate t{IDD_GEOLOGY_LINE_SETTING, u"物探线设置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // Labels and edits read as one sentence: "间隔 [1135] 米,生成左 [1074] 条,右 [1020] 物探线.", the interval
  // in metres, then the number of lines to the left and to the right.
  c.push_back(LText(u"间隔", IDC_STATIC, 6, 22, 20, 10));
  c.push_back(EditText(1135, 28, 20, 50, 13, kEdit));
  c.push_back(LText(u"米,生成左", IDC_STATIC, 80, 22, 54, 10));
  c.push_back(EditText(1074, 6, 44, 40, 13, kEdit));
  c.push_back(LText(u"条,右", IDC_STATIC, 48, 46, 24, 10));
  c.push_back(EditText(1020, 72, 44, 40, 13, kEdit));
  c.push_back(LText(u"物探线.", IDC_STATIC, 6, 66, 60, 10));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
  return t;
}

}  // namespace

void RegisterTowerDialogs() {
  // Runs once through the static local's initializer, which registers the six dialogs and then the
  // add menu.
  static const bool done = [] {
    RegisterDialogTemplates({TowerTemplate(), FootingTemplate(), GeologyTemplate(), GeologyNewTemplate(),
                             GeologyOptionTemplate(), GeologySettingTemplate()});
    // The menu holds one popup, "物探线增加", with the items 直线 and 平行线 bound to ID_GEOLOGY_ADD_LINE
    // and ID_GEOLOGY_ADD_PARALLEL.
    RegisterMenuTemplate(
        {IDR_MENU_GEOLOGY_ADD,
         {{u"物探线增加", 0, {{u"直线", ID_GEOLOGY_ADD_LINE}, {u"平行线", ID_GEOLOGY_ADD_PARALLEL}}}}});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kTowerDialogsTables(RegisterTowerDialogs);
