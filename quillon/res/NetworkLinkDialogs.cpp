// The receiver modem's network link (139), its caster (212), base (30256),
// TCP (30267), relay (30366) and access point (211) pages, and the mount
// point retrieval (30195).
#include "res/NetworkLinkDialogs.h"

#include "platform/Resource.h"
#include "res/DataLinkDialogs.h"

namespace {

using namespace platform;

constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// CBS_DROPDOWN makes these lists editable, so the user can type a new address, port or interval as
// well as pick an earlier one.
constexpr DWORD kHistoryCombo = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
// ES_PASSWORD hides the characters typed.
constexpr DWORD kPassword = ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP;

// These buttons sit at y 129, width 64, a little higher and narrower than the map dialogs'
// buttons.
void OkCancel(std::vector<DlgItem>& c) {
  c.push_back(DefPushButton(u"确定", IDOK, 4, 129, 64, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 70, 129, 64, 20));
}

// Address and port lists with their delete pictures, from the row y on.
void Server(std::vector<DlgItem>& c, int y, int deleteAddress, int deletePort) {
  // The address combo is always 1086 and the port combo always 1087. Only the ids of the delete
  // pictures change from page to page.
  c.push_back(LText(u"IP:", IDC_STATIC, 6, y + 2, 26, 10));
  c.push_back(ComboBox(1086, 34, y, 84, 80, kHistoryCombo));
  // With SS_NOTIFY the picture reports taps to its dialog, which is how a delete action reaches
  // the code.
  c.push_back(BitmapStatic(IDB_HISTORY_DELETE, deleteAddress, 120, y + 1, 12, 12, SS_NOTIFY));
  c.push_back(LText(u"端口:", IDC_STATIC, 6, y + 20, 26, 10));
  c.push_back(ComboBox(1087, 34, y + 18, 84, 80, kHistoryCombo));
  c.push_back(BitmapStatic(IDB_HISTORY_DELETE, deletePort, 120, y + 19, 12, 12, SS_NOTIFY));
}

DlgTemplate LinkTemplate() {
  // The caster, base, relay and access point pages all use this same caption.
  DlgTemplate t{IDD_NETWORK_LINK, u"Data Link - GPRS", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"连接模式", IDC_STATIC, 2, 0, 134, 44));
  // WS_GROUP on the first radio starts the group of five modes. WS_GROUP on the ENET button ends
  // the group, so arrow keys move only among the radios.
  c.push_back(RadioButton(u"TCP", 1016, 6, 10, 40, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"NTRIP", 1020, 48, 10, 40, 10));
  c.push_back(RadioButton(u"Custom", 1024, 90, 10, 42, 10));
  c.push_back(RadioButton(u"ZHD", 1165, 6, 22, 40, 10));
  c.push_back(RadioButton(u"华测", 1173, 48, 22, 40, 10));
  c.push_back(PushButton(u"ENET设置", 1023, 6, 32, 60, 11, WS_GROUP | WS_TABSTOP));
  c.push_back(PushButton(u"APN设置", 1022, 70, 32, 62, 11));
  c.push_back(GroupBox(u"连接选项", IDC_STATIC, 2, 46, 134, 50));
  c.push_back(LText(u"GGA上传间隔(s):", IDC_STATIC, 6, 58, 62, 10));
  // The upload interval list is editable like the address lists, so values not in the history can
  // be typed.
  c.push_back(ComboBox(1012, 70, 56, 62, 80, kHistoryCombo));
  c.push_back(CheckBox(u"开机自动连接网络", 1037, 6, 76, 126, 12));
  c.push_back(PushButton(u"导入", 1019, 4, 104, 64, 18));
  c.push_back(PushButton(u"导出", 1083, 70, 104, 64, 18));
  OkCancel(c);
  return t;
}

DlgTemplate NtripTemplate() {
  DlgTemplate t{IDD_NETWORK_NTRIP, u"Data Link - GPRS", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"CORS服务器", IDC_STATIC, 2, 0, 134, 44));
  // The caster group runs from y 0 to 44, and its address and port rows sit at 8 and 26. Address
  // deletion is 1169 and port deletion is 1170.
  Server(c, 8, 1169, 1170);
  c.push_back(GroupBox(u"接入点设置", IDC_STATIC, 2, 44, 134, 30));
  c.push_back(LText(u"接入点:", IDC_STATIC, 6, 56, 30, 10));
  // The list is only 50 wide so the retrieval button fits beside it at x 90.
  c.push_back(ComboBox(1048, 38, 54, 50, 80, kHistoryCombo));
  c.push_back(PushButton(u"获取接入点", 1025, 90, 54, 44, 13));
  c.push_back(GroupBox(u"CORS账户", IDC_STATIC, 2, 74, 134, 52));
  c.push_back(LText(u"用户:", IDC_STATIC, 6, 86, 26, 10));
  c.push_back(EditText(1026, 34, 84, 98, 13));
  c.push_back(LText(u"密码:", IDC_STATIC, 6, 102, 26, 10));
  c.push_back(EditText(1027, 34, 100, 98, 13, kPassword));
  c.push_back(PushButton(u"连接测试", 1013, 34, 114, 60, 11));
  OkCancel(c);
  return t;
}

DlgTemplate CorsTemplate() {
  DlgTemplate t{IDD_NETWORK_CORS, u"Data Link - GPRS", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"CROS设置", IDC_STATIC, 2, 0, 134, 104));
  // Here the delete ids are 1170 for the address and 1171 for the port. On the caster page, 1170
  // is the port's delete id.
  Server(c, 10, 1170, 1171);
  c.push_back(LText(u"基站接入点:", IDC_STATIC, 6, 50, 44, 10));
  c.push_back(EditText(1088, 52, 48, 80, 13));
  c.push_back(LText(u"密码:", IDC_STATIC, 6, 68, 44, 10));
  c.push_back(EditText(1027, 52, 66, 80, 13, kPassword));
  c.push_back(PushButton(u"连接测试", 1013, 52, 86, 60, 14));
  OkCancel(c);
  return t;
}

DlgTemplate PppTemplate() {
  DlgTemplate t{IDD_NETWORK_PPP, u"Data Link - GPRS-PPP", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"TCP设置", IDC_STATIC, 2, 0, 134, 50));
  // The relay pages reuse the caster page's delete ids, 1169 and 1170.
  Server(c, 10, 1169, 1170);
  OkCancel(c);
  return t;
}

DlgTemplate ZhdTemplate() {
  DlgTemplate t{IDD_NETWORK_ZHD, u"Data Link - GPRS", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"服务器", IDC_STATIC, 2, 0, 134, 50));
  Server(c, 10, 1169, 1170);
  c.push_back(GroupBox(u"账户", IDC_STATIC, 2, 52, 134, 50));
  c.push_back(LText(u"分组号:", IDC_STATIC, 6, 66, 36, 10));
  // ES_NUMBER lets only digits be typed into the group numbers.
  c.push_back(EditText(1163, 44, 64, 88, 13, ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP));
  c.push_back(LText(u"小组号:", IDC_STATIC, 6, 84, 36, 10));
  c.push_back(EditText(1164, 44, 82, 88, 13, ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP));
  OkCancel(c);
  return t;
}

DlgTemplate ApnTemplate() {
  DlgTemplate t{IDD_NETWORK_APN, u"Data Link - GPRS", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"APN", IDC_STATIC, 2, 0, 134, 104));
  c.push_back(LText(u"运营商:", IDC_STATIC, 6, 12, 30, 10));
  c.push_back(ComboBox(1166, 38, 10, 94, 80));
  c.push_back(LText(u"名称:", IDC_STATIC, 6, 30, 30, 10));
  c.push_back(EditText(1020, 38, 28, 94, 13));
  c.push_back(LText(u"用户:", IDC_STATIC, 6, 48, 30, 10));
  c.push_back(EditText(1021, 38, 46, 94, 13));
  c.push_back(LText(u"密码:", IDC_STATIC, 6, 66, 30, 10));
  c.push_back(EditText(1022, 38, 64, 94, 13));
  c.push_back(PushButton(u"连接测试", 1013, 38, 84, 60, 14));
  OkCancel(c);
  return t;
}

DlgTemplate MountpointTemplate() {
  DlgTemplate t{IDD_NETWORK_MOUNTPOINT, u"获取接入点", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  // The bar, the list box and the report list are stacked top to bottom, taking y 4 to 124 above
  // the buttons.
  c.push_back(Control(u"", 1072, DlgClass::Progress, WS_BORDER, 4, 4, 130, 8));
  c.push_back(ListBox(1073, 4, 16, 130, 40));
  c.push_back(Control(u"", 1015, DlgClass::ListView, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER, 4, 58,
                      130, 66));
  // One of the two is shown at a time, in the same place.
  c.push_back(DefPushButton(u"确定", IDOK, 36, 129, 65, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 36, 129, 65, 20));
  return t;
}

}  // namespace

// The function-local static makes later calls do nothing. The data link templates are registered
// before this family's own templates.
void RegisterNetworkLinkDialogs() {
  static const bool done = [] {
    RegisterDataLinkDialogs();  // the delete picture's bitmap id and the caster presets' pages
    RegisterDialogTemplates({LinkTemplate(), NtripTemplate(), CorsTemplate(), PppTemplate(), ZhdTemplate(),
                             ApnTemplate(), MountpointTemplate()});
    return true;
  }();
  (void)done;
}

// This hands the register function to the platform's resource table. Because of the once-guard, a
// direct call elsewhere does not register the templates twice.
const platform::ResourceTable kNetworkLinkDialogsTables(RegisterNetworkLinkDialogs);
