// The RTK-file import and network refresh templates.
#include "res/RtkFileDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

// Shared by both templates: a modal frame with caption and system menu.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// CBS_DROPDOWNLIST lets the user pick only entries already in the list, with no typing. WS_VSCROLL
// scrolls a long list.
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

DlgTemplate ImportTemplate() {
  DlgTemplate t{IDD_RECORD_FILE_IMPORT, u"导入RTK文件", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // Being read-only, the user cannot type into this box, so only code can set its text. It sits
  // above the 1019 button that opens an RTK file.
  c.push_back(EditText(1034, 4, 6, 130, 13, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER));
  c.push_back(PushButton(u"打开RTK文件", 1019, 4, 24, 130, 16));
  c.push_back(LText(u"请输入新建的数据文件名:", IDC_STATIC, 4, 50, 130, 10));
  c.push_back(EditText(1082, 4, 62, 130, 13));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
  return t;
}

DlgTemplate NetExportTemplate() {
  DlgTemplate t{IDD_RECORD_FILE_NET_EXPORT, u"坐标刷新", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"请选择数据文件:", IDC_STATIC, 4, 4, 130, 10));
  // Both drop-lists use kDropList, so the data file and the coordinate type come only from entries
  // put into them.
  c.push_back(ComboBox(1093, 4, 16, 130, 100, kDropList));
  c.push_back(LText(u"要刷新的坐标类型:", IDC_STATIC, 4, 36, 130, 10));
  c.push_back(ComboBox(1110, 4, 48, 130, 60, kDropList));
  c.push_back(CheckBox(u"刷新测量点", 1042, 8, 70, 120, 12));
  c.push_back(CheckBox(u"刷新所有点", 1065, 8, 88, 120, 12));
  c.push_back(DefPushButton(u"刷新", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"关闭", IDCANCEL, 72, 128, 58, 22));
  return t;
}

}  // namespace

// The function-local static runs the lambda on the first call only, so both templates are
// registered once however often this is called.
void RegisterRtkFileDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({ImportTemplate(), NetExportTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kRtkFileDialogsTables(RegisterRtkFileDialogs);
