// The sharing dialogs: file download (30387) and upload (30388) with the
// file-service account (30389), the data share dialog (30390), and the
// configuration sets: list (30335), name (30336) and detail (30337).
#include "res/ShareDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// A report view with one selected row at a time, whose selection stays visible when focus leaves.
// Three list views here use it.
constexpr DWORD kReportList = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

DlgTemplate DownloadTemplate() {
  DlgTemplate t{IDD_NETFILE_DOWNLOAD, u"文件下载", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(PushButton(u"服务器设置", 1011, 4, 4, 130, 18));
  c.push_back(LText(u"文件名:", IDC_STATIC, 4, 28, 30, 10));
  // The file-name box 1023 sits right of its label. The upload dialog reuses this id, as it does
  // 1011, 1015 and 1071, so both dialogs carry the same control ids.
  c.push_back(ComboBox(1023, 36, 26, 98, 80));
  c.push_back(PushButton(u"获取列表", 1006, 4, 44, 64, 18));
  c.push_back(PushButton(u"下载", 1210, 70, 44, 64, 18));
  c.push_back(LText(u"进度:", IDC_STATIC, 4, 68, 30, 10));
  // Progress bar 1015 runs from x 36 to 134, lined up with the combo box above.
  c.push_back(Control(u"", 1015, DlgClass::Progress, WS_BORDER, 36, 67, 98, 10));
  c.push_back(LText(u"状态:", IDC_STATIC, 4, 82, 30, 10));
  c.push_back(ListBox(1071, 4, 92, 130, 34));
  c.push_back(PushButton(u"关闭", IDCANCEL, 36, 129, 65, 20));
  return t;
}

// Same size and style as the download dialog, with upload button 1209 in place of the file-name
// row. The progress and status rows move up by 16, and the status list grows from 34 to 50 high so
// it still ends at y 126.
DlgTemplate UploadTemplate() {
  DlgTemplate t{IDD_NETFILE_UPLOAD, u"文件下载", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(PushButton(u"服务器设置", 1011, 4, 4, 130, 18));
  c.push_back(PushButton(u"文件上传", 1209, 4, 26, 130, 18));
  // Holds the stored names only for the same-name question; never shown.
  DlgItem stored = ComboBox(1023, 4, 26, 130, 80);
  // Hidden, so it does not cover the upload button that shares its place at (4, 26).
  stored.hidden = true;
  c.push_back(stored);
  c.push_back(LText(u"进度:", IDC_STATIC, 4, 52, 30, 10));
  c.push_back(Control(u"", 1015, DlgClass::Progress, WS_BORDER, 36, 51, 98, 10));
  c.push_back(LText(u"状态:", IDC_STATIC, 4, 66, 30, 10));
  c.push_back(ListBox(1071, 4, 76, 130, 50));
  c.push_back(PushButton(u"关闭", IDCANCEL, 36, 129, 65, 20));
  return t;
}

DlgTemplate NtripSetTemplate() {
  DlgTemplate t{IDD_NETFILE_NTRIPSET, u"服务器设置", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"IP:", IDC_STATIC, 4, 10, 40, 10));
  c.push_back(EditText(1019, 46, 8, 88, 14));
  c.push_back(LText(u"端口:", IDC_STATIC, 4, 30, 40, 10));
  c.push_back(EditText(1074, 46, 28, 88, 14));
  c.push_back(LText(u"登录用户:", IDC_STATIC, 4, 50, 40, 10));
  c.push_back(EditText(1026, 46, 48, 88, 14));
  c.push_back(LText(u"登录密码:", IDC_STATIC, 4, 70, 40, 10));
  // ES_PASSWORD masks what is typed into the password box. The style list also names scrolling,
  // border and tab stop.
  c.push_back(EditText(1027, 46, 68, 88, 14, ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP));
  c.push_back(DefPushButton(u"确定", IDOK, 4, 129, 64, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 70, 129, 64, 20));
  return t;
}

DlgTemplate DataShareTemplate() {
  DlgTemplate t{IDD_NET_DATASHARE, u"数据共享", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  // The parameter boxes (kind 3) and the point list (kind 5) share the
  // upper part; the kind shows one group.
  c.push_back(CheckBox(u"所有参数", 1042, 6, 6, 60, 12));
  // Six parameter boxes in two columns, x 6 and 72, on rows 22, 38 and 54, below the 所有参数 box.
  c.push_back(CheckBox(u"投影", 1065, 6, 22, 60, 12));
  c.push_back(CheckBox(u"四参", 1172, 72, 22, 60, 12));
  c.push_back(CheckBox(u"高程拟合", 1079, 6, 38, 60, 12));
  c.push_back(CheckBox(u"七参", 1199, 72, 38, 60, 12));
  c.push_back(CheckBox(u"平移参数", 1207, 6, 54, 60, 12));
  c.push_back(CheckBox(u"垂直平差", 1208, 72, 54, 60, 12));
  // List view 1059 covers x 2 to 136 and y 2 to 90, the same area as the parameter boxes, so only
  // one group can be usable at a time.
  c.push_back(Control(u"", 1059, DlgClass::ListView, kReportList, 2, 2, 134, 88));
  // BS_PUSHLIKE draws these three check boxes as buttons. They share row 93 with the hidden kind
  // combo.
  c.push_back(CheckBox(u"全选", 1215, 2, 93, 43, 14, BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP));
  c.push_back(CheckBox(u"全不选", 1216, 47, 93, 44, 14, BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP));
  c.push_back(CheckBox(u"反选", 1217, 93, 93, 43, 14, BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP));
  // Disabled as well as hidden, so the kind can be neither seen nor changed by the user.
  DlgItem kind = ComboBox(1110, 2, 93, 60, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_DISABLED);
  kind.hidden = true;
  c.push_back(kind);
  c.push_back(LText(u"文件名:", IDC_STATIC, 4, 113, 30, 10));
  // File-name edit 1337 on row 111, above the OK and cancel row at 129.
  c.push_back(EditText(1337, 36, 111, 98, 14));
  c.push_back(DefPushButton(u"确定", IDOK, 4, 129, 64, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 70, 129, 64, 20));
  return t;
}

DlgTemplate ModeSetTemplate() {
  DlgTemplate t{IDD_DEVICE_MODESET, u"Device Setting", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"请选择配置集:", IDC_STATIC, 4, 4, 130, 10));
  // Configuration-set list 1029 below the prompt line, using the same report style as the share
  // dialog. 应用 is the default IDOK button.
  c.push_back(Control(u"", 1029, DlgClass::ListView, kReportList, 2, 16, 134, 88));
  c.push_back(PushButton(u"详细", 1002, 4, 107, 64, 18));
  c.push_back(PushButton(u"删除", 1045, 70, 107, 64, 18));
  c.push_back(DefPushButton(u"应用", IDOK, 4, 129, 64, 20));
  c.push_back(PushButton(u"关闭", IDCANCEL, 70, 129, 64, 20));
  return t;
}

DlgTemplate ModeSetNameTemplate() {
  DlgTemplate t{IDD_DEVICE_MODESET_NAME, u"Device Setting", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"请输入配置集名称:", IDC_STATIC, 4, 20, 130, 10));
  c.push_back(EditText(1006, 4, 34, 130, 14));
  c.push_back(DefPushButton(u"确定", IDOK, 4, 129, 64, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 70, 129, 64, 20));
  return t;
}

DlgTemplate ModeSetDetailTemplate() {
  DlgTemplate t{IDD_DEVICE_MODESET_DETAIL, u"Device Setting", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  // The detail list fills the dialog down to y 124. The only button is close, made default and
  // sent as IDCANCEL.
  c.push_back(Control(u"", 1051, DlgClass::ListView, kReportList, 2, 2, 134, 122));
  c.push_back(DefPushButton(u"关闭", IDCANCEL, 36, 129, 65, 20));
  return t;
}

}  // namespace

// Registered once through the function-local static, all seven templates in one call.
void RegisterShareDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({DownloadTemplate(), UploadTemplate(), NtripSetTemplate(), DataShareTemplate(),
                             ModeSetTemplate(), ModeSetNameTemplate(), ModeSetDetailTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kShareDialogsTables(RegisterShareDialogs);
