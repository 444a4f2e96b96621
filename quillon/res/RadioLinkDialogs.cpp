// The data-link page (209) and its modal form (30338), the external port
// (141), the internal radio (138) and its defaults (30370), the link status
// (30231) and the controller's NTRIP server upload (30384).
#include "res/RadioLinkDialogs.h"

#include "platform/Resource.h"
#include "res/NetworkLinkDialogs.h"

namespace {

using namespace platform;

constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Used by both status lists: single selection, with the selection kept visible.
constexpr DWORD kReportList = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

void OkCancel(std::vector<DlgItem>& c) {
  c.push_back(DefPushButton(u"确定", IDOK, 4, 129, 64, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 70, 129, 64, 20));
}

// The link list and its buttons, shared by the page and the modal form.
void LinkControls(DlgTemplate& t) {
  auto& c = t.items;
  c.push_back(LText(u"通讯模式:", IDC_STATIC, 6, 10, 40, 10));
  c.push_back(ComboBox(1041, 48, 8, 84, 80));
  // Entry order is no data link, network, internal radio, external radio.
  t.comboItems.push_back({1041, {u"无数据链", u"网络", u"内置电台", u"外置电台"}});
  c.push_back(PushButton(u"内置电台设置", 1006, 20, 32, 98, 20));
  c.push_back(PushButton(u"外接数据链设置", 1010, 20, 58, 98, 20));
  // This button has exactly the same position and size as 1010, so the two overlap.
  c.push_back(PushButton(u"内置电台设置", 1013, 20, 58, 98, 20));
}

DlgTemplate PageTemplate() {
  // WS_CHILD with WS_VISIBLE, and no frame or caption bits, makes this a child page rather than a
  // modal dialog.
  DlgTemplate t{IDD_DATALINK_PAGE, u"数据链", 138, 153, u"System", 10, WS_CHILD | WS_VISIBLE, {}};
  LinkControls(t);
  return t;
}

DlgTemplate ModalTemplate() {
  DlgTemplate t{IDD_DATALINK_MODAL, u"数据链", 138, 153, u"System", 10, kDialogStyle, {}};
  LinkControls(t);
  OkCancel(t.items);
  return t;
}

DlgTemplate ExternalTemplate() {
  DlgTemplate t{IDD_DATALINK_EXTERNAL, u"Data Link - External", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"端口设置", IDC_STATIC, 2, 2, 134, 40));
  c.push_back(LText(u"波特率:", IDC_STATIC, 8, 18, 36, 10));
  // Like the history lists, the baud rate list is editable, so a value not listed can be typed.
  c.push_back(ComboBox(1065, 46, 16, 84, 80, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP));
  OkCancel(c);
  return t;
}

DlgTemplate UhfTemplate() {
  DlgTemplate t{IDD_RADIO_UHF, u"Data Link - UHF", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"通道:", IDC_STATIC, 6, 8, 30, 10));
  c.push_back(ComboBox(1031, 38, 6, 94, 80));
  // The channels run from 1 to 8, with index 0 being channel 1.
  t.comboItems.push_back({1031, {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"}});
  c.push_back(LText(u"频率:", IDC_STATIC, 6, 26, 30, 10));
  c.push_back(EditText(1034, 38, 24, 94, 13));
  c.push_back(LText(u"协议:", IDC_STATIC, 6, 44, 30, 10));
  c.push_back(ComboBox(1030, 38, 42, 94, 80));
  t.comboItems.push_back(
      {1030, {u"SATEL", u"PCC-4FSK", u"PCC-GMSK", u"TrimTalk 450S", u"South", u"HiTarget 9600", u"HiTarget 19200"}});
  c.push_back(LText(u"功率:", IDC_STATIC, 6, 62, 30, 10));
  // The low power radio starts the group. The WS_GROUP on the note label below closes it, so only
  // the two power radios are in the group.
  c.push_back(RadioButton(u"低", 1050, 38, 62, 40, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"高", 1134, 84, 62, 40, 10));
  c.push_back(LText(u"说明: 功率调低会使电台的作用距离变近。", IDC_STATIC, 6, 80, 126, 30, WS_GROUP));
  OkCancel(c);
  return t;
}

DlgTemplate UhfDefaultTemplate() {
  DlgTemplate t{IDD_RADIO_UHF_DEFAULT, u"内置电台默认设置", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"协议:", IDC_STATIC, 6, 8, 30, 10));
  // This combo box has the same id as the radio page's protocol list, but the template gives it no
  // entries.
  c.push_back(ComboBox(1030, 38, 6, 94, 80));
  // Ids alternate between 1019 to 1022 and 1074 to 1077, so the left column gets 1019 to 1022 and
  // the right column gets 1074 to 1077.
  const int ids[8] = {1019, 1074, 1020, 1075, 1021, 1076, 1022, 1077};
  const char16_t* labels[8] = {u"1:", u"2:", u"3:", u"4:", u"5:", u"6:", u"7:", u"8:"};
  // The eight channels form a two-column grid. For example, i 5 goes to x 72, y 26 + 2 * 20 = 66,
  // with id 1076.
  for (int i = 0; i < 8; ++i) {
    const int x = i % 2 == 0 ? 6 : 72;
    const int y = 26 + (i / 2) * 20;
    c.push_back(LText(labels[i], IDC_STATIC, x, y + 2, 10, 10));
    c.push_back(EditText(ids[i], x + 12, y, 48, 13, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER));
  }
  OkCancel(c);
  return t;
}

DlgTemplate StatusTemplate() {
  DlgTemplate t{IDD_DATALINK_STATUS, u"GPS端口调试", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  // The upper list spans y 2 to 60 and the lower one y 62 to 124, leaving room for the buttons at
  // 128.
  c.push_back(Control(u"", 1051, DlgClass::ListView, kReportList, 2, 2, 134, 58));
  c.push_back(Control(u"", 1015, DlgClass::ListView, kReportList, 2, 62, 134, 62));
  c.push_back(PushButton(u"连接", 1000, 2, 128, 32, 22));
  c.push_back(PushButton(u"断开", 1052, 36, 128, 32, 22));
  c.push_back(PushButton(u"重启", 1019, 70, 128, 32, 22));
  c.push_back(PushButton(u"状态", 1053, 104, 128, 32, 22));
  return t;
}

DlgTemplate UploadTemplate() {
  DlgTemplate t{IDD_DATALINK_NTRIP_UPLOAD, u"Ntrip", 138, 153, u"System", 10, kDialogStyle, {}};
  auto& c = t.items;
  c.push_back(PushButton(u"NTRIP连接设置", 1011, 4, 4, 130, 18));
  c.push_back(LText(u"发送:", IDC_STATIC, 4, 30, 30, 10));
  // The sent-data label with id 1205 starts empty beside its caption.
  c.push_back(LText(u"", 1205, 36, 30, 98, 10));
  c.push_back(Control(u"", 1204, DlgClass::Progress, WS_BORDER, 4, 44, 130, 8));
  c.push_back(LText(u"状态:", IDC_STATIC, 4, 56, 30, 10));
  c.push_back(ListBox(1071, 4, 66, 130, 38));
  c.push_back(PushButton(u"开始", 1006, 4, 106, 64, 18));
  c.push_back(PushButton(u"停止", 1010, 70, 106, 64, 18));
  // This form has no OK button; it closes through IDCANCEL.
  c.push_back(PushButton(u"关闭", IDCANCEL, 36, 129, 65, 20));
  return t;
}

}  // namespace

// The network link templates are registered first, through their own once-guard, and then this
// family's seven templates are registered once.
void RegisterRadioLinkDialogs() {
  static const bool done = [] {
    RegisterNetworkLinkDialogs();
    RegisterDialogTemplates({PageTemplate(), ModalTemplate(), ExternalTemplate(), UhfTemplate(), UhfDefaultTemplate(),
                             StatusTemplate(), UploadTemplate()});
    return true;
  }();
  (void)done;
}

const platform::ResourceTable kRadioLinkDialogsTables(RegisterRadioLinkDialogs);
