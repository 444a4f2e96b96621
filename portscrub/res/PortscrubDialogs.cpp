#include "res/PortscrubDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

DlgTemplate MainTemplate() {
  DlgTemplate t{IDD_PORTSCRUB_DIALOG, u"Portsweep", 143, 158, u"System", 9, kDialogStyle, {}};
  t.items.push_back(PushButton(u"清除蓝牙串口", 1000, 14, 31, 114, 34));
  t.items.push_back(PushButton(u"退出", 1001, 14, 106, 114, 34));
  return t;
}

// The landscape template holds none of the dialog's controls.
DlgTemplate WideTemplate() {
  DlgTemplate t{IDD_PORTSCRUB_DIALOG_WIDE, u"Portsweep", 210, 129, u"MS Sans Serif", 9, kDialogStyle, {}};
  t.items.push_back(CText(u"", 200, 12, 58, 186, 12));
  return t;
}

void RegisterAll() { RegisterDialogTemplates({MainTemplate(), WideTemplate()}); }

// Announced, so that a walk over every template finds these.
const ResourceTable kTables(RegisterAll);

}  // namespace

void RegisterPortscrubDialogs() {
  static const bool done = [] {
    RegisterAll();
    return true;
  }();
  (void)done;
}
