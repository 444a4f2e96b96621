// The receiver status dialog (30178) and its pages: the fix (564), the base
// station (30177), the sky plot (109, without controls: it draws everything
// itself) and the satellites (108); the electronic bubble (30371); the magnetometer calibration (133); the magnetic declination (30372) with its entry (343).
#include "res/GPSInfoDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

constexpr DWORD kReport = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

// As wide as the screen, so that the four tabs stand side by side; the
// list pages fill what the tabs leave of the height.
DlgTemplate StatusTemplate() {
  DlgTemplate t{IDD_GPSINFO, u"定位信息", 160, 153, u"System", 10, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  t.items.push_back(Control(u"", 1087, DlgClass::Tab, WS_TABSTOP, 0, 0, 160, 153));
  return t;
}

// A list page: one report list filling the page, and a button row below it
// when the page has one.
DlgTemplate ListPage(UINT id, const char16_t* caption, int listHeight) {
  DlgTemplate t{id, caption, 156, 136, u"System", 10, WS_CHILD, {}};
  t.items.push_back(Control(u"", 1029, DlgClass::ListView, kReport, 0, 0, 156, listHeight));
  return t;
}

DlgTemplate BaseTemplate() {
  DlgTemplate t = ListPage(IDD_GPSINFO_BASE, u"基站信息", 114);
  t.items.push_back(PushButton(u"保存基站坐标", 1019, 44, 117, 68, 16));
  return t;
}

DlgTemplate SkyplotTemplate() {
  return DlgTemplate{IDD_GPSINFO_SKYPLOT, u"卫星分布", 136, 136, u"System", 10, WS_CHILD, {}};
}

// The gauge fills the top; tilt and direction side by side under it; the
// calibrate and close buttons share the bottom row, which the cancel
// button of the auto-accept mode covers whole.
DlgTemplate BlisterTemplate() {
  DlgTemplate t{IDD_DEVICE_BLISTER, u"电子气泡", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(LText(u"", 1009, 4, 4, 130, 100, WS_BORDER));
  c.push_back(EditText(1194, 4, 108, 63, 13, ES_READONLY | WS_BORDER));
  c.push_back(EditText(1074, 71, 108, 63, 13, ES_READONLY | WS_BORDER));
  c.push_back(PushButton(u"校正", 1024, 4, 126, 63, 22));
  c.push_back(PushButton(u"关闭", 2, 71, 126, 63, 22));
  c.push_back(PushButton(u"取消", 1014, 4, 126, 130, 22));
  return t;
}

// The two plots are created over the upper part by the dialog (down to
// 145 pixels a scale unit above the foot, 57 dialog units from the top);
// the turns' texts, progress and buttons below them, the two turns' buttons
// in a row of their own so that their captions show whole.
DlgTemplate CalibrateTemplate() {
  DlgTemplate t{IDD_DEVICE_CALIBRATE, u"磁传感器校正", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(Icon(359, 1197, 2, 59, 10, 10, SS_CENTERIMAGE));
  c.push_back(Icon(358, 1196, 14, 59, 10, 10, SS_CENTERIMAGE));
  c.push_back(LText(u"水平:", IDC_STATIC, 2, 70, 24, 10));
  c.push_back(LText(u"", 1191, 26, 70, 110, 10));
  c.push_back(Control(u"", 1073, DlgClass::Progress, WS_BORDER, 2, 81, 134, 7));
  c.push_back(LText(u"竖直:", IDC_STATIC, 2, 90, 24, 10));
  c.push_back(LText(u"", 1192, 26, 90, 110, 10));
  c.push_back(Control(u"", 1189, DlgClass::Progress, WS_BORDER, 2, 101, 134, 7));
  c.push_back(PushButton(u"记录水平数据", 1013, 1, 110, 67, 20));
  c.push_back(PushButton(u"记录竖直数据", 1014, 70, 110, 67, 20));
  c.push_back(PushButton(u"校正", 1006, 1, 131, 67, 20));
  c.push_back(PushButton(u"关闭", 2, 70, 131, 67, 20));
  return t;
}

// The prompt on top, the two recordings with their progress, the live
// status of the fix beside the recording icons, the buttons at the bottom.
DlgTemplate DeclinationTemplate() {
  DlgTemplate t{IDD_DEVICE_DECLINATION, u"磁偏角", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(EditText(1021, 2, 2, 134, 20, ES_MULTILINE | ES_READONLY | WS_BORDER));
  c.push_back(LText(u"中心点:", IDC_STATIC, 2, 24, 30, 10));
  c.push_back(LText(u"", 1193, 34, 24, 102, 10));
  c.push_back(Control(u"", 1192, DlgClass::Progress, WS_BORDER, 2, 34, 134, 7));
  c.push_back(LText(u"倾斜点:", IDC_STATIC, 2, 43, 30, 10));
  c.push_back(LText(u"", 1040, 34, 43, 102, 10));
  c.push_back(Control(u"", 1178, DlgClass::Progress, WS_BORDER, 2, 53, 134, 7));
  c.push_back(Icon(361, 1198, 2, 63, 20, 20, SS_CENTERIMAGE));
  c.push_back(Icon(360, 1111, 2, 63, 20, 20, SS_CENTERIMAGE));
  int y = 62;
  for (int id : {1019, 1074, 1020, 1145, 1197}) {
    c.push_back(EditText(id, 24, y, 112, 12, WS_BORDER | WS_DISABLED));
    y += 12;
  }
  // The two recordings' buttons in a row of their own, so that their
  // captions show whole; the other three below them.
  const struct {
    const char16_t* text;
    int id;
    int x, y, cx;
  } buttons[] = {{u"记录中心点", 1013, 1, 123, 67},
                 {u"记录倾斜点", 1014, 70, 123, 67},
                 {u"校正", 1006, 1, 138, 44},
                 {u"设置", 1195, 47, 138, 44},
                 {u"关闭", 2, 93, 138, 44}};
  for (const auto& b : buttons) c.push_back(PushButton(b.text, b.id, b.x, b.y, b.cx, 15));
  return t;
}

DlgTemplate DeclinationSettingTemplate() {
  DlgTemplate t{IDD_DEVICE_DECLINATION_SETTING, u"磁偏角", 138, 70, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(LText(u"磁偏角:", IDC_STATIC, 6, 12, 34, 10));
  c.push_back(EditText(1019, 42, 10, 90, 13));
  c.push_back(DefPushButton(u"确定", IDOK, 6, 40, 60, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 40, 60, 20));
  return t;
}

}  // namespace

void RegisterGPSInfoDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({StatusTemplate(), ListPage(IDD_GPSINFO_DETAIL, u"详细信息", 134), BaseTemplate(),
                             SkyplotTemplate(), ListPage(IDD_GPSINFO_SATELLITES, u"卫星信息", 134), BlisterTemplate(), CalibrateTemplate(), DeclinationTemplate(),
                             DeclinationSettingTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kGPSInfoDialogsTables(RegisterGPSInfoDialogs);
