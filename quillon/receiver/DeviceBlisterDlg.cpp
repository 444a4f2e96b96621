/*
 * Shows the pole's lean live and can send a level-calibration command to the receiver. On open,
 * the dialog makes itself the frame's m_hWndReceiverData window. Each WM_RECEIVER_DATA chunk then
 * goes to m_Reader, which calls ProcessSentence after every stored sample. That call draws the
 * gauge, formats the tilt and direction texts and, in auto-accept mode, ends the dialog on a level
 * pole. OnDestroy and the destructor clear the frame's routing only while it still names this
 * window, so a window that took it over keeps it.
 */
#include "receiver/DeviceBlisterDlg.h"

#include <cmath>

#include "common/AngleText.h"
#include "common/SoundPlayer.h"
#include "common/VoicePrompt.h"
#include "res/GPSInfoDialogs.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"
#include "tiltwise/InclineSensor_Position.h"

BEGIN_MESSAGE_MAP(CDeviceBlisterDlg, CDialog)
ON_BN_CLICKED(1024, OnCalibrateLevel)
ON_BN_CLICKED(2, OnClose2)
ON_BN_CLICKED(1014, OnClose2)
ON_MESSAGE(WM_RECEIVER_DATA, OnReceiverData)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDeviceBlisterDlg::CDeviceBlisterDlg(CWnd* parent) : CDialog(IDD_DEVICE_BLISTER, parent) { RegisterGPSInfoDialogs(); }

CDeviceBlisterDlg::~CDeviceBlisterDlg() {
  if (g_pMainFrame && g_pMainFrame->m_hWndReceiverData == GetSafeHwnd()) g_pMainFrame->m_hWndReceiverData = nullptr;
}

void CDeviceBlisterDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1009, m_Blister);
  DDX_Control(dx, 1024, m_btnCalibrate);
  DDX_Control(dx, 2, m_btnClose);
  DDX_Control(dx, 1014, m_btnCancel);
  DDX_Text(dx, 1194, m_strTilt);
  DDX_Text(dx, 1074, m_strDirection);
}

BOOL CDeviceBlisterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnCalibrate.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // From here on, the frame delivers receiver bytes to this dialog.
  if (g_pMainFrame) g_pMainFrame->m_hWndReceiverData = GetSafeHwnd();
  // The reader's callback returns ProcessSentence's result, which becomes false once the dialog
  // has ended.
  m_Reader.m_OnSample = [this] { return ProcessSentence(); };
  const bool portOpen = g_pMainFrame && g_pMainFrame->m_GPSManage.m_Port.IsOpen();
  // Calibration needs the port open when the dialog opens; the button is not re-enabled later.
  m_btnCalibrate.EnableWindow(portOpen ? TRUE : FALSE);
  // In auto-accept mode only the cancel button (1014) is left; otherwise that button is hidden and
  // calibrate and close show.
  if (m_bAutoAccept) {
    m_btnCalibrate.ShowWindow(SW_HIDE);
    m_btnClose.ShowWindow(SW_HIDE);
  } else {
    m_btnCancel.ShowWindow(SW_HIDE);
  }
  return TRUE;
}

void CDeviceBlisterDlg::OnDestroy() {
  if (g_pMainFrame && g_pMainFrame->m_hWndReceiverData == GetSafeHwnd()) g_pMainFrame->m_hWndReceiverData = nullptr;
  CDialog::OnDestroy();
}

void CDeviceBlisterDlg::OnClose2() { EndDialog(IDCANCEL); }

void CDeviceBlisterDlg::OnCalibrateLevel() {
  // A missing frame or a failed write both end in the warning box; success only plays the prompt.
  if (g_pMainFrame && g_pMainFrame->m_GPSManage.m_Port.WritePort(CString(_T("SET,SENSOR.CALIBRATE.LEVEL\r\n")))) {
    CVoicePrompt().Play(1, SND_ASYNC);
    return;
  }
  MessageBox(_T("通讯错误，水平校准失败！"), _T("Warning"), MB_ICONEXCLAMATION);
}

LRESULT CDeviceBlisterDlg::OnReceiverData(WPARAM wParam, LPARAM lParam) {
  // wParam points to the received bytes and lParam gives their count.
  m_Reader.Intake(reinterpret_cast<const BYTE*>(wParam), static_cast<int>(lParam));
  return 0;
}

double CDeviceBlisterDlg::PoleDirection(double projection) {
  double direction = projection - 180;
  // For example, 200 gives 20, 90 gives 270, and 180 gives 0, which becomes 360.
  if (direction < 1e-6) direction += 360;
  return direction;
}

bool CDeviceBlisterDlg::ProcessSentence() {
  if (!g_pMainFrame) return true;
  CInclineSensor_Position& incline = g_pMainFrame->m_InclineSensor;
  PoseSensorData& s = m_Reader.m_Sample;
  xyhCoordinate tip{};
  // Only the headings it fills in are wanted.
  incline.Position(s, 2.0, tip);
  const double direction = PoleDirection(incline.GetAngleofPoleProject(s.Pitch, s.Roll, s.Yaw));
  if (m_Blister.GetSafeHwnd()) m_Blister.SetTilt(s.Pitch, s.Roll, direction);
  // A pole standing straight up makes a 90-degree angle with the horizontal, so its tilt is 0.
  const double tilt = 90 - incline.GetAngleofPoletoHorizontal(s.Pitch, s.Roll);
  m_strTilt = AngleToString(tilt, 0, 6);
  m_strDirection = AngleToString(direction, 0, 6);
  UpdateData(FALSE);
  // Recording stores the accepted fix: an invalid one is not taken, the
  // dialog waits for the next sample with a valid fix.
  if (m_bAutoAccept && std::fabs(tilt) < kLevelTilt && g_pMainFrame->m_CurrentPosition.Valid) {
    m_AcceptedPosition = g_pMainFrame->m_CurrentPosition;
    CVoicePrompt().Play(1, SND_ASYNC);
    EndDialog(IDOK);
    // Returning false tells the caller that the dialog has ended.
    return false;
  }
  return true;
}
