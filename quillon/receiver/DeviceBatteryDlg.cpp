/*
 * Fills the battery dialog once, in OnInitDialog. The receiver's power source and level come from
 * m_DeviceInfo, which the opener sets before showing the dialog. The controller's own level comes
 * from the system power status. Both levels drive 0–100 progress bars, and UpdateData(FALSE) then
 * pushes the three strings into their controls.
 */
#include "receiver/DeviceBatteryDlg.h"

#include "platform/Device.h"
#include "res/ReceiverDialogs.h"
#include "shell/FrameServices.h"

CDeviceBatteryDlg::CDeviceBatteryDlg(CWnd* parent) : CDialog(IDD_DEVICE_BATTERY, parent) { RegisterReceiverDialogs(); }

void CDeviceBatteryDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnClose);
  DDX_Control(dx, 1081, m_ctrlHandsetBattery);
  DDX_Control(dx, 1074, m_ctrlReceiverBattery);
  DDX_Text(dx, 1075, m_strReceiverSource);
  DDX_Text(dx, 1076, m_strReceiverLevel);
  DDX_Text(dx, 1082, m_strHandsetLevel);
}

BOOL CDeviceBatteryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);

  const CString& source = m_DeviceInfo.powerSource;
  // A source containing "BATTERY" shows as battery and one containing "EXTERNAL" as external
  // power. Any other or empty text also shows as battery.
  if (source.Find(_T("BATTERY")) >= 0)
    m_strReceiverSource = _T("电池");
  else if (source.Find(_T("EXTERNAL")) >= 0)
    m_strReceiverSource = _T("外部电源");
  else
    m_strReceiverSource = _T("电池");
  m_strReceiverLevel = m_DeviceInfo.powerLevel;
  m_ctrlReceiverBattery.SetRange(0, 100);
  // The level text is converted with _ttoi, so text that is not a number sets the bar to 0.
  m_ctrlReceiverBattery.SetPos(_ttoi(m_strReceiverLevel));

  SYSTEM_POWER_STATUS_EX power = {};
  GetSystemPowerStatusEx(&power, TRUE);
  // 255 is the system's "unknown".
  const int percent = power.BatteryLifePercent > 100 ? 0 : power.BatteryLifePercent;
  m_strHandsetLevel.Format(_T("%d%%"), percent);
  m_ctrlHandsetBattery.SetRange(0, 100);
  m_ctrlHandsetBattery.SetPos(percent);

  // For any instrument type other than 0, the receiver's rows (its source and level texts and its
  // bar) are hidden, leaving only the controller's level.
  if (m_nInstrumentType != 0) {
    for (int id : {1022, 1075, 1076, 1023, 1074})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  }
  UpdateData(FALSE);
  return TRUE;
}
