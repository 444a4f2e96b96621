/*
 * Runs the working-mode screen: it shows the connection button and, while the receiver port is
 * open, the static, base, rover and configuration-set buttons, and marks the stored mode. Each
 * set-up button opens its editor, seeded with the stored working mode and antenna data. On IDOK
 * the result is either sent with SendWorkingMode, together with the previous mode, for receiver
 * type 0, or only stored for other types, and then the screen closes. The connection dialog writes
 * the GPS parameters back and, for most receiver types, switches the data link to kControllerLink.
 * The set-up handlers do nothing unless m_Context has both its config and manage pointers.
 */
#include "receiver/DeviceModeDlg.h"

#include "design/DesignDialogHelpers.h"
#include "receiver/AntennaHeights.h"
#include "receiver/ConfigurationSets.h"
#include "receiver/DeviceModeBaseDlg.h"
#include "receiver/DeviceModeRoverDlg.h"
#include "receiver/DeviceModeSetDlg.h"
#include "receiver/DeviceModeStaticDlg.h"
#include "receiver/GPSConfig.h"
#include "receiver/GPSSetting_CommunicateDlg.h"
#include "receiver/WorkingModeSend.h"
#include "res/WorkingModeDialogs.h"
#include "satwire/GPSManage.h"
#include "shell/FrameServices.h"

namespace {
// Mode values as kept in Config_WorkingMode::Mode. MarkMode treats every value other than kStatic
// and kBase as rover.
constexpr int kStatic = 0;
constexpr int kBase = 1;
constexpr int kRover = 2;
// kIconStoredMode marks the button of the stored mode and kIconMode marks the others.
constexpr int kIconMode = 168;
constexpr int kIconStoredMode = 169;
// Receivers whose corrections the controller fetches itself after a new
// connection: every other make but the position-only type 12.
constexpr int kPositionOnly = 12;
// Data link type written into the working mode after a confirmed connection, for every type but 0
// and kPositionOnly.
constexpr int kControllerLink = 4;
}  // namespace

BEGIN_MESSAGE_MAP(CDeviceModeDlg, CDialog)
ON_BN_CLICKED(1074, OnCommunicate)
ON_BN_CLICKED(1000, OnStatic)
ON_BN_CLICKED(1073, OnBase)
ON_BN_CLICKED(1002, OnRover)
ON_BN_CLICKED(1013, OnConfigSets)
ON_COMMAND(ID_CONFIGSET_LOCAL, OnLocalSets)
ON_COMMAND(ID_CONFIGSET_SHARE, OnShareSet)
ON_COMMAND(ID_CONFIGSET_APPLY_SHARED, OnApplySharedSet)
END_MESSAGE_MAP()

CDeviceModeDlg::CDeviceModeDlg(CWnd* parent)
    : CDialog(IDD_DEVICE_MODE, parent),
      m_Receiver(FrameReceiverContext()),
      m_Context(FrameReceiverLinkContext()),
      m_ShareContext(FrameShareContext()) {
  RegisterWorkingModeDialogs();
}

void CDeviceModeDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1074, m_btnCommunicate);
  DDX_Control(dx, 1000, m_btnStatic);
  DDX_Control(dx, 1073, m_btnBase);
  DDX_Control(dx, 1002, m_btnRover);
  DDX_Control(dx, IDOK, m_btnClose);
}

// FALSE when no manager is attached, so a missing manager also hides the set-up buttons.
BOOL CDeviceModeDlg::IsOpen() const { return m_Context.manage && m_Context.manage->IsOpen(); }

int CDeviceModeDlg::InstrumentType() const {
  // 0 when no configuration store is attached.
  return m_Context.config ? m_Context.config->GetGPSParameter().InstrumentType : 0;
}

AntennaData CDeviceModeDlg::AntennaModel() const { return ReceiverAntennaModel(m_Context.manage); }

BOOL CDeviceModeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  const int cx = g_ScreenMetrics[5], cy = g_ScreenMetrics[6];
  m_btnClose.SetIcon(209, cx, cy);
  // Shows the port state as it is when the screen opens; OnCommunicate refreshes this icon after a
  // confirmed connection.
  m_btnCommunicate.SetIcon(IsOpen() ? 215 : 214, cx, cy);
  ShowSetupButtons();
  // Without a stored configuration the rover button is marked.
  MarkMode(m_Context.config ? m_Context.config->GetWorkingMode().Mode : kRover);
  return TRUE;
}

// Without an open port nothing can be sent: only the connection and close.
void CDeviceModeDlg::ShowSetupButtons() {
  const int show = IsOpen() ? SW_SHOW : SW_HIDE;
  for (int id : {1073, 1002, 1000, 1013}) GetDlgItem(id)->ShowWindow(show);
}

void CDeviceModeDlg::MarkMode(int mode) {
  const int cx = g_ScreenMetrics[5], cy = g_ScreenMetrics[6];
  m_btnStatic.SetIcon(mode == kStatic ? kIconStoredMode : kIconMode, cx, cy);
  m_btnBase.SetIcon(mode == kBase ? kIconStoredMode : kIconMode, cx, cy);
  // Any mode outside 0 and 1, for example 5, marks rover, which matches the rover default in
  // OnInitDialog.
  m_btnRover.SetIcon(mode != kStatic && mode != kBase ? kIconStoredMode : kIconMode, cx, cy);
}

void CDeviceModeDlg::OnCommunicate() {
  // Without a configuration store there are no GPS parameters to seed the dialog with.
  if (!m_Context.config) return;
  CGPSSetting_CommunicateDlg dlg(m_Receiver, this);
  dlg.m_GPSParameter = m_Context.config->GetGPSParameter();
  if (dlg.DoModal() == IDOK) {
    // Stored first so that InstrumentType below reads the newly chosen receiver type.
    m_Context.config->SetGPSParameter(dlg.m_GPSParameter);
    m_btnCommunicate.SetIcon(IsOpen() ? 215 : 214, g_ScreenMetrics[5], g_ScreenMetrics[6]);
    const int type = InstrumentType();
    // Type 0 and the position-only type 12 keep their data link. For example, type 3 gets its link
    // type set to kControllerLink, which is sent to the receiver when a manager exists and is
    // always stored.
    if (type != 0 && type != kPositionOnly) {
      Config_WorkingMode mode = m_Context.config->GetWorkingMode();
      mode.DataLink.Type = kControllerLink;
      if (m_Context.manage) m_Context.manage->SetWorkingMode(mode);
      m_Context.config->SetWorkingMode(mode);
    }
    ShowSetupButtons();
    // A confirmed connection closes the screen; a cancelled one leaves it open with the set-up
    // buttons shown or hidden for the current port state.
    EndDialog(IDOK);
    return;
  }
  ShowSetupButtons();
}

void CDeviceModeDlg::OnStatic() {
  if (!m_Context.config || !m_Context.manage) return;
  // The stored mode before editing, passed to SendWorkingMode alongside the edited one.
  const Config_WorkingMode w0 = m_Context.config->GetWorkingMode();
  CDeviceModeStaticDlg dlg(m_Context, this);
  dlg.m_ShareContext = m_ShareContext;
  dlg.m_WorkingMode = w0;
  dlg.m_AntennaModel = AntennaModel();
  if (dlg.DoModal() != IDOK) return;
  Config_WorkingMode w = dlg.m_WorkingMode;
  // Overwrites whatever mode the editor left, so the record sent always says static.
  w.Mode = kStatic;
  // Other makes keep no static set-up.
  if (InstrumentType() == 0 &&
      SendWorkingMode(*m_Context.manage, *m_Context.config, w, WorkingModeKind::Static, {&w0, TRUE}, this))
    MarkMode(kStatic);
  // The screen closes after every confirmed edit, whether it was sent or not.
  EndDialog(IDOK);
}

void CDeviceModeDlg::OnBase() {
  if (!m_Context.config || !m_Context.manage) return;
  const Config_WorkingMode w0 = m_Context.config->GetWorkingMode();
  CDeviceModeBaseDlg dlg(m_Context, this);
  dlg.m_ShareContext = m_ShareContext;
  dlg.m_WorkingMode = w0;
  dlg.m_AntennaModel = AntennaModel();
  dlg.m_BaseAntenna = m_Context.config->GetBaseAntenna();
  if (dlg.DoModal() != IDOK) return;
  Config_WorkingMode w = dlg.m_WorkingMode;
  w.Mode = kBase;
  // Stored before the mode is sent, and kept even when sending fails.
  m_Context.config->SetBaseAntenna(dlg.m_BaseAntenna);
  // Other receiver types only store the edited mode. Type 0 receivers have it sent, and the base
  // button is marked only when sending succeeds.
  if (InstrumentType() != 0)
    m_Context.config->SetWorkingMode(w);
  else if (SendWorkingMode(*m_Context.manage, *m_Context.config, w, WorkingModeKind::Base, {&w0, TRUE}, this))
    MarkMode(kBase);
  EndDialog(IDOK);
}

void CDeviceModeDlg::OnRover() {
  if (!m_Context.config || !m_Context.manage) return;
  const Config_WorkingMode w0 = m_Context.config->GetWorkingMode();
  CDeviceModeRoverDlg dlg(m_Context, this);
  dlg.m_ShareContext = m_ShareContext;
  dlg.m_WorkingMode = w0;
  dlg.m_AntennaModel = AntennaModel();
  dlg.m_RoverAntenna = m_Context.config->GetAntenna();
  if (dlg.DoModal() != IDOK) return;
  // Stored before the mode is handled, and kept even when sending fails.
  m_Context.config->SetAntenna(dlg.m_RoverAntenna);
  Config_WorkingMode w = dlg.m_WorkingMode;
  w.Mode = kRover;
  // Other receiver types only store the edited mode. Type 0 receivers have it sent, and the rover
  // button is marked only on success.
  if (InstrumentType() != 0)
    m_Context.config->SetWorkingMode(w);
  else if (SendWorkingMode(*m_Context.manage, *m_Context.config, w, WorkingModeKind::Rover, {&w0, TRUE}, this))
    MarkMode(kRover);
  EndDialog(IDOK);
}

void CDeviceModeDlg::OnConfigSets() {
  // Pops the configuration-set menu up at button 1013. Its commands reach OnLocalSets, OnShareSet
  // and OnApplySharedSet through the message map.
  design::PopupAtButton(this, IDR_MENU_CONFIG_SET, 0, *GetDlgItem(1013));
}

void CDeviceModeDlg::OnLocalSets() {
  CDeviceModeSetDlg dlg(m_ShareContext, this);
  // Confirming the local sets dialog also closes this screen.
  if (dlg.DoModal() == IDOK) EndDialog(IDOK);
}

void CDeviceModeDlg::OnShareSet() { ShareConfigurationSet(m_ShareContext, this); }

void CDeviceModeDlg::OnApplySharedSet() { ApplySharedConfigurationSet(m_ShareContext, this); }
