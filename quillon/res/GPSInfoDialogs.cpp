// The receiver status dialog (30178) and its pages: the fix (564), the base
// station (30177), the sky plot (109, without controls: it draws everything
// itself) and the satellites (108); the electronic bubble (30371).
#include "res/GPSInfoDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

constexpr DWORD kReport = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

DlgTemplate StatusTemplate() {
  DlgTemplate t{IDD_GPSINFO, u"定位信息", 138, 153, u"System", 10, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  t.items.push_back(Control(u"", 1087, DlgClass::Tab, WS_TABSTOP, 0, 0, 138, 153));
  return t;
}

// A list page: one report list filling the page, and a button row below it
// when the page has one.
DlgTemplate ListPage(UINT id, const char16_t* caption, int listHeight) {
  DlgTemplate t{id, caption, 136, 136, u"System", 10, WS_CHILD, {}};
  t.items.push_back(Control(u"", 1029, DlgClass::ListView, kReport, 0, 0, 136, listHeight));
  return t;
}

DlgTemplate BaseTemplate() {
  DlgTemplate t = ListPage(IDD_GPSINFO_BASE, u"基站信息", 114);
  t.items.push_back(PushButton(u"保存基站坐标", 1019, 34, 117, 68, 16));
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

}  // namespace

void RegisterGPSInfoDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({StatusTemplate(), ListPage(IDD_GPSINFO_DETAIL, u"详细信息", 136), BaseTemplate(),
                             SkyplotTemplate(), ListPage(IDD_GPSINFO_SATELLITES, u"卫星信息", 136), BlisterTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kGPSInfoDialogsTables(RegisterGPSInfoDialogs);
