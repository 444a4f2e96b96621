/*
 * Sets the controller's own board up as a rover or a base. Both handlers copy the stored working
 * mode into the shared editor dialog. On OK they store the edited antenna, set Mode (2 for rover,
 * 1 for base), send commands and store the mode. The base path also runs a progress dialog that
 * receives the manager's progress messages: Cmd_Start begins the run and Cmd_Stop cancels it.
 * Satellite switches are sent only when the edited systems differ from the stored snapshot, and
 * every pause goes through m_Sleep.
 */
#include "receiver/HandDeviceModeDlg.h"

#include <chrono>
#include <thread>

#include "common/ProgressDlg.h"
#include "receiver/AntennaHeights.h"
#include "receiver/DeviceModeHandBaseDlg.h"
#include "receiver/GPSConfig.h"
#include "res/WorkingModeDialogs.h"
#include "satwire/GPSCommand_Hemisphere.h"
#include "satwire/GPSManage.h"
#include "shell/DialogPorts.h"
#include "shell/FrameServices.h"

namespace {
constexpr int kNmeaOnlyBoard = 33;
constexpr int kSbas = 7;

// Only these four flags decide whether the satellite switches are sent again.
bool SameSystems(const Config_SatelliteSystem& a, const Config_SatelliteSystem& b) {
  return a.UseGPS == b.UseGPS && a.UseGlonass == b.UseGlonass && a.UseSBAS == b.UseSBAS && a.UseBeiDou == b.UseBeiDou;
}
}  // namespace

BEGIN_MESSAGE_MAP(CHandDeviceModeDlg, CDialog)
ON_BN_CLICKED(1203, OnRoverSetting)
ON_BN_CLICKED(1202, OnBaseSetting)
END_MESSAGE_MAP()

CHandDeviceModeDlg::CHandDeviceModeDlg(CWnd* parent)
    : CDialog(IDD_HAND_DEVICE_MODE, parent),
      m_Context(FrameReceiverLinkContext()),
      m_Sleep([](DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }),
      m_RunNtripUpload([](NtripParameter& caster, CWnd*) { RunDatalinkExtendsourceNtripHandDlg(caster); }) {
  RegisterWorkingModeDialogs();
}

void CHandDeviceModeDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnApply);
}

BOOL CHandDeviceModeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnApply.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // A kNmeaOnlyBoard receiver cannot be set up as a base, so its base button is disabled.
  if (m_Context.config && m_Context.config->GetGPSParameter().InstrumentType == kNmeaOnlyBoard)
    GetDlgItem(1202)->EnableWindow(FALSE);
  return TRUE;
}

CGPSCommand* CHandDeviceModeDlg::Command() const {
  return m_Context.manage ? m_Context.manage->GetGPSCommand() : nullptr;
}

void CHandDeviceModeDlg::SendText(const CString& text, DWORD pauseMs) {
  // Without a command set the text is dropped, but the pause still runs.
  if (CGPSCommand* command = Command()) command->Send(text);
  if (pauseMs && m_Sleep) m_Sleep(pauseMs);
}

void CHandDeviceModeDlg::SendSatelliteSystems(Config_WorkingMode& w) {
  const Config_SatelliteSystem& s = w.SatelliteSystem;
  CString line;
  // A system in use is sent with OFF set to NO, and an unused one with YES.
  line.Format(_T("$JMODE,GPSOFF,%s"), s.UseGPS ? u"NO" : u"YES");
  SendText(line, 100);
  line.Format(_T("$JMODE,GLOOFF,%s"), s.UseGlonass ? u"NO" : u"YES");
  SendText(line, 100);
  line.Format(_T("$JMODE,BDSOFF,%s"), s.UseBeiDou ? u"NO" : u"YES");
  SendText(line, 100);
  const char16_t* word = s.UseSBAS ? u"INCLUDE" : u"EXCLUDE";
  // Using SBAS also changes the mode's differential type to kSbas, which is why the mode is passed
  // by reference. OnRoverSetting then sends that type to SetDifferentialMode and stores it.
  if (s.UseSBAS) w.Option.DifferentialType = kSbas;
  line.Format(_T("$JDIFF,%s,SBAS"), word);
  SendText(line, 100);
  line.Format(_T("$JDIFF,%s,EDIF"), word);
  SendText(line, 100);
}

void CHandDeviceModeDlg::OnRoverSetting() {
  if (!m_Context.config) return;
  CGPSConfig& config = *m_Context.config;
  // This snapshot is compared with the edited systems to decide whether the switches need sending.
  const Config_WorkingMode w0 = config.GetWorkingMode();
  CDeviceModeHandBaseDlg dlg(m_Context, this);
  dlg.m_nForm = CDeviceModeHandBaseDlg::kRoverForm;
  dlg.m_WorkingMode = w0;
  dlg.m_AntennaModel = ReceiverAntennaModel(m_Context.manage);
  dlg.m_BaseAntenna = config.GetBaseAntenna();
  dlg.m_RoverAntenna = config.GetAntenna();
  // Cancelling leaves the stored antenna and mode untouched.
  if (dlg.DoModal() != IDOK) return;
  Config_WorkingMode w = dlg.m_WorkingMode;
  config.SetAntenna(dlg.m_RoverAntenna);
  w.Mode = 2;
  // Without a command set the edited mode is still stored, but nothing is sent.
  if (CGPSCommand* command = Command()) {
    if (!SameSystems(w.SatelliteSystem, w0.SatelliteSystem)) SendSatelliteSystems(w);
    // The 500 ms pause after leaving base mode comes before the cutoff and differential settings.
    SendText(_T("$JMODE,BASE,NO"), 500);
    command->SetCutoffAngle(w.Option.ElevationMask);
    // The PRNs are parsed with _ttoi, so text that is not a number gives 0.
    command->SetDifferentialMode(w.Option.DifferentialType, config.GetGPSParameter().DifferentialSerialPort.Baud,
                                 _ttoi(w.SBAS.Sat1Prn), _ttoi(w.SBAS.Sat2Prn));
  }
  config.SetWorkingMode(w);
}

void CHandDeviceModeDlg::OnBaseSetting() {
  if (!m_Context.config) return;
  CGPSConfig& config = *m_Context.config;
  const Config_WorkingMode w0 = config.GetWorkingMode();
  CDeviceModeHandBaseDlg dlg(m_Context, this);
  dlg.m_nForm = CDeviceModeHandBaseDlg::kBaseForm;
  dlg.m_WorkingMode = w0;
  dlg.m_AntennaModel = ReceiverAntennaModel(m_Context.manage);
  dlg.m_BaseAntenna = config.GetBaseAntenna();
  if (dlg.DoModal() != IDOK) return;
  Config_WorkingMode w = dlg.m_WorkingMode;
  w.Mode = 1;
  config.SetBaseAntenna(dlg.m_BaseAntenna);
  // Type 0 keeps the new base antenna but returns before storing the mode or sending anything.
  if (config.GetGPSParameter().InstrumentType == 0) return;
  // A command set that is not the Hemisphere class still gets the "$J" lines and the progress run,
  // but not the base or satellite settings.
  auto* command = dynamic_cast<CGPSCommand_Hemisphere*>(Command());
  if (!Command()) {
    config.SetWorkingMode(w);
    return;
  }
  CProgressDlg progress(this);
  m_Context.manage->Cmd_SetMessagepar(progress.GetSafeHwnd(), WM_COMMAND_PROGRESS);
  SendText(_T("$JOFF"), 100);
  SendText(_T("$JBIN,1,1"), 0);
  if (command) {
    command->Cmd_Set_Base(w.Base, w.Option, w.DataLink);
    if (!SameSystems(w.SatelliteSystem, w0.SatelliteSystem)) command->Cmd_Set_SatelliteSystem(w.SatelliteSystem, 0);
  }
  m_Context.manage->Cmd_Start(_T("设置基站模式"));
  // OK from the progress dialog stores the mode, runs the NTRIP upload and sends two more "$JBIN"
  // lines; any other result stops the run.
  if (progress.DoModal() == IDOK) {
    config.SetWorkingMode(w);
    m_RunNtripUpload(w.DataLink.Network.Ntrip, this);
    SendText(_T("$JBIN,3,1"), 100);
    SendText(_T("$JBIN,209,1"), 100);
  } else {
    m_Context.manage->Cmd_Stop();
  }
  // The edited mode is stored here whatever the progress dialog returned.
  config.SetWorkingMode(w);
}
