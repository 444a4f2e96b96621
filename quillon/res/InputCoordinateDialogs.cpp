// The point entry (30168): a name and three coordinates.
#include "res/InputCoordinateDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

DlgTemplate InputCoordinateTemplate() {
  DlgTemplate t{IDD_INPUT_COORDINATE, u"输入点", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
  c.push_back(LText(u"点名:", IDC_STATIC, 8, 14, 30, 10));
  c.push_back(EditText(1006, 40, 12, 90, 14, edit));
  c.push_back(LText(u"x:", 1101, 8, 38, 30, 10));
  c.push_back(EditText(1118, 40, 36, 90, 14, edit));
  c.push_back(LText(u"y:", 1102, 8, 62, 30, 10));
  c.push_back(EditText(1119, 40, 60, 90, 14, edit));
  c.push_back(LText(u"h:", 1103, 8, 86, 30, 10));
  c.push_back(EditText(1120, 40, 84, 90, 14, edit));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 126, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 126, 58, 22));
  return t;
}

}  // namespace

void RegisterInputCoordinateDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({InputCoordinateTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kInputCoordinateDialogsTables(RegisterInputCoordinateDialogs);
