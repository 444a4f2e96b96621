/*
 * Builds the working-mode dialog and page templates in code and registers them with the platform,
 * together with the configuration-set menu. Full dialogs use the modal style. Pages use the child
 * style and carry no buttons of their own; the tab dialogs built by TabDialogTemplate give them a
 * tab control and a button row instead. Shared helpers lay out the antenna, option and start-mode
 * controls, so a dialog and its page counterpart keep the same ids and positions. Registration
 * goes through a once-only static, so the ResourceTable at the end and any explicit call register
 * each template only once.
 */
#include "res/WorkingModeDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// No frame or caption: these templates show only inside a parent window.
constexpr DWORD kPageStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD kNumberEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// Both buttons sit at y 129: 64 wide at x 4 and 70, so the pair ends at 134 of the 138-unit width.
void OkCancel(std::vector<DlgItem>& c, const char16_t* ok = u"确定", const char16_t* cancel = u"取消") {
  c.push_back(DefPushButton(ok, IDOK, 4, 129, 64, 20));
  c.push_back(PushButton(cancel, IDCANCEL, 70, 129, 64, 20));
}

// Mode, measured height and antenna height, as the antenna dialog and the
// rover's antenna page lay them out.
void AntennaControls(std::vector<DlgItem>& c, int top) {
  // Rows step 18 from the group's top. Both callers pass top 2, which puts the group's bottom at
  // 90 and leaves y 68–70 inside it for their external-antenna row. The antenna-height box is
  // read-only and has no tab stop.
  c.push_back(GroupBox(u"天线参数", IDC_STATIC, 2, top, 134, 88));
  c.push_back(LText(u"量取方式:", IDC_STATIC, 8, top + 14, 42, 10));
  c.push_back(ComboBox(1037, 52, top + 12, 80, 80));
  c.push_back(LText(u"量取高度:", IDC_STATIC, 8, top + 32, 42, 10));
  c.push_back(EditText(1049, 52, top + 30, 80, 14, kNumberEdit));
  c.push_back(LText(u"天线高度:", IDC_STATIC, 8, top + 50, 42, 10));
  c.push_back(EditText(1038, 52, top + 48, 80, 14, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER));
}

DlgTemplate AntennaTemplate() {
  DlgTemplate t{IDD_GPS_SETTING_ANTENNA, u"天线参数", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  AntennaControls(c, 2);
  // This label carries id 1200 instead of IDC_STATIC, so it can be reached by id like its combo
  // 1201.
  c.push_back(LText(u"外置天线型号:", 1200, 8, 70, 56, 10));
  c.push_back(ComboBox(1201, 66, 68, 66, 60));
  OkCancel(c);
  t.comboItems = {{1037, {u"杆高", u"直高", u"斜高", u"到测高片的斜高"}}};
  return t;
}

// Shared by the option page and the option dialog, so both offer the same control ids 1040, 1042,
// 1032 and 1055.
void OptionControls(std::vector<DlgItem>& c) {
  c.push_back(GroupBox(u"选项", IDC_STATIC, 2, 2, 134, 96));
  c.push_back(LText(u"差分模式:", IDC_STATIC, 8, 16, 44, 10));
  c.push_back(ComboBox(1040, 60, 14, 72, 90));
  c.push_back(LText(u"高度截止角(0~45):", IDC_STATIC, 8, 36, 70, 10));
  c.push_back(EditText(1042, 80, 34, 52, 14, kNumberEdit));
  c.push_back(CheckBox(u"记录原始数据", 1032, 8, 56, 100, 12));
  c.push_back(PushButton(u"SBAS设置", 1055, 8, 74, 124, 18));
}

// The first six entries are identical in both callers, so indexes 0 to 5 name the same format in
// both. Only the seventh entry's text differs (page "RTCM3.2", dialog "RTCM32").
std::vector<const char16_t*> FormatEntries(const char16_t* rtcm32) {
  return {u"RTCM30", u"CMR", u"RTCM(RTK)", u"RTCM(RTD)", u"RTCA", u"NOVATELX", rtcm32};
}

DlgTemplate OptionPageTemplate() {
  DlgTemplate t{IDD_DEVICE_MODE_OPTION, u"选项", 138, 153, u"System", 10, kPageStyle, {}};
  OptionControls(t.items);
  t.comboItems = {{1040, FormatEntries(u"RTCM3.2")}};
  return t;
}

DlgTemplate OptionDialogTemplate() {
  DlgTemplate t{IDD_DEVICE_MODE_OPTION2, u"Device Setting", 138, 153, u"System", 10, kDialogStyle, {}};
  OptionControls(t.items);
  OkCancel(t.items);
  t.comboItems = {{1040, FormatEntries(u"RTCM32")}};
  return t;
}

DlgTemplate SbasTemplate() {
  DlgTemplate t{IDD_DEVICE_MODE_OPTION_SBAS, u"SBAS设置", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"选择模式:", IDC_STATIC, 4, 6, 40, 10));
  c.push_back(ComboBox(1006, 46, 4, 88, 60));
  // The list runs from y 22 to 124, just above the OK/Cancel row at 129.
  c.push_back(Control(u"", 1007, DlgClass::ListView, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 2, 22,
                      134, 102));
  OkCancel(c);
  t.comboItems = {{1006, {u"自动跟踪SBAS卫星", u"定制SBAS卫星"}}};
  return t;
}

DlgTemplate SatelliteTemplate() {
  DlgTemplate t{IDD_DEVICE_MODE_SATELLITE, u"卫星系统", 138, 153, u"System", 10, kPageStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"卫星系统", IDC_STATIC, 2, 2, 134, 80));
  // Id 1042 is also the elevation-mask edit in OptionControls and the delay edit in StartControls.
  // It must be looked up in the window that holds it.
  c.push_back(CheckBox(u"启用GPS", 1042, 10, 16, 110, 12));
  c.push_back(CheckBox(u"启用Glonass", 1065, 10, 32, 110, 12));
  c.push_back(CheckBox(u"启用北斗", 1078, 10, 48, 110, 12));
  c.push_back(CheckBox(u"启用SBAS", 1079, 10, 64, 110, 12));
  return t;
}

// The tab dialogs: the tab control over the pages; the set button for the
// maker's receivers, OK and Cancel in one row below it. The dialog shows no
// caption (it takes it away as it opens), so it is as tall as the work area
// allows at both screens, and the tab control leaves its pages the height
// of the tallest page below its tabs.
DlgTemplate TabDialogTemplate(UINT id, const char16_t* caption, bool setButton) {
  // Unlike the other templates, this one is 168 high and has no WS_CAPTION. The tab control fills
  // 0–144, with the buttons at 146.
  DlgTemplate t{id, caption, 138, 168, u"System", 10, DS_MODALFRAME | WS_POPUP | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(Control(u"", 1082, DlgClass::Tab, WS_TABSTOP, 0, 0, 138, 144));
  if (setButton) {
    // Three buttons 44, 45 and 44 wide at x 1, 47 and 93 span 1 to 137 of the 138-unit width.
    c.push_back(PushButton(u"存入配置集", 1013, 1, 146, 44, 20));
    c.push_back(DefPushButton(u"确定", IDOK, 47, 146, 45, 20));
    c.push_back(PushButton(u"取消", IDCANCEL, 93, 146, 44, 20));
  } else {
    c.push_back(DefPushButton(u"确定", IDOK, 4, 146, 64, 20));
    c.push_back(PushButton(u"取消", IDCANCEL, 70, 146, 64, 20));
  }
  return t;
}

void StartControls(std::vector<DlgItem>& c, bool full) {
  c.push_back(GroupBox(u"启动模式", IDC_STATIC, 2, 2, 134, 52));
  // WS_GROUP on the first radio button starts the group that the second one joins.
  c.push_back(RadioButton(u"使用单点坐标", 1076, 8, 14, 80, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"指定基站坐标", 1077, 8, 26, 80, 12));
  c.push_back(PushButton(u"设置基站坐标", 1028, 8, 38, 60, 14));
  c.push_back(PushButton(u"设置基站天线高", 1000, 70, 38, 62, 14));
  // full selects a 70-high options group, reaching y 126 and holding the check box that ends at
  // 124. Otherwise the group is 24 high, from 56 to 80, enough for the base-ID row alone.
  c.push_back(GroupBox(u"选项设置", IDC_STATIC, 2, 56, 134, full ? 70 : 24));
  // The labels as wide as "延时启动(s):" needs, the boxes after them.
  c.push_back(LText(u"基站ID:", IDC_STATIC, 8, 68, 40, 10));
  c.push_back(EditText(1043, 60, 66, 72, 12));
  // The short form (built-in board's base) stops after the base ID.
  if (!full) return;
  c.push_back(LText(u"PDOP限制:", IDC_STATIC, 8, 84, 50, 10));
  c.push_back(EditText(1039, 60, 82, 72, 12, kNumberEdit));
  c.push_back(LText(u"延时启动(s):", IDC_STATIC, 8, 100, 50, 10));
  c.push_back(EditText(1042, 60, 98, 72, 12, kNumberEdit));
  c.push_back(CheckBox(u"开机自动启动", 1033, 8, 113, 100, 11));
}

DlgTemplate BaseParTemplate() {
  DlgTemplate t{IDD_DEVICE_MODE_BASE_PAR, u"启动参数", 138, 153, u"System", 10, kPageStyle, {}};
  StartControls(t.items, true);
  return t;
}

DlgTemplate HandBaseParTemplate() {
  DlgTemplate t{IDD_DEVICE_MODE_HANDBASE_PAR, u"启动参数", 138, 153, u"System", 10, kPageStyle, {}};
  StartControls(t.items, false);
  return t;
}

DlgTemplate RoverAntennaTemplate() {
  DlgTemplate t{IDD_DEVICE_MODE_ROVER_ANTENNA, u"天线高", 138, 153, u"System", 10, kPageStyle, {}};
  auto& c = t.items;
  // Same antenna block as the antenna dialog, but page-styled, without OK/Cancel, and with a
  // 42-wide label so the combo starts at x 52.
  AntennaControls(c, 2);
  c.push_back(LText(u"外置天线：", 1200, 8, 70, 42, 10));
  c.push_back(ComboBox(1201, 52, 68, 80, 60));
  t.comboItems = {{1037, {u"杆高", u"直高", u"斜高", u"到测高片的斜高"}}};
  return t;
}

DlgTemplate StaticParTemplate() {
  // Parameter rows step 14 from y 10 inside the 0–70 group. The antenna group then continues from
  // 70 to 124.
  DlgTemplate t{IDD_DEVICE_MODE_STATIC_PAR, u"静态参数", 138, 153, u"System", 10, kPageStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"参数设置", IDC_STATIC, 2, 0, 134, 70));
  c.push_back(LText(u"点名(4位):", IDC_STATIC, 6, 10, 48, 10));
  c.push_back(EditText(1019, 56, 8, 76, 12));
  c.push_back(LText(u"PDOP限制:", IDC_STATIC, 6, 24, 48, 10));
  c.push_back(EditText(1039, 56, 22, 76, 12, kNumberEdit));
  c.push_back(LText(u"高度截止角:", IDC_STATIC, 6, 38, 48, 10));
  c.push_back(EditText(1071, 56, 36, 76, 12, kNumberEdit));
  c.push_back(LText(u"采集间隔(s):", IDC_STATIC, 6, 52, 48, 10));
  // The intervals are short numbers: the check box takes the room its
  // caption needs beside its indicator.
  c.push_back(ComboBox(1011, 56, 50, 30, 80));
  c.push_back(CheckBox(u"自动记录", 1010, 88, 51, 46, 11));
  c.push_back(GroupBox(u"天线参数", IDC_STATIC, 2, 70, 134, 54));
  // The longest way of measuring shows whole beside the list's arrow at the
  // small screen: the list takes room from its label's margin.
  c.push_back(LText(u"量取方式:", IDC_STATIC, 6, 80, 43, 10));
  c.push_back(ComboBox(1037, 50, 78, 84, 80));
  c.push_back(LText(u"量取高度:", IDC_STATIC, 6, 94, 48, 10));
  c.push_back(EditText(1049, 56, 92, 76, 12, kNumberEdit));
  c.push_back(LText(u"天线高度:", IDC_STATIC, 6, 108, 48, 10));
  c.push_back(EditText(1038, 56, 106, 76, 12, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER));
  // This measuring list has five entries, not the antenna dialog's four, so index values are not
  // shared between the two.
  t.comboItems = {{1037, {u"到相位中心高", u"到测量线的斜高", u"到测量线的直高", u"到测高片的斜高",
                          u"到仪器底部的直高"}}};
  return t;
}

DlgTemplate DeviceModeTemplate() {
  DlgTemplate t{IDD_DEVICE_MODE, u"Device Setting", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(PushButton(u"通信设置", 1074, 4, 4, 130, 22));
  c.push_back(PushButton(u"静态模式设置", 1000, 4, 30, 130, 22));
  c.push_back(PushButton(u"基准站模式设置", 1073, 4, 56, 130, 22));
  c.push_back(PushButton(u"移动站模式设置", 1002, 4, 82, 130, 22));
  c.push_back(PushButton(u"调用配置集", 1013, 4, 108, 64, 18));
  // Closing goes through IDOK, so this screen returns IDOK however it is left by this button.
  c.push_back(PushButton(u"关闭", IDOK, 70, 129, 64, 20));
  return t;
}

DlgTemplate HandDeviceModeTemplate() {
  DlgTemplate t{IDD_HAND_DEVICE_MODE, u"Device Setting", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(PushButton(u"基准站模式设置", 1202, 4, 4, 130, 24));
  c.push_back(PushButton(u"手持移动端设置", 1203, 4, 32, 130, 24));
  c.push_back(PushButton(u"应用", IDOK, 70, 129, 64, 20));
  return t;
}

}  // namespace

void RegisterWorkingModeDialogs() {
  static const bool done = [] {
    // Each page template is registered beside the tab dialog that uses it. Only the hand-base tab
    // dialog is built without the set button.
    RegisterDialogTemplates({AntennaTemplate(), OptionPageTemplate(), OptionDialogTemplate(), SbasTemplate(),
                             SatelliteTemplate(),
                             TabDialogTemplate(IDD_DEVICE_MODE_BASE, u"Device Setting", true), BaseParTemplate(),
                             TabDialogTemplate(IDD_DEVICE_MODE_ROVER, u"Device Setting", true),
                             RoverAntennaTemplate(), TabDialogTemplate(IDD_DEVICE_MODE_STATIC, u"Device Setting", true),
                             StaticParTemplate(), DeviceModeTemplate(),
                             TabDialogTemplate(IDD_DEVICE_MODE_HANDBASE, u"Device Setting", false),
                             HandBaseParTemplate(), HandDeviceModeTemplate()});
    // One popup holding three commands. Their ids come from the header so the frame can route
    // them.
    RegisterMenuTemplate({IDR_MENU_CONFIG_SET,
                          {{u"调用配置集",
                            0,
                            {{u"调用本地配置集", ID_CONFIGSET_LOCAL},
                             {u"共享配置集", ID_CONFIGSET_SHARE},
                             {u"调用共享配置集", ID_CONFIGSET_APPLY_SHARED}}}}});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kWorkingModeDialogsTables(RegisterWorkingModeDialogs);
