// The laser range finder's connection dialog (30309) and its port test
// (30310).
#include "res/LaserDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

// Connection dialog: an enable check box, the model list, serial and Bluetooth buttons, the port
// test and Connect; Close is the default button and returns IDOK.
DlgTemplate SettingTemplate() {
  DlgTemplate t{IDD_LASER_RANGER_SETTING, u"激光测距仪", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(CheckBox(u"使用激光测距仪", 1120, 4, 6, 130, 12));
  c.push_back(LText(u"型号:", IDC_STATIC, 4, 24, 30, 10));
  c.push_back(ComboBox(1008, 36, 22, 98, 60));
  c.push_back(PushButton(u"串口", 1019, 4, 40, 130, 20));
  c.push_back(PushButton(u"蓝牙", 1062, 4, 64, 130, 20));
  c.push_back(PushButton(u"端口测试", 1070, 4, 94, 130, 20));
  c.push_back(PushButton(u"连接", 1000, 4, 128, 64, 20));
  c.push_back(DefPushButton(u"关闭", IDOK, 70, 128, 64, 20));
  // Fills combo 1008 with its two model names.
  t.comboItems = {{1008, {u"TurPulse 360B", u"Contour XLRic"}}};
  return t;
}

// Port test: a received counter (1049, starting at "0"), a HEX switch, the raw list 1048 and the
// parsed list 1046; Close returns IDCANCEL.
DlgTemplate TestTemplate() {
  DlgTemplate t{IDD_LASER_RANGER_TEST, u"端口测试", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(LText(u"接收:", IDC_STATIC, 4, 4, 30, 10));
  c.push_back(LText(u"0", 1049, 36, 4, 56, 10));
  c.push_back(CheckBox(u"HEX", 1042, 96, 3, 38, 12));
  // LBS_NOINTEGRALHEIGHT keeps the list exactly 56 units tall instead of rounding to whole rows.
  c.push_back(ListBox(1048, 4, 16, 130, 56, LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP));
  c.push_back(LText(u"解析:", IDC_STATIC, 4, 75, 30, 10));
  c.push_back(ListBox(1046, 4, 87, 130, 36, LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP));
  c.push_back(PushButton(u" 停止", 1010, 4, 128, 42, 20));
  c.push_back(PushButton(u"清除", 1047, 48, 128, 42, 20));
  c.push_back(PushButton(u"关闭", IDCANCEL, 92, 128, 42, 20));
  return t;
}

}  // namespace

// The static initialiser runs the registration once; later calls do nothing.
void RegisterLaserDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({SettingTemplate(), TestTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kLaserDialogsTables(RegisterLaserDialogs);
