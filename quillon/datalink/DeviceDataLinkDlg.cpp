/*
 * Maps the combo's entries to stored data-link types and opens the settings dialog of the chosen
 * link. m_nWorkingMode decides the fifth entry's text, which dialog that entry opens and which
 * type it is stored as. Each sub-dialog edits its own part of m_DataLink directly, while the link
 * type is written only by SaveToConfig. CDeviceDataLink2Dlg reuses all of this under the modal
 * template, with icon buttons, and saves on OK.
 */
#include "datalink/DeviceDataLinkDlg.h"

#include "datalink/DeviceDataLinkExtendSourceNtripDlg.h"
#include "datalink/DeviceDataLinkExternalDlg.h"
#include "datalink/DeviceDataLinkNetworkDlg.h"
#include "datalink/DeviceDataLinkUHFDlg.h"
#include "res/RadioLinkDialogs.h"
#include "shell/FrameServices.h"

namespace {
// Entries are combo positions. Entries 0 to 3 equal their stored types; only entry 4 maps to two
// types.
[[maybe_unused]] constexpr int kEntryNone = 0;
constexpr int kEntryNetwork = 1;
constexpr int kEntryRadio = 2;
constexpr int kEntryExternal = 3;
constexpr int kEntryFourth = 4;
constexpr int kTypeController = 4;
constexpr int kTypeDual = 5;
}  // namespace

BEGIN_MESSAGE_MAP(CDeviceDataLinkDlg, CDialog)
ON_CBN_SELCHANGE(1041, OnLinkChanged)
ON_BN_CLICKED(1006, OnSettings)
ON_BN_CLICKED(1010, OnExternal)
ON_BN_CLICKED(1013, OnRadio)
END_MESSAGE_MAP()

CDeviceDataLinkDlg::CDeviceDataLinkDlg(CWnd* parent) : CDeviceDataLinkDlg(FrameReceiverLinkContext(), parent) {}

// A templateId of 0 selects the page template. The radio-link dialogs are registered before any
// sub-dialog can be created.
CDeviceDataLinkDlg::CDeviceDataLinkDlg(const ReceiverLinkContext& context, CWnd* parent, UINT templateId)
    : CDialog(templateId ? templateId : IDD_DATALINK_PAGE, parent), m_Context(context) {
  RegisterRadioLinkDialogs();
}

void CDeviceDataLinkDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1041, m_comboLink);
  DDX_CBIndex(dx, 1041, m_nLink);
}

// Only type 5 moves, to entry 4; type 4 also stays at entry 4. For example, 5 maps to 4, 4 to 4
// and 2 to 2.
int CDeviceDataLinkDlg::EntryOfType(int type) { return type == kTypeDual ? kEntryFourth : type; }

// Entry 4 gives 5 in mode 1 and 4 in any other mode. All other entries pass through unchanged, and
// the mode is ignored for them.
int CDeviceDataLinkDlg::TypeOfEntry(int entry, int workingMode) {
  if (entry == kEntryFourth) return workingMode == 1 ? kTypeDual : kTypeController;
  return entry;
}

BOOL CDeviceDataLinkDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Four entries come with the template; the fifth depends on the working mode.
  while (m_comboLink.GetCount() > 4) m_comboLink.DeleteString(4);
  m_comboLink.AddString(IsBase() ? u"双发链路" : u"蓝牙");
  // This must come before UpdateData(FALSE), which pushes m_nLink into the combo.
  m_nLink = EntryOfType(m_DataLink.Type);
  UpdateData(FALSE);
  ShowLink();
  return TRUE;
}

void CDeviceDataLinkDlg::ShowLink() {
  CWnd* settings = GetDlgItem(1006);
  // Both extra buttons are hidden first; only a base's fourth entry shows one of them again.
  GetDlgItem(1010)->ShowWindow(SW_HIDE);
  GetDlgItem(1013)->ShowWindow(SW_HIDE);
  settings->EnableWindow(TRUE);
  switch (m_nLink) {
    case kEntryNetwork: settings->SetWindowText(u"网络设置"); break;
    case kEntryRadio: settings->SetWindowText(u"内置电台设置"); break;
    case kEntryExternal: settings->SetWindowText(u"外接数据链设置"); break;
    case kEntryFourth:
      if (IsBase()) {
        settings->SetWindowText(u"网络设置");
        // Dual-link receivers of the "R43" series carry the radio inside.
        GetDlgItem(ReceiverSerial(m_Context).Left(3) == _T("R43") ? 1013 : 1010)->ShowWindow(SW_SHOW);
      } else {
        settings->SetWindowText(u"蓝牙数据链设置");
      }
      break;
    // Entry 0, and any index outside 1 to 4, disables the settings button.
    default:
      settings->SetWindowText(u"内置电台设置");
      settings->EnableWindow(FALSE);
      break;
  }
}

void CDeviceDataLinkDlg::OnLinkChanged() {
  UpdateData(TRUE);
  ShowLink();
}

void CDeviceDataLinkDlg::OnSettings() {
  UpdateData(TRUE);
  // A base's fifth entry opens the network dialog, using the same network settings as entry 1.
  if (m_nLink == kEntryNetwork || (m_nLink == kEntryFourth && IsBase())) {
    CDeviceDataLinkNetworkDlg dlg(m_Context, this);
    dlg.m_Network = m_DataLink.Network;
    dlg.m_nWorkingMode = m_nWorkingMode;
    dlg.m_bTestAllowed = m_bTestAllowed;
    // The network settings are kept only when the dialog closes with OK.
    if (dlg.DoModal() == IDOK) m_DataLink.Network = dlg.m_Network;
  } else if (m_nLink == kEntryRadio) {
    OnRadio();
  } else if (m_nLink == kEntryExternal) {
    OnExternal();
  } else if (m_nLink == kEntryFourth) {
    // The controller fetches the corrections itself: an NTRIP source, whose
    // settings come back however its dialog closes.
    m_DataLink.ExtendSource.Type = 1;
    CDeviceDataLinkExtendSourceNtripDlg dlg(this);
    dlg.m_NtripPar = m_DataLink.ExtendSource.NtripPar;
    dlg.DoModal();
    m_DataLink.ExtendSource.NtripPar = dlg.m_NtripPar;
  }
}

void CDeviceDataLinkDlg::OnExternal() {
  CDeviceDataLinkExternalDlg dlg(this);
  dlg.m_nPort = m_DataLink.External.Port;
  dlg.m_nBaud = m_DataLink.External.Baud;
  if (dlg.DoModal() != IDOK) return;
  m_DataLink.External.Port = dlg.m_nPort;
  m_DataLink.External.Baud = dlg.m_nBaud;
}

void CDeviceDataLinkDlg::OnRadio() {
  CDeviceDataLinkUHFDlg dlg(m_Context, this);
  dlg.m_UHF = m_DataLink.UHF;
  dlg.m_nWorkingMode = m_nWorkingMode;
  if (dlg.DoModal() == IDOK) m_DataLink.UHF = dlg.m_UHF;
}

BOOL CDeviceDataLinkDlg::SaveToConfig() {
  UpdateData(TRUE);
  // The type is written only here, while sub-dialog edits are already in m_DataLink. Closing
  // without this call keeps those edits but leaves the loaded type.
  m_DataLink.Type = TypeOfEntry(m_nLink, m_nWorkingMode);
  return TRUE;
}

CDeviceDataLink2Dlg::CDeviceDataLink2Dlg(CWnd* parent) : CDeviceDataLink2Dlg(FrameReceiverLinkContext(), parent) {}

CDeviceDataLink2Dlg::CDeviceDataLink2Dlg(const ReceiverLinkContext& context, CWnd* parent)
    : CDeviceDataLinkDlg(context, parent, IDD_DATALINK_MODAL) {}

void CDeviceDataLink2Dlg::DoDataExchange(CDataExchange* dx) {
  CDeviceDataLinkDlg::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CDeviceDataLink2Dlg::OnInitDialog() {
  CDeviceDataLinkDlg::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  return TRUE;
}

// CDialog::OnOK is not called; the controls are read only through SaveToConfig's UpdateData.
void CDeviceDataLink2Dlg::OnOK() {
  SaveToConfig();
  EndDialog(IDOK);
}
