/*
 * Records GNSS fixes for a magnetic declination calibration. It gathers centre fixes with the pole
 * upright and incline fixes with the pole leaned 25–35 degrees towards east, south, west and north
 * in turn. The dialog registers as the frame's m_hWndPosition window, so each WM_POSITION_UPDATE
 * reads the frame's current fix. Only RTK-fixed, stationary fixes without magnetic interference
 * are kept, and m_nRecordMode routes them to SampleCenter or SampleIncline. Once both sets are
 * full, OnCalibrate asks for the antenna and runs CalculateDeclination. Recording incline fixes
 * zeroes the frame sensor's bias angles, which RestoreBiases puts back on close unless ApplyBiases
 * has set new ones; OnSetDeclination lets the user enter the angles directly.
 */
#include "receiver/DeviceMagneticDeclinationDlg.h"

#include <cmath>

#include "common/AngleText.h"
#include "common/GeometryHelpers.h"
#include "common/SoundPlayer.h"
#include "common/VoicePrompt.h"
#include "platform/Numbers.h"
#include "receiver/GPSConfig.h"
#include "receiver/GPSSetting_AntennaDlg.h"
#include "receiver/SendSensorCalibration.h"
#include "receiver/StaticIcon.h"
#include "res/GPSInfoDialogs.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CDeviceMagneticDeclinationDlg, CDialog)
ON_BN_CLICKED(1013, OnRecordCenter)
ON_BN_CLICKED(1014, OnRecordIncline)
ON_BN_CLICKED(1006, OnCalibrate)
ON_BN_CLICKED(1195, OnSetDeclination)
ON_MESSAGE(WM_POSITION_UPDATE, OnPositionUpdate)
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// GGA quality of an RTK fixed solution.
constexpr int kRtkFixed = 4;

// Turns the projection azimuth by 180 degrees and adds 360 to any result below 1e-6, so 90 gives
// 270, 270 gives 90 and 180 gives 360.
double Projection(CInclineSensor_Position& incline, double pitch, double roll, double heading) {
  double angle = incline.GetAngleofPoleProject(pitch, roll, heading) - 180;
  if (angle < 1e-6) angle += 360;
  return angle;
}

// A leaning direction pairs the prompt shown while the pole points elsewhere with a test on the
// projection angle. Each window is 20 degrees wide, and north's window wraps across 0 (above 350
// or below 10).
struct Direction {
  const char16_t* prompt;
  bool (*inside)(double proj);
};
// East, south, west and north in recording order, each a quarter of the fixes.
const Direction kDirections[] = {
    {u"请将仪器倾斜到正东方向(投影角90)!", [](double p) { return p > 80 && p < 100; }},
    {u"请将仪器倾斜到正南方向(投影角180)!", [](double p) { return p > 170 && p < 190; }},
    {u"请将仪器倾斜到正西方向(投影角270)!", [](double p) { return p > 260 && p < 280; }},
    {u"请将仪器倾斜到正北方向(投影角0)!", [](double p) { return p > 350 || p < 10; }},
};

}  // namespace

// "1.5,2.5" gives a = 1.5 and b = 2.5, and "1.5" alone gives 1.5 for both. Text that is not a
// number reads as 0.
void ParseDeclinationText(const CString& text, double& a, double& b) {
  const int comma = text.Find(_T(','));
  a = _tcstod((comma < 0 ? text : text.Left(comma)).GetString(), nullptr);
  b = comma < 0 ? a : _tcstod(text.Mid(comma + 1).GetString(), nullptr);
}

CDeviceMagneticDeclinationDlg::CDeviceMagneticDeclinationDlg(CWnd* parent) : CDialog(IDD_DEVICE_DECLINATION, parent) {
  RegisterGPSInfoDialogs();
}

CDeviceMagneticDeclinationDlg::~CDeviceMagneticDeclinationDlg() {
  // Both the destructor and OnDestroy restore the angles; the saved flag makes the second call do
  // nothing.
  RestoreBiases();
  if (g_pMainFrame && g_pMainFrame->m_hWndPosition == GetSafeHwnd()) g_pMainFrame->m_hWndPosition = nullptr;
}

void CDeviceMagneticDeclinationDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 2, m_btnClose);
}

void CDeviceMagneticDeclinationDlg::SetText(int id, const CString& text) {
  if (CWnd* w = GetDlgItem(id)) w->SetWindowText(text);
}

void CDeviceMagneticDeclinationDlg::Enable(int id, BOOL enable) {
  if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
}

void CDeviceMagneticDeclinationDlg::SetPromptText(const CString& text) { SetText(1021, text); }

BOOL CDeviceMagneticDeclinationDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  if (g_pMainFrame) {
    g_pMainFrame->m_hWndPosition = GetSafeHwnd();
    // The antenna height starts from the configured measured height, and OnCalibrate replaces it
    // with the height the user enters.
    m_dAntennaHeight = g_pMainFrame->m_GPSConfig.GetAntenna().MeasureHeight;
    // Tilt and projection are computed with the dialog's own sensor object, which carries the
    // frame's magnetic corrections. The frame's bias angles are not copied into it.
    const CInclineSensor_Position& main = g_pMainFrame->m_InclineSensor;
    m_InclineSensor.SetMagneticCorrectPar_A(main.GetMagneticCorrectPar_A());
    m_InclineSensor.SetMagneticCorrectPar_B(main.GetMagneticCorrectPar_B());
    m_InclineSensor.SetMagneticTranslationPar(main.GetMagneticTranslationPar());
  }
  if (auto* p = static_cast<CProgressCtrl*>(GetDlgItem(1192))) p->SetRange32(1, m_nCenterCount);
  if (auto* p = static_cast<CProgressCtrl*>(GetDlgItem(1178))) p->SetRange32(1, m_nInclineCount);
  for (int id : {1013, 1014, 1195}) Enable(id, TRUE);
  // Calibrate stays disabled until both sets are full.
  Enable(1006, FALSE);
  FitStaticIcon(this, 1198, 361);
  FitStaticIcon(this, 1111, 360);
  if (CWnd* w = GetDlgItem(1111)) w->ShowWindow(SW_HIDE);
  const struct {
    int id;
    const char16_t* caption;
  } captions[] = {{1019, u"状态"}, {1074, u"RMS"}, {1020, u"倾斜角"}, {1145, u"投影角"}, {1197, u"时间"}};
  for (const auto& c : captions) SetText(c.id, c.caption);
  return TRUE;
}

void CDeviceMagneticDeclinationDlg::OnDestroy() {
  RestoreBiases();
  if (g_pMainFrame && g_pMainFrame->m_hWndPosition == GetSafeHwnd()) g_pMainFrame->m_hWndPosition = nullptr;
  CDialog::OnDestroy();
}

// Replaces the frame's bias angles and forgets the saved originals, so closing the dialog does not
// put the old angles back over the new ones.
void CDeviceMagneticDeclinationDlg::ApplyBiases(double a, double b) {
  if (!g_pMainFrame) return;
  g_pMainFrame->m_InclineSensor.SetMagneticBiasAngle_A(a);
  g_pMainFrame->m_InclineSensor.SetMagneticBiasAngle_B(b);
  m_bBiasesSaved = FALSE;
}

void CDeviceMagneticDeclinationDlg::RestoreBiases() {
  // Puts back the angles saved before incline recording zeroed them. It clears the flag, so it
  // runs at most once per save.
  if (!m_bBiasesSaved || !g_pMainFrame) return;
  g_pMainFrame->m_InclineSensor.SetMagneticBiasAngle_A(m_dSavedBiasA);
  g_pMainFrame->m_InclineSensor.SetMagneticBiasAngle_B(m_dSavedBiasB);
  m_bBiasesSaved = FALSE;
}

void CDeviceMagneticDeclinationDlg::ShowIdle() {
  // Leaves Calibrate alone; each caller decides whether to enable it.
  m_bRecording = 0;
  m_nRecordMode = 0;
  for (int id : {1013, 1014, 1195}) Enable(id, TRUE);
}

void CDeviceMagneticDeclinationDlg::OnRecordCenter() {
  // Stopping keeps the fixes gathered so far but disables Calibrate. Starting again clears the
  // list.
  if (m_bRecording) {
    ShowIdle();
    Enable(1006, FALSE);
    SetText(1013, _T("中心点"));
    SetPromptText(_T("停止记录中心点！"));
    return;
  }
  m_arrCenter.RemoveAll();
  SetText(1013, _T("停止"));
  m_bRecording = 1;
  m_nRecordMode = 1;
  if (auto* p = static_cast<CProgressCtrl*>(GetDlgItem(1192))) {
    p->SetRange32(1, m_nCenterCount);
    p->SetPos(1);
  }
  Enable(1013, TRUE);
  for (int id : {1014, 1006, 1195}) Enable(id, FALSE);
  if (CWnd* w = GetDlgItem(1198)) w->ShowWindow(SW_SHOW);
  if (CWnd* w = GetDlgItem(1111)) w->ShowWindow(SW_HIDE);
  SetPromptText(_T("记录中心点..."));
}

void CDeviceMagneticDeclinationDlg::OnRecordIncline() {
  if (m_bRecording) {
    ShowIdle();
    Enable(1006, FALSE);
    SetText(1014, _T("倾斜点"));
    SetPromptText(_T("停止记录倾斜点！"));
    return;
  }
  m_arrIncline.RemoveAll();
  SetText(1014, _T("停止"));
  // The sensor's headings are recorded without bias.
  if (g_pMainFrame) {
    // The originals are saved only at the first incline start, so a restart does not save the
    // zeros set below as the originals.
    if (!m_bBiasesSaved) {
      m_dSavedBiasA = g_pMainFrame->m_InclineSensor.GetMagneticBiasAngle_A();
      m_dSavedBiasB = g_pMainFrame->m_InclineSensor.GetMagneticBiasAngle_B();
      m_bBiasesSaved = TRUE;
    }
    g_pMainFrame->m_InclineSensor.SetMagneticBiasAngle_A(0);
    g_pMainFrame->m_InclineSensor.SetMagneticBiasAngle_B(0);
  }
  m_bRecording = 1;
  m_nRecordMode = 2;
  if (auto* p = static_cast<CProgressCtrl*>(GetDlgItem(1178))) {
    p->SetRange32(1, m_nInclineCount);
    p->SetPos(1);
  }
  Enable(1014, TRUE);
  for (int id : {1013, 1006, 1195}) Enable(id, FALSE);
  if (CWnd* w = GetDlgItem(1198)) w->ShowWindow(SW_HIDE);
  if (CWnd* w = GetDlgItem(1111)) w->ShowWindow(SW_SHOW);
  SetPromptText(_T("记录倾斜点，请将对中杆拉长，靠正东方向"));
}

LRESULT CDeviceMagneticDeclinationDlg::OnPositionUpdate(WPARAM, LPARAM) {
  // Outside recording, updates are ignored and the status texts stay as they were.
  if (!m_bRecording || !g_pMainFrame) return 0;
  ShowCurrentStatus();
  const CGPSPositionData fix = g_pMainFrame->m_CurrentPosition;
  const double tilt = 90 - m_InclineSensor.GetAngleofPoletoHorizontal(fix.Sensor.Pitch, fix.Sensor.Roll);
  CString reasons;
  // Two failures show as their two texts joined by a comma.
  auto reason = [&](const char16_t* text) {
    if (!reasons.IsEmpty()) reasons += _T(",");
    reasons += text;
  };
  if (fix.PosType != kRtkFixed) reason(u"非固定解");
  if (!fix.Sensor.IsStationary) reason(u"非静止状态");
  if (fix.Sensor.IsMagneticInterference) reason(u"有磁场干扰");
  if (!reasons.IsEmpty()) {
    // The reasons appear on the running set's status text: 1193 for the centre set, 1040 for the
    // incline set.
    SetText(m_nRecordMode == 1 ? 1193 : 1040, reasons);
    return 0;
  }
  if (m_nRecordMode == 1)
    SampleCenter(fix, tilt);
  else if (m_nRecordMode == 2)
    SampleIncline(fix, tilt);
  return 0;
}

void CDeviceMagneticDeclinationDlg::SampleCenter(const CGPSPositionData& fix, double tilt) {
  // Once the set is full, further fixes are ignored.
  if (m_arrCenter.GetSize() >= m_nCenterCount) return;
  CString text;
  if (std::fabs(tilt) >= kCenterTilt) {
    // 0.5 degrees is 0°30'00", "0.3000" in packed degrees and minutes.
    text.Format(_T("倾斜角(%s)必须小于0.3000"), AngleToString(tilt, 0, 1));
    SetText(1193, text);
    return;
  }
  m_arrCenter.Add(fix);
  const int count = static_cast<int>(m_arrCenter.GetSize());
  text.Format(_T("%d/%d"), count, m_nCenterCount);
  SetText(1193, text);
  if (auto* p = static_cast<CProgressCtrl*>(GetDlgItem(1192))) p->SetPos(count);
  // When the set fills, the prompt plays, the dialog goes idle, and Calibrate is enabled only if
  // the incline set is already full too.
  if (count < m_nCenterCount) return;
  CVoicePrompt().Play(1, SND_ASYNC);
  ShowIdle();
  SetText(1193, _T("中心点采集完毕！"));
  SetText(1013, _T("中心点"));
  Enable(1006, m_arrIncline.GetSize() >= m_nInclineCount);
}

void CDeviceMagneticDeclinationDlg::SampleIncline(const CGPSPositionData& fix, double tilt) {
  if (m_arrIncline.GetSize() >= m_nInclineCount) return;
  const double proj = Projection(m_InclineSensor, fix.Sensor.Pitch, fix.Sensor.Roll, fix.Sensor.Yaw);
  // Only tilts strictly inside the range count, and the message states that range as 25 to 35
  // degrees.
  if (!(std::fabs(tilt) > kMinTilt && std::fabs(tilt) < kMaxTilt)) {
    SetText(1040, _T("倾斜角必须大于25度小于35度"));
    return;
  }
  // With a count of 20, q is 5, so fixes 0–4 must lean east, 5–9 south, 10–14 west and 15–19
  // north. When q is 0, no fix is taken.
  const int q = static_cast<int>(m_nInclineCount / 4 + 0.5);
  const int n = static_cast<int>(m_arrIncline.GetSize());
  const int quarter = q > 0 ? n / q : 4;
  if (quarter < 4) {
    // A fix outside the current quarter's window is not recorded; instead the prompt says which
    // way to lean.
    if (kDirections[quarter].inside(proj)) {
      m_arrIncline.Add(fix);
      const int count = n + 1;
      // The sound marks each completed quarter; with q at 5, it plays after the 5th, 10th, 15th
      // and 20th fix.
      if (q > 0 && count % q == 0 && count <= 4 * q) CVoicePrompt().Play(1, SND_ASYNC);
    } else {
      SetPromptText(kDirections[quarter].prompt);
    }
  }
  const int count = static_cast<int>(m_arrIncline.GetSize());
  // When the set is full, the dialog goes idle and Calibrate is enabled only if the centre set is
  // also full. The count and the bar still update below.
  if (count >= m_nInclineCount) {
    ShowIdle();
    SetText(1014, _T("倾斜点"));
    Enable(1006, m_arrCenter.GetSize() >= m_nCenterCount);
  }
  CString text;
  text.Format(_T("%d/%d"), count, m_nInclineCount);
  SetText(1040, text);
  if (auto* p = static_cast<CProgressCtrl*>(GetDlgItem(1178))) p->SetPos(count);
}

void CDeviceMagneticDeclinationDlg::ShowCurrentStatus() {
  // The status is shown only while the frame holds a valid fix.
  if (!g_pMainFrame || !g_pMainFrame->m_CurrentPosition.Valid) return;
  const CGPSPositionData& fix = g_pMainFrame->m_CurrentPosition;
  const PositionStatusText& t = g_pMainFrame->m_StatusText;
  CString text = t[PositionStatusText::Solution];
  // When the satellite count is known, it comes first in brackets, for example "(12)", followed by
  // the solution text.
  if (!t[PositionStatusText::SatellitesUsed].IsEmpty())
    text.Format(_T("(%s)%s"), t[PositionStatusText::SatellitesUsed], t[PositionStatusText::Solution]);
  SetText(1019, text);
  text.Format(_T("%s,%s,%s"), t[PositionStatusText::HorizontalAccuracy], t[PositionStatusText::VerticalAccuracy],
              t[PositionStatusText::CorrectionAge]);
  SetText(1074, text);
  const SensorRecord& s = fix.Sensor;
  SetText(1020, AngleToString(90 - m_InclineSensor.GetAngleofPoletoHorizontal(s.Pitch, s.Roll), 0, 6));
  const double projA = Projection(m_InclineSensor, s.Pitch, s.Roll, s.Yaw);
  // The second magnetometer's projection uses negated pitch and roll with Yaw2. The text shows the
  // first projection and, in brackets to four decimals, how far the second differs from it; 90
  // against 91.5 shows "(1.5000)".
  const double projB = Projection(m_InclineSensor, -s.Pitch, -s.Roll, s.Yaw2);
  text.Format(_T("%s(%.4f)"), AngleToString(projA, 0, 0), projB - projA);
  SetText(1145, text);
  SetText(1197, t[PositionStatusText::LocalTime]);
}

void CDeviceMagneticDeclinationDlg::OnCalibrate() {
  if (!g_pMainFrame) return;
  // The antenna dialog opens with the configured antenna and the model the receiver reported.
  // Cancelling leaves both the height and the declination untouched.
  CGPSSetting_AntennaDlg antenna(this);
  antenna.m_Antenna = g_pMainFrame->m_GPSConfig.GetAntenna();
  const Device_Antenna& a = g_pMainFrame->m_GPSManage.m_ReplyParser.deviceInfo.antenna;
  const AntennaData model{a.type, a.r, a.h, a.hl1, a.hl2};
  antenna.m_AntennaModel = model;
  if (antenna.DoModal() != IDOK) return;
  // The dialog's height already reaches the phase centre, and the
  // calculation adds the model's mount and phase-centre offsets to what it
  // is given: hand it the height without them, so that they count once.
  m_dAntennaHeight = antenna.m_Antenna.AntennaHeight - CalcAntennaHeight(model, 0, 0.0);
  CalculateDeclination();
}

void CDeviceMagneticDeclinationDlg::OnSetDeclination() {
  CDeviceMagneticDeclination_SettingDlg entry(this);
  // The entry starts with bias angle A at eight decimals.
  if (g_pMainFrame) entry.m_strDeclination.Format(_T("%.8f"), g_pMainFrame->m_InclineSensor.GetMagneticBiasAngle_A());
  if (entry.DoModal() != IDOK) return;
  double a = 0, b = 0;
  ParseDeclinationText(entry.m_strDeclination, a, b);
  // Both angles go to the frame's sensor and then to the receiver before the dialog closes with
  // IDOK. Because ApplyBiases has dropped the saved angles, closing keeps the new values.
  ApplyBiases(a, b);
  SendSensorCalibration();
  EndDialog(IDOK);
}

CDeviceMagneticDeclination_SettingDlg::CDeviceMagneticDeclination_SettingDlg(CWnd* parent)
    : CDialog(IDD_DEVICE_DECLINATION_SETTING, parent) {
  RegisterGPSInfoDialogs();
}

void CDeviceMagneticDeclination_SettingDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1019, m_editDeclination);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1019, m_strDeclination);
}

BOOL CDeviceMagneticDeclination_SettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  return TRUE;
}
