// The receiver dialogs: connection (207) with its serial (30238) and
// Bluetooth (30239) pages, the port terminal (113), the instrument
// information (30194) and the battery (30251).
#include "res/ReceiverDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

// Each power source gets a caption label, a value label and a progress bar. The first source uses
// rows at y 8 and 24 with its bar at 38, and the second uses rows at 60 and 76 with its bar at 90.
DlgTemplate DeviceBatteryTemplate() {
  // The fields run id, caption, width, height, font face, point size, window style, and an empty
  // item list. The push_back calls below fill that list in order, and that order is also the tab
  // order.
  DlgTemplate t{IDD_DEVICE_BATTERY, u"Device Setting", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(LText(u"手薄电源:", IDC_STATIC, 6, 8, 44, 10));
  // The value labels start with no text and carry their own ids, so any text they show has to be
  // set through those ids.
  c.push_back(LText(u"", 1083, 52, 8, 80, 10));
  c.push_back(LText(u"剩余电量:", IDC_STATIC, 6, 24, 44, 10));
  c.push_back(LText(u"", 1082, 52, 24, 80, 10));
  // The bar spans x 6 to 132, leaving 6 units on each side of the 138-wide dialog.
  c.push_back(Control(u"", 1081, DlgClass::Progress, WS_BORDER, 6, 38, 126, 10));
  // The first pair's labels use IDC_STATIC, but this pair carries ids 1022 and 1023, so each of
  // these labels can be reached on its own.
  c.push_back(LText(u"仪器电源:", 1022, 6, 60, 44, 10));
  c.push_back(LText(u"", 1075, 52, 60, 80, 10));
  c.push_back(LText(u"剩余电量:", 1023, 6, 76, 44, 10));
  c.push_back(LText(u"", 1076, 52, 76, 80, 10));
  c.push_back(Control(u"", 1074, DlgClass::Progress, WS_BORDER, 6, 90, 126, 10));
  // A 65-wide button at x 36 nearly centres it: 36 + 65 leaves 37 units on the right of 138.
  c.push_back(DefPushButton(u"关闭", IDOK, 36, 128, 65, 20));
  return t;
}

DlgTemplate CommunicateTemplate() {
  DlgTemplate t{IDD_GPS_SETTING_COMMUNICATE, u"通讯设置", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(LText(u"仪器型号:", IDC_STATIC, 4, 8, 40, 10));
  // No style is passed, so the helper's default applies. The 90 is the height with the list
  // dropped, since a template's combo height covers its open list.
  c.push_back(ComboBox(1008, 46, 6, 88, 90));
  // The cable and Bluetooth pair and the position and differential pair
  // share their places; the receiver type shows one of them.
  c.push_back(PushButton(u"串口", 1019, 4, 26, 130, 20));
  c.push_back(PushButton(u"蓝牙", 1062, 4, 50, 130, 20));
  c.push_back(PushButton(u"定位端口", 1013, 4, 26, 130, 20));
  c.push_back(PushButton(u"差分端口", 1014, 4, 50, 130, 20));
  // This button sits at y 80, below both shared places (26 and 50, each 20 tall), so neither pair
  // overlaps it.
  c.push_back(PushButton(u"端口测试", 1070, 4, 80, 130, 20));
  // Connect and Close split the bottom row into x 4 to 68 and x 70 to 134.
  c.push_back(PushButton(u"连接", 1000, 4, 128, 64, 20));
  c.push_back(DefPushButton(u"关闭", IDOK, 70, 128, 64, 20));
  return t;
}

DlgTemplate SerialPortTemplate() {
  DlgTemplate t{IDD_GPS_SETTING_SERIAL_PORT, u"串口配置", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(LText(u"端口:", IDC_STATIC, 4, 10, 36, 10));
  // CBS_DROPDOWN keeps an edit field, so a port or rate missing from the preset list can still be
  // typed.
  c.push_back(ComboBox(1038, 42, 8, 92, 90, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP));
  c.push_back(LText(u"波特率:", IDC_STATIC, 4, 30, 36, 10));
  c.push_back(ComboBox(1065, 42, 28, 92, 90, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP));
  c.push_back(DefPushButton(u"确定", IDOK, 4, 128, 64, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 70, 128, 64, 20));
  // comboItems pairs each combo id with the strings it starts with, so the ids must match the
  // combos above: 1038 gets COM0 to COM10 and 1065 gets the six rates.
  t.comboItems = {{1038,
                   {u"COM0", u"COM1", u"COM2", u"COM3", u"COM4", u"COM5", u"COM6", u"COM7", u"COM8", u"COM9",
                    u"COM10"}},
                  {1065, {u"4800", u"9600", u"19200", u"38400", u"57600", u"115200"}}};
  return t;
}

DlgTemplate BluetoothTemplate() {
  DlgTemplate t{IDD_GPS_SETTING_BLUETOOTH, u"蓝牙设备", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  // Report view with single selection; LVS_SHOWSELALWAYS keeps the chosen row marked when focus
  // moves to the buttons.
  c.push_back(Control(u"", 1060, DlgClass::ListView, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER |
                                                         WS_TABSTOP,
                      2, 2, 134, 98));
  c.push_back(PushButton(u"配置蓝牙设备", 1061, 4, 104, 130, 20));
  c.push_back(DefPushButton(u"确定", IDOK, 4, 128, 64, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 70, 128, 64, 20));
  return t;
}

DlgTemplate TerminalTemplate() {
  DlgTemplate t{IDD_GPS_TEST, u"GPS端口调试", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(LText(u"指令:", IDC_STATIC, 2, 5, 22, 10));
  c.push_back(EditText(1035, 24, 3, 112, 13));
  c.push_back(ComboBox(1184, 2, 19, 134, 90));
  // Read-only, so this field only displays text; ES_AUTOHSCROLL lets a long line scroll instead of
  // being cut off.
  c.push_back(EditText(1034, 2, 35, 134, 13, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER));
  // LBS_NOTIFY makes clicks notify the dialog, and both scroll bars let long lines be read in the
  // 134-wide box.
  c.push_back(ListBox(1014, 2, 51, 134, 74, LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP));
  c.push_back(PushButton(u"发送", 1025, 2, 130, 43, 20));
  c.push_back(PushButton(u"停止", 1099, 47, 130, 43, 20));
  c.push_back(DefPushButton(u"关闭", IDOK, 92, 130, 44, 20));
  return t;
}

DlgTemplate InstrumentInfoTemplate() {
  DlgTemplate t{IDD_INSTRUMENT_INFO, u"设备信息", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(Control(u"", 1029, DlgClass::ListView, LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP, 2, 2, 134,
                      122));
  // The only button returns IDCANCEL, so the button, the system menu's close and Escape all end
  // the dialog the same way.
  c.push_back(DefPushButton(u"关闭", IDCANCEL, 36, 128, 65, 20));
  return t;
}

}  // namespace

// The function-local static runs the lambda on the first call only, and C++ makes that
// initialisation happen once even across threads, so later calls do nothing. The cast to void only
// silences the unused-variable warning.
void RegisterReceiverDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({CommunicateTemplate(), SerialPortTemplate(), BluetoothTemplate(), TerminalTemplate(),
                             InstrumentInfoTemplate(), DeviceBatteryTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kReceiverDialogsTables(RegisterReceiverDialogs);
