// The battery dialog (30251).
#include "res/ReceiverDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

DlgTemplate DeviceBatteryTemplate() {
  DlgTemplate t{IDD_DEVICE_BATTERY, u"Device Setting", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(LText(u"手薄电源:", IDC_STATIC, 6, 8, 44, 10));
  c.push_back(LText(u"", 1083, 52, 8, 80, 10));
  c.push_back(LText(u"剩余电量:", IDC_STATIC, 6, 24, 44, 10));
  c.push_back(LText(u"", 1082, 52, 24, 80, 10));
  c.push_back(Control(u"", 1081, DlgClass::Progress, WS_BORDER, 6, 38, 126, 10));
  c.push_back(LText(u"仪器电源:", 1022, 6, 60, 44, 10));
  c.push_back(LText(u"", 1075, 52, 60, 80, 10));
  c.push_back(LText(u"剩余电量:", 1023, 6, 76, 44, 10));
  c.push_back(LText(u"", 1076, 52, 76, 80, 10));
  c.push_back(Control(u"", 1074, DlgClass::Progress, WS_BORDER, 6, 90, 126, 10));
  c.push_back(DefPushButton(u"关闭", IDOK, 36, 128, 65, 20));
  return t;
}

}  // namespace

void RegisterReceiverDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({DeviceBatteryTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kReceiverDialogsTables(RegisterReceiverDialogs);
