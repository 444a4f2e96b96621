// The display settings (30258), the help text (30266) and the tower help
// picture (30328).
#include "res/HelpDialogs.h"

#include "platform/Notifier.h"
#include "platform/Resource.h"

namespace {

using namespace platform;

DlgTemplate ViewSettingTemplate() {
  DlgTemplate t{IDD_VIEW_SETTING, u"显示设置", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  // The radio groups start at WS_GROUP; the edits come after both groups so
  // that they do not split the second one.
  c.push_back(GroupBox(u"显示内容", IDC_STATIC, 4, 4, 130, 32));
  c.push_back(RadioButton(u"显示点名", 1133, 12, 18, 56, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"显示编码", 1134, 72, 18, 56, 12));
  c.push_back(GroupBox(u"显示方式", IDC_STATIC, 4, 42, 130, 72, WS_GROUP));
  c.push_back(RadioButton(u"显示所有点", 1004, 12, 56, 100, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"显示包含指定编码", 1090, 12, 74, 78, 12));
  c.push_back(RadioButton(u"显示最后", 1062, 12, 94, 44, 12));
  c.push_back(EditText(1156, 90, 73, 40, 14, ES_AUTOHSCROLL | WS_BORDER | WS_GROUP | WS_TABSTOP));
  c.push_back(EditText(1019, 56, 93, 24, 14, ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP));
  c.push_back(LText(u"个点(0~100)", IDC_STATIC, 82, 95, 50, 12));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 126, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 126, 58, 22));
  return t;
}

DlgTemplate HelpTemplate() {
  DlgTemplate t{IDD_HELP, u"Help", 138, 153, u"System", 10, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(EditText(1034, 2, 2, 134, 122, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER));
  c.push_back(DefPushButton(u"关闭", IDCANCEL, 40, 128, 58, 22));
  return t;
}

DlgTemplate HelpTowerTemplate() {
  DlgTemplate t{IDD_HELP_TOWER, u"Help", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(BitmapStatic(IDB_HELP_TOWER, IDC_STATIC, 0, 0, 138, 124));
  c.push_back(DefPushButton(u"关闭", IDCANCEL, 40, 128, 58, 22));
  return t;
}

}  // namespace

void RegisterHelpDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({ViewSettingTemplate(), HelpTemplate(), HelpTowerTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kHelpDialogsTables(RegisterHelpDialogs);
