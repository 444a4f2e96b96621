// The record list (30180), the record detail view (30181) and the record
// edit dialog (30182); the power-line settings (30273) and J-stake library (30362).
#include "res/RecordShowDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kDropDown = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kReport = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP;

DlgTemplate List() {
  DlgTemplate t{IDD_RECORD_SHOW, u"记录查看", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(Control(u"", 1089, DlgClass::ListView, kReport, 2, 2, 134, 125));
  c.push_back(PushButton(u"详细", 1002, 2, 131, 29, 20));
  c.push_back(PushButton(u"编辑", 1031, 33, 131, 29, 20));
  c.push_back(PushButton(u"删除", 1045, 64, 131, 29, 20));
  c.push_back(PushButton(u"关闭", IDCANCEL, 95, 131, 41, 20));
  return t;
}

// The power-line record views share the list's layout.
DlgTemplate Electric(UINT id, const char16_t* caption) {
  DlgTemplate t{id, caption, 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(Control(u"", 1089, DlgClass::ListView, kReport, 2, 2, 134, 125));
  c.push_back(PushButton(u"详细", 1002, 4, 131, 63, 20));
  c.push_back(PushButton(u"关闭", IDCANCEL, 71, 131, 63, 20));
  return t;
}

DlgTemplate Detail() {
  DlgTemplate t{IDD_RECORD_SHOW_DETAIL, u"记录查看", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(Control(u"", 1091, DlgClass::ListView, kReport, 2, 2, 134, 125));
  c.push_back(PushButton(u"关闭", IDCANCEL, 36, 131, 66, 20));
  return t;
}

DlgTemplate Edit() {
  DlgTemplate t{IDD_RECORD_SHOW_EDIT, u"记录编辑", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"点名:", IDC_STATIC, 6, 12, 28, 10));
  c.push_back(EditText(1006, 36, 10, 96, 14));
  c.push_back(LText(u"编码:", IDC_STATIC, 6, 32, 28, 10));
  c.push_back(ComboBox(1064, 36, 30, 96, 80, kDropDown));
  c.push_back(PushButton(u"天线高:?", 1000, 6, 52, 126, 20));
  c.push_back(PushButton(u"详细信息", 1002, 6, 76, 126, 20));
  c.push_back(DefPushButton(u"确定", IDOK, 4, 131, 63, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 71, 131, 63, 20));
  return t;
}

DlgTemplate JPointLib() {
  DlgTemplate t{IDD_WORK_ELECTRIC_J_POINT_LIB, u"电力线J桩库", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(Control(u"", 1059, DlgClass::ListView, kReport, 2, 2, 134, 125));
  c.push_back(PushButton(u"计算", 1058, 4, 131, 63, 20));
  c.push_back(PushButton(u"关闭", IDCANCEL, 71, 131, 63, 20));
  return t;
}

DlgTemplate ElectricSet() {
  DlgTemplate t{IDD_WORK_ELECTRIC_SURVEY_SET, u"电力勘测设置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"数据存储格式", IDC_STATIC, 4, 4, 130, 40));
  c.push_back(RadioButton(u"道亨", 1032, 14, 18, 50, 14, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"思维", 1033, 74, 18, 50, 14, BS_AUTORADIOBUTTON));
  c.push_back(PushButton(u"放样选项", 1002, 4, 52, 130, 20));
  c.push_back(DefPushButton(u"确定", IDOK, 4, 131, 63, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 71, 131, 63, 20));
  return t;
}

DlgTemplate SaveSW() {
  DlgTemplate t{IDD_RECORD_ELECTRIC_SAVE_SW, u"思维点存储", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"点    名:", IDC_STATIC, 4, 6, 36, 10));
  c.push_back(EditText(1016, 42, 4, 92, 13));
  c.push_back(LText(u"地    物", IDC_STATIC, 4, 22, 36, 10));
  c.push_back(ComboBox(1015, 42, 20, 92, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
  c.push_back(LText(u"地    质", IDC_STATIC, 4, 38, 36, 10));
  c.push_back(ComboBox(1017, 42, 36, 92, 70, kDropDown));
  c.push_back(LText(u"宽    度:", IDC_STATIC, 4, 54, 36, 10));
  c.push_back(EditText(1034, 42, 52, 92, 13));
  c.push_back(LText(u"高    度:", 1159, 4, 70, 36, 10));
  c.push_back(EditText(1035, 42, 68, 92, 13));
  c.push_back(LText(u"角    度:", IDC_STATIC, 4, 86, 36, 10));
  c.push_back(EditText(1036, 42, 84, 92, 13));
  c.push_back(LText(u"备    注:", IDC_STATIC, 4, 102, 36, 10));
  c.push_back(EditText(1156, 42, 100, 92, 13));
  c.push_back(LText(u"编    码:", IDC_STATIC, 4, 118, 36, 10));
  c.push_back(EditText(1157, 42, 116, 92, 13, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER));
  c.push_back(DefPushButton(u"确定", IDOK, 4, 133, 63, 18));
  c.push_back(PushButton(u"取消", IDCANCEL, 71, 133, 63, 18));
  t.comboItems = {
      {1015, {u"龙门架", u"直线桩", u"加桩", u"方向桩", u"风偏点", u"地形点", u"转角", u"10KV", u"35KV", u"110KV",
              u"220KV", u"500KV", u"通讯线", u"光缆", u"低压线", u"树林", u"公路", u"大车路", u"小路", u"小河",
              u"渠", u"干沟", u"田埂", u"独立坟", u"铁路", u"经济林", u"池塘", u"河流", u"大河", u"群坟", u"房屋",
              u"高速公路"}},
      {1017, {u"粉土", u"粘土", u"沙土", u"松土", u"岩石", u"土加石"}}};
  return t;
}

}  // namespace

void RegisterRecordShowDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({List(), Detail(), Edit(), ElectricSet(), JPointLib(),
                             Electric(IDD_RECORD_SHOW_DH, u"记录查看道亨数据"),
                             Electric(IDD_RECORD_SHOW_SW, u"记录查看思维数据"), SaveSW()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kRecordShowDialogsTables(RegisterRecordShowDialogs);
