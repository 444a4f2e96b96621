// The correction-link dialogs: NTRIP client (30292), its caster settings
// (30291) and stream browser (30290); serial source (30289) and its settings
// (30288); UDP source (30287) and its settings (30286); the UDP correction
// service (30367); the GGA call-back settings (30369).
#include "res/DataLinkDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

// kHistoryCombo is an editable drop-down that scrolls long entries sideways, so a value can be
// typed or picked from the list. kReportList is a bordered report view that allows only one
// selected row.
constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kHistoryCombo = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kReportList = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

DlgTemplate NtripSettingTemplate() {
  DlgTemplate t{IDD_DATALINK_NTRIP_SETTING, u"Ntrip设置", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"Ntrip设置", IDC_STATIC, 2, 2, 134, 100));
  c.push_back(LText(u"IP:", IDC_STATIC, 6, 16, 26, 10));
  c.push_back(ComboBox(1086, 34, 14, 84, 80, kHistoryCombo));
  // SS_NOTIFY makes this static picture report clicks to its dialog. Each 12-square delete picture
  // sits at x 120, one unit below the top of the combo it belongs to. Ids 1169 and 1170 play the
  // same part in the UDP service and GGA templates.
  c.push_back(BitmapStatic(IDB_HISTORY_DELETE, 1169, 120, 15, 12, 12, SS_NOTIFY));
  c.push_back(LText(u"端口:", IDC_STATIC, 6, 38, 26, 10));
  c.push_back(ComboBox(1087, 34, 36, 84, 80, kHistoryCombo));
  c.push_back(BitmapStatic(IDB_HISTORY_DELETE, 1170, 120, 37, 12, 12, SS_NOTIFY));
  c.push_back(LText(u"用户:", IDC_STATIC, 6, 60, 26, 10));
  c.push_back(EditText(1026, 34, 58, 98, 14));
  c.push_back(LText(u"密码:", IDC_STATIC, 6, 82, 26, 10));
  // ES_PASSWORD shows typed characters masked.
  c.push_back(EditText(1027, 34, 80, 98, 14, ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP));
  // The two 64-wide buttons span 4 to 68 and 70 to 134.
  c.push_back(DefPushButton(u"确定", IDOK, 4, 129, 64, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 70, 129, 64, 20));
  return t;
}

DlgTemplate NtripTemplate() {
  DlgTemplate t{IDD_DATALINK_NTRIP, u"Ntrip", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(PushButton(u"NTRIP连接设置", 1011, 4, 4, 130, 18));
  c.push_back(LText(u"接入点:", IDC_STATIC, 4, 28, 30, 10));
  // Written out in full, this style is the same set of flags as kHistoryCombo.
  c.push_back(ComboBox(1023, 36, 26, 66, 80, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP));
  c.push_back(PushButton(u"详细", 1030, 104, 25, 30, 14));
  c.push_back(LText(u"接收:", IDC_STATIC, 4, 46, 30, 10));
  // An empty static with its own id, so its received count can be written into it while the link
  // runs.
  c.push_back(LText(u"", 1019, 36, 46, 98, 10));
  c.push_back(Control(u"", 1015, DlgClass::Progress, WS_BORDER, 4, 58, 130, 8));
  c.push_back(LText(u"状态:", IDC_STATIC, 4, 70, 30, 10));
  // Status lines go into a 24-tall list box, unlike the sources' status static.
  c.push_back(ListBox(1071, 4, 80, 130, 24));
  c.push_back(PushButton(u"开始", 1006, 4, 106, 64, 18));
  c.push_back(PushButton(u"停止", 1010, 70, 106, 64, 18));
  // Close spans 36 to 101, with its middle near 69, half of the 138-wide dialog.
  c.push_back(PushButton(u"关闭", IDCANCEL, 36, 129, 65, 20));
  return t;
}

DlgTemplate NtripStreamTemplate() {
  DlgTemplate t{IDD_DATALINK_NTRIP_STREAM, u"Ntrip", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  // Because of LVS_SHOWSELALWAYS, the chosen stream stays highlighted while focus is on the paging
  // buttons below.
  c.push_back(Control(u"", 1025, DlgClass::ListView, kReportList, 2, 2, 134, 102));
  c.push_back(PushButton(u"上一个", 1024, 4, 107, 64, 18));
  c.push_back(PushButton(u"下一个", 1127, 70, 107, 64, 18));
  c.push_back(DefPushButton(u"选择", IDOK, 4, 129, 64, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 70, 129, 64, 20));
  return t;
}

// The serial and UDP sources: one layout, their own settings caption.
DlgTemplate SourceTemplate(UINT id, const char16_t* settings) {
  DlgTemplate t{id, u"差分源", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  // Apart from the settings caption, the ids 1011, 1019, 1015, 1006, 1010 and IDCANCEL and their
  // places match the NTRIP screen. Status here is a 24-tall static, 1003, rather than a list box.
  c.push_back(PushButton(settings, 1011, 4, 4, 130, 18));
  c.push_back(LText(u"接收:", IDC_STATIC, 4, 30, 30, 10));
  c.push_back(LText(u"", 1019, 36, 30, 98, 10));
  c.push_back(Control(u"", 1015, DlgClass::Progress, WS_BORDER, 4, 44, 130, 8));
  c.push_back(LText(u"状态:", IDC_STATIC, 4, 60, 30, 10));
  c.push_back(LText(u"", 1003, 36, 60, 98, 24));
  c.push_back(PushButton(u"开始", 1006, 4, 106, 64, 18));
  c.push_back(PushButton(u"停止", 1010, 70, 106, 64, 18));
  c.push_back(PushButton(u"关闭", IDCANCEL, 36, 129, 65, 20));
  return t;
}

DlgTemplate SerialSettingTemplate() {
  DlgTemplate t{IDD_DATALINK_SERIAL_SETTING, u"通讯", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"通讯", IDC_STATIC, 2, 2, 134, 70));
  // Both buttons have no caption in the template.
  c.push_back(PushButton(u"", 1019, 8, 14, 122, 24));
  c.push_back(PushButton(u"", 1062, 8, 42, 122, 24));
  c.push_back(DefPushButton(u"确定", IDOK, 4, 129, 64, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 70, 129, 64, 20));
  return t;
}

DlgTemplate UDPSettingTemplate() {
  DlgTemplate t{IDD_DATALINK_UDP_SETTING, u"UDP设置", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"UDP设置", IDC_STATIC, 2, 2, 134, 80));
  c.push_back(LText(u"IP:", IDC_STATIC, 6, 16, 40, 10));
  c.push_back(ComboBox(1040, 48, 14, 84, 80, kHistoryCombo));
  c.push_back(LText(u"远程端口:", IDC_STATIC, 6, 38, 40, 10));
  c.push_back(ComboBox(1088, 48, 36, 84, 80, kHistoryCombo));
  // The local-port label and combo are built, marked hidden and only then pushed. They stay in the
  // template at y 58 to 60, one 22-unit step below the remote port, so showing them needs no new
  // layout.
  DlgItem localLabel = LText(u"本地端口:", IDC_STATIC, 6, 60, 40, 10);
  localLabel.hidden = true;
  c.push_back(localLabel);
  DlgItem local = ComboBox(1039, 48, 58, 84, 80, kHistoryCombo);
  local.hidden = true;
  c.push_back(local);
  c.push_back(DefPushButton(u"确定", IDOK, 4, 129, 64, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 70, 129, 64, 20));
  return t;
}

DlgTemplate UDPCorsTemplate() {
  DlgTemplate t{IDD_DATALINK_UDPCORS, u"网络转换", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  // Rows step 16 from y 4 to 84, with each label 2 lower than its box and every box ending at x
  // 134.
  c.push_back(LText(u"IP:", IDC_STATIC, 4, 6, 36, 10));
  c.push_back(ComboBox(1040, 42, 4, 78, 80, kHistoryCombo));
  c.push_back(BitmapStatic(IDB_HISTORY_DELETE, 1169, 122, 5, 12, 12, SS_NOTIFY));
  c.push_back(LText(u"远程端口:", IDC_STATIC, 4, 22, 36, 10));
  c.push_back(ComboBox(1088, 42, 20, 78, 80, kHistoryCombo));
  c.push_back(BitmapStatic(IDB_HISTORY_DELETE, 1170, 122, 21, 12, 12, SS_NOTIFY));
  c.push_back(LText(u"用户名:", IDC_STATIC, 4, 38, 36, 10));
  c.push_back(EditText(1019, 42, 36, 92, 13));
  c.push_back(LText(u"密码:", IDC_STATIC, 4, 54, 36, 10));
  c.push_back(EditText(1074, 42, 52, 92, 13, ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP));
  c.push_back(LText(u"状态:", IDC_STATIC, 4, 70, 36, 10));
  // The status box is read-only and has no WS_TABSTOP, so tabbing skips it.
  c.push_back(EditText(1020, 42, 68, 92, 13, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER));
  c.push_back(LText(u"参数列表:", IDC_STATIC, 4, 86, 36, 10));
  // Unlike the history combos, the parameter list is given no style here, so it takes the ComboBox
  // default.
  c.push_back(ComboBox(1168, 42, 84, 92, 80));
  c.push_back(PushButton(u"获取参数", 1013, 4, 104, 64, 20));
  c.push_back(PushButton(u"启用参数", 1014, 70, 104, 64, 20));
  // As the default push button, library refresh is the button that Enter triggers. The parameters
  // are fetched and applied by the two buttons above it.
  c.push_back(DefPushButton(u"坐标库刷新", IDOK, 4, 129, 64, 20));
  c.push_back(PushButton(u"退出", IDCANCEL, 70, 129, 64, 20));
  return t;
}

DlgTemplate GGACallbackTemplate() {
  DlgTemplate t{IDD_DATALINK_GGA_CALLBACK, u"Dialog", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  // The three history rows step 20 (y 14, 34, 54), each with a delete picture, 1169 to 1171,
  // beside it.
  c.push_back(GroupBox(u"设置", IDC_STATIC, 2, 2, 134, 120));
  c.push_back(LText(u"IP:", IDC_STATIC, 6, 16, 26, 10));
  c.push_back(ComboBox(1086, 34, 14, 84, 80, kHistoryCombo));
  c.push_back(BitmapStatic(IDB_HISTORY_DELETE, 1169, 120, 15, 12, 12, SS_NOTIFY));
  c.push_back(LText(u"端口:", IDC_STATIC, 6, 36, 26, 10));
  c.push_back(ComboBox(1087, 34, 34, 84, 80, kHistoryCombo));
  c.push_back(BitmapStatic(IDB_HISTORY_DELETE, 1170, 120, 35, 12, 12, SS_NOTIFY));
  c.push_back(LText(u"间隔:", IDC_STATIC, 6, 56, 26, 10));
  c.push_back(ComboBox(1011, 34, 54, 84, 80, kHistoryCombo));
  c.push_back(BitmapStatic(IDB_HISTORY_DELETE, 1171, 120, 55, 12, 12, SS_NOTIFY));
  c.push_back(CheckBox(u"自动连接", 1172, 6, 74, 60, 12));
  c.push_back(CheckBox(u"GGA回传", 1042, 70, 74, 60, 12));
  // This box is 90 wide, against 60 for the pair above, to fit its longer caption on a row of its
  // own.
  c.push_back(CheckBox(u"存储数据回传", 1065, 6, 92, 90, 12));
  c.push_back(DefPushButton(u"确定", IDOK, 4, 129, 64, 20));
  c.push_back(PushButton(u"退出", IDCANCEL, 70, 129, 64, 20));
  return t;
}

}  // namespace

void RegisterDataLinkDialogs() {
  static const bool done = [] {
    // The serial and UDP screens come from one builder with different ids and settings captions.
    RegisterDialogTemplates({NtripSettingTemplate(), NtripTemplate(), NtripStreamTemplate(),
                             SourceTemplate(IDD_DATALINK_SERIAL, u"串口连接设置"), SerialSettingTemplate(),
                             SourceTemplate(IDD_DATALINK_UDP, u"UDP连接设置"), UDPSettingTemplate(), UDPCorsTemplate(),
                             GGACallbackTemplate()});
    return true;
  }();
  (void)done;
}

// This const object at namespace scope is built during static initialisation and hands the
// register function to the platform's resource tables. Being const, it has internal linkage, so
// the equally named tables in other files do not clash.
const platform::ResourceTable kDataLinkDialogsTables(RegisterDataLinkDialogs);
