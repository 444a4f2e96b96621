/*
 * Runs the magnetometer calibration in two recorded turns, horizontal and vertical. While a turn
 * records, the dialog is the frame's m_hWndReceiverData window. Each WM_RECEIVER_DATA chunk goes
 * to m_Reader, whose sample callback stamps the controller's time and sends WM_SENSOR_SAMPLE to
 * OnSensorSample. That handler rejects samples whose attitude angle reaches kAttitudeLimit and
 * feeds the rest to the turn's filter and plot. When the filter reports the turn complete, EndTurn
 * filters it and selects kSelectCount samples into m_Adjust's list for that turn. OnCalibrate
 * needs both turns complete and a wide enough magnetometer sweep, runs the fit and, on the user's
 * yes, hands the corrections to the frame's incline sensor and calls SendSensorCalibration.
 */
#include "receiver/DeviceCalibrateDlg.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "common/SoundPlayer.h"
#include "common/TextHelpers.h"
#include "common/VoicePrompt.h"
#include "receiver/SendSensorCalibration.h"
#include "receiver/StaticIcon.h"
#include "res/GPSInfoDialogs.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CDeviceCalibrateDlg, CDialog)
ON_BN_CLICKED(1013, OnRecordHorizontal)
ON_BN_CLICKED(1014, OnRecordVertical)
ON_BN_CLICKED(1006, OnCalibrate)
ON_MESSAGE(WM_RECEIVER_DATA, OnReceiverData)
ON_MESSAGE(WM_SENSOR_SAMPLE, OnSensorSample)
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Multiplying by kRad turns degrees into radians, and dividing by it turns them back.
constexpr double kRad = std::numbers::pi / 180.0;

struct Turn {
  int status, progress, button;
  const char16_t *buttonText, *filtered, *selected, *done, *failed;
};
// Index 0 is the horizontal turn and index 1 the vertical one. Each row names its turn's status
// text, progress bar and record button plus the texts shown on them, so the shared code picks its
// row from the turn.
const Turn kTurns[2] = {
    {1191, 1073, 1013, u"记录水平数据", u"水平数据滤波完毕!", u"水平数据选择完毕!", u"水平数据赋值完成!",
     u"水平数据赋值失败!"},
    {1192, 1189, 1014, u"记录竖直数据", u"竖直数据滤波完毕!", u"竖直数据选择完毕!", u"竖直数据赋值完成!",
     u"竖直数据赋值失败!"},
};

// The fit's list of a turn, copied out.
std::vector<PoseSensorData> List(const CInclineSensor_MagneticAdjust& adjust, bool horizontal) {
  std::vector<PoseSensorData> out;
  PoseSensorData s;
  // Reads from index 0 up until the getter reports no entry at i, so an empty list gives an empty
  // vector.
  for (int i = 0; horizontal ? adjust.Horizontal_Get(i, s) : adjust.Vertical_Get(i, s); ++i) out.push_back(s);
  return out;
}

// Returns the largest minus the smallest value of one field, chosen by pointer to member, across
// the list. An empty list gives 0.
double Spread(const std::vector<PoseSensorData>& list, double PoseSensorData::*member) {
  if (list.empty()) return 0;
  auto [lo, hi] = std::minmax_element(list.begin(), list.end(),
                                      [member](const auto& a, const auto& b) { return a.*member < b.*member; });
  return (*hi).*member - (*lo).*member;
}

}  // namespace

double CDeviceCalibrateDlg::TiltValue(double pitch, double roll) {
  const double sp = std::sin(pitch * kRad), sr = std::sin(roll) * kRad;
  // Combines the two sine terms as a root of the sum of squares and returns their arcsine in
  // degrees. Pitch 0 with roll 0 gives 0.
  return std::asin(std::sqrt(sp * sp + sr * sr)) / kRad;
}

CString CDeviceCalibrateDlg::CalibrationLogName(const CString& serial) {
  CString safe = serial;
  // Double dots are replaced before the separators, so "a..b/c:d" becomes "a_b_c_d" and the log is
  // named "DMCE_a_b_c_d.csv".
  safe.Replace(_T(".."), _T("_"));
  for (const char16_t* bad : {u"\\", u"/", u":"}) safe.Replace(bad, _T("_"));
  CString name;
  name.Format(_T("DMCE_%s.csv"), safe);
  return name;
}

CDeviceCalibrateDlg::CDeviceCalibrateDlg(CWnd* parent) : CDialog(IDD_DEVICE_CALIBRATE, parent) {
  RegisterGPSInfoDialogs();
}

CDeviceCalibrateDlg::~CDeviceCalibrateDlg() {
  // The routing is cleared only if it still names this window, so another window that took it over
  // stays hooked.
  if (g_pMainFrame && g_pMainFrame->m_hWndReceiverData == GetSafeHwnd()) g_pMainFrame->m_hWndReceiverData = nullptr;
}

void CDeviceCalibrateDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 2, m_btnClose);
}

void CDeviceCalibrateDlg::Register(bool on) {
  if (!g_pMainFrame) return;
  // When on, the frame sends receiver bytes to this window. When off, the routing is cleared only
  // while it still names this window.
  if (on)
    g_pMainFrame->m_hWndReceiverData = GetSafeHwnd();
  else if (g_pMainFrame->m_hWndReceiverData == GetSafeHwnd())
    g_pMainFrame->m_hWndReceiverData = nullptr;
}

void CDeviceCalibrateDlg::SetText(int id, const CString& text) {
  if (CWnd* w = GetDlgItem(id)) w->SetWindowText(text);
}

void CDeviceCalibrateDlg::Enable(int id, BOOL enable) {
  if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
}

BOOL CDeviceCalibrateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  Register(true);
  // Called by the reader after each parsed sample. SendMessage runs OnSensorSample before
  // returning, so if that handler ended the turn, m_bRecording is already 0 here and the callback
  // returns false.
  m_Reader.m_OnSample = [this] {
    // The controller's time goes with each sample.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    m_Reader.m_Sample.Hour = now.wHour;
    m_Reader.m_Sample.Minute = now.wMinute;
    m_Reader.m_Sample.Second = now.wSecond;
    if (m_nRecordMode == 1 || m_nRecordMode == 2)
      SendMessage(WM_SENSOR_SAMPLE, reinterpret_cast<WPARAM>(&m_Reader.m_Sample), 0);
    return m_bRecording == 1;
  };
  CRect client;
  GetClientRect(&client);
  // Splits the width between the plots: with a 480-pixel client, m is 242, the XZ plot taking 0 to
  // 242 and the XY plot 242 to 480.
  const int m = 2 + (client.right - client.left) / 2;
  // The buttons and texts take the lower 145 pixels a scale unit.
  const int bottom = std::max(client.top, client.bottom - 145 * g_ScreenMetrics[1]);
  for (CGraphMagnetic* graph : {static_cast<CGraphMagnetic*>(&m_GraphXZ), static_cast<CGraphMagnetic*>(&m_GraphXY)}) {
    graph->BackColor = RGB(0, 0, 0);
    graph->AxisColor = RGB(56, 104, 169);
    graph->SpareColor = RGB(56, 104, 169);
    graph->LabelColor = RGB(122, 122, 122);
  }
  m_GraphXZ.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(client.left, client.top, m, bottom), this, 0xFFFF);
  m_GraphXY.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(m, client.top, client.right, bottom), this, 0xFFFF);
  FitStaticIcon(this, 1197, 359);
  FitStaticIcon(this, 1196, 358);
  // Both turn icons stay hidden until a turn starts; OnRecordHorizontal shows 1197 and
  // OnRecordVertical shows 1196.
  for (int id : {1197, 1196})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  // The bars use a 1–100 scale, which OnSensorSample fills with the filter's record rate.
  for (int id : {1073, 1189})
    if (auto* p = static_cast<CProgressCtrl*>(GetDlgItem(id))) p->SetRange32(1, 100);
  // Calibrate stays disabled until EndTurn finds both turns complete.
  Enable(1006, FALSE);
  return TRUE;
}

void CDeviceCalibrateDlg::OnDestroy() {
  Register(false);
  CDialog::OnDestroy();
}

LRESULT CDeviceCalibrateDlg::OnReceiverData(WPARAM wParam, LPARAM lParam) {
  // Bytes that arrive between turns are dropped, so the reader only ever sees data from a running
  // turn.
  if (m_bRecording != 1) return 0;
  m_Reader.Intake(reinterpret_cast<const BYTE*>(wParam), static_cast<int>(lParam));
  return 0;
}

void CDeviceCalibrateDlg::ShowIdle() {
  Enable(1013, TRUE);
  Enable(1014, TRUE);
  m_GraphXY.ShowWindow(SW_SHOW);
  m_GraphXZ.ShowWindow(SW_SHOW);
  for (int id : {1197, 1196})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
}

void CDeviceCalibrateDlg::OnRecordHorizontal() {
  // Pressing the button of a running turn stops it without processing, and m_Adjust's list for the
  // turn stays as it was cleared at the start.
  if (m_bRecording) {
    m_bRecording = 0;
    Register(false);
    SetText(1013, kTurns[0].buttonText);
    ShowIdle();
    return;
  }
  // Starting a turn discards the previous horizontal turn's fit list, filter, plot and track. It
  // then disables the other turn's button and Calibrate, so only this turn's stop button responds.
  m_nRecordMode = 1;
  m_Adjust.Horizontal_Clear();
  m_FilterXY.Clear();
  m_GraphXY.Clear();
  m_Track[0].clear();
  if (auto* p = static_cast<CProgressCtrl*>(GetDlgItem(1073))) p->SetPos(1);
  m_bRecording = 1;
  Register(true);
  SetText(1013, _T("停止"));
  Enable(1013, TRUE);
  Enable(1014, FALSE);
  Enable(1006, FALSE);
  m_GraphXY.ShowWindow(SW_SHOW);
  m_GraphXZ.ShowWindow(SW_HIDE);
  if (CWnd* w = GetDlgItem(1197)) w->ShowWindow(SW_SHOW);
  if (CWnd* w = GetDlgItem(1196)) w->ShowWindow(SW_HIDE);
}

void CDeviceCalibrateDlg::OnRecordVertical() {
  if (m_bRecording) {
    m_bRecording = 0;
    Register(false);
    SetText(1014, kTurns[1].buttonText);
    ShowIdle();
    return;
  }
  // Mirrors the horizontal start, using the XZ filter, plot and track, progress bar 1189 and icon
  // 1196.
  m_nRecordMode = 2;
  m_Adjust.Vertical_Clear();
  m_FilterXZ.Clear();
  m_GraphXZ.Clear();
  m_Track[1].clear();
  if (auto* p = static_cast<CProgressCtrl*>(GetDlgItem(1189))) p->SetPos(1);
  m_bRecording = 1;
  Register(true);
  SetText(1014, _T("停止"));
  Enable(1014, TRUE);
  Enable(1013, FALSE);
  Enable(1006, FALSE);
  m_GraphXZ.ShowWindow(SW_SHOW);
  m_GraphXY.ShowWindow(SW_HIDE);
  if (CWnd* w = GetDlgItem(1196)) w->ShowWindow(SW_SHOW);
  if (CWnd* w = GetDlgItem(1197)) w->ShowWindow(SW_HIDE);
}

LRESULT CDeviceCalibrateDlg::OnSensorSample(WPARAM wParam, LPARAM) {
  // Ignores a sample that arrives after the turn stopped, a null pointer, or one outside the two
  // turns.
  if (!m_bRecording || !wParam || (m_nRecordMode != 1 && m_nRecordMode != 2)) return 0;
  // The reader overwrites m_Sample with each sentence, so the filter gets its own heap copy, whose
  // ownership moves into the filter further down.
  auto copy = std::make_unique<PoseSensorData>(*reinterpret_cast<const PoseSensorData*>(wParam));
  const bool horizontal = m_nRecordMode == 1;
  const Turn& turn = kTurns[horizontal ? 0 : 1];
  const double t = TiltValue(copy->Pitch, copy->Roll);
  CString text;
  text.Format(horizontal ? _T("H-Pitch: %.4f, Roll: %.4f, \r\n") : _T("V-Pitch: %.4f, Roll: %.4f, \r\n"), copy->Pitch,
              copy->Roll);
  // Every sample is logged to Debug_Calibrate.txt, including those rejected below.
  AppendTextFile(_T("Debug_Calibrate.txt"), text, FALSE);
  const double roll = std::fabs(copy->Roll);
  // The tested angle depends on the turn. In the horizontal turn, a |roll| of 85 gives 85 and is
  // rejected, while a |roll| of 2 uses TiltValue. In the vertical turn, a roll of 70 gives 90 - 70
  // = 20 and is rejected, and any |roll| of 80 or more uses TiltValue, so only a pole lying on its
  // side can pass.
  const double a = horizontal ? (roll > 80 ? roll : t) : (roll < 80 ? 90 - roll : t);
  text.Format(horizontal ? _T("倾斜角:%.3f") : _T("水平角:%.3f"), a);
  // The test is written as a negated less-than so that a NaN angle is rejected too. A rejected
  // sample only updates the status text, with the limit appended.
  if (!(std::fabs(a) < kAttitudeLimit)) {
    CString limit;
    limit.Format(_T("(必须小于%.0f度)"), kAttitudeLimit);
    SetText(turn.status, text + limit);
    return 0;
  }
  SetText(turn.status, text);
  CInclineSensor_FilterCommon& filter =
      horizontal ? static_cast<CInclineSensor_FilterCommon&>(m_FilterXY) : static_cast<CInclineSensor_FilterCommon&>(m_FilterXZ);
  CGraphMagnetic& graph = horizontal ? static_cast<CGraphMagnetic&>(m_GraphXY) : static_cast<CGraphMagnetic&>(m_GraphXZ);
  // The coordinates are read before the copy moves into the filter, and they are truncated to int
  // for the plot.
  const int x = static_cast<int>(copy->MagneticX), y = static_cast<int>(copy->MagneticY),
            z = static_cast<int>(copy->MagneticZ);
  filter.Add(std::move(copy));
  std::vector<MagneticPoint>& track = m_Track[horizontal ? 0 : 1];
  track.push_back({x, y, z});
  const PoseSensorCenterParameter centre = filter.GetCenterPar();
  if (centre.valid) {
    // One centre at a time: the plot is rebuilt with the latest one.
    graph.Clear();
    for (const MagneticPoint& p : track) graph.AddTrackPoint(p.x, p.y, p.z);
    graph.AddCenterPoint(static_cast<int>(centre.x), static_cast<int>(centre.y), static_cast<int>(centre.z));
  } else {
    // Without a valid centre, the new point is simply appended to what is already plotted.
    graph.AddTrackPoint(x, y, z);
  }
  if (auto* p = static_cast<CProgressCtrl*>(GetDlgItem(turn.progress))) p->SetPos(filter.GetRecordRate());
  // Completion is the filter's decision. EndTurn then runs inside this handler, which is still
  // within the reader's sample callback.
  if (filter.IsRecordOK()) EndTurn();
  return 0;
}

// Reads m_nRecordMode before resetting it to 0, because processing needs to know which turn ended.
// The plot is zoomed to the raw track first; ProcessTurn then redraws it from the selected
// samples.
void CDeviceCalibrateDlg::EndTurn() {
  const bool horizontal = m_nRecordMode == 1;
  const Turn& turn = kTurns[horizontal ? 0 : 1];
  CVoicePrompt().Play(1, SND_ASYNC);
  Register(false);
  m_bRecording = 0;
  SetText(turn.button, turn.buttonText);
  (horizontal ? static_cast<CGraphMagnetic&>(m_GraphXY) : static_cast<CGraphMagnetic&>(m_GraphXZ)).ZoomAll();
  m_nRecordMode = 0;
  if (horizontal ? ProcessHorizontalData() : ProcessVerticalData()) SetText(turn.status, turn.done);
  Enable(1013, TRUE);
  Enable(1014, TRUE);
  // This turn's filter is complete here, so Calibrate is enabled only when the other turn's filter
  // is complete as well.
  Enable(1006, (horizontal ? m_FilterXZ.IsRecordOK() : m_FilterXY.IsRecordOK()) ? TRUE : FALSE);
  ShowIdle();
}

BOOL CDeviceCalibrateDlg::ProcessHorizontalData() { return ProcessTurn(1); }
BOOL CDeviceCalibrateDlg::ProcessVerticalData() { return ProcessTurn(2); }

// Mode 1 is the horizontal turn and any other value the vertical one. Filter runs first, then
// Select keeps kSelectCount (60) of the filtered samples, and each stage's status text replaces
// the last. If either stage returns null, the status shows the failed text and the method returns
// FALSE, leaving m_Adjust's list for the turn untouched.
BOOL CDeviceCalibrateDlg::ProcessTurn(int mode) {
  const bool horizontal = mode == 1;
  const Turn& turn = kTurns[horizontal ? 0 : 1];
  CInclineSensor_FilterCommon& filter =
      horizontal ? static_cast<CInclineSensor_FilterCommon&>(m_FilterXY) : static_cast<CInclineSensor_FilterCommon&>(m_FilterXZ);
  CGraphMagnetic& graph = horizontal ? static_cast<CGraphMagnetic&>(m_GraphXY) : static_cast<CGraphMagnetic&>(m_GraphXZ);
  PoseSensorListPtr filtered = filter.Filter();
  SetText(turn.status, turn.filtered);
  if (filtered) {
    PoseSensorListPtr selected = filter.Select(filtered.get(), kSelectCount);
    SetText(turn.status, turn.selected);
    // The filtered list is released as soon as the selection has been taken from it.
    filtered.reset();
    if (selected) {
      // The turn's list in the fit is replaced by the selected samples, and the plot is redrawn
      // from them, so the plot shows exactly what the fit will use.
      if (horizontal)
        m_Adjust.Horizontal_Clear();
      else
        m_Adjust.Vertical_Clear();
      graph.Clear();
      for (int i = 0; i < selected->GetSize(); ++i) {
        const PoseSensorData* s = (*selected)[i];
        if (!s) continue;
        if (horizontal)
          m_Adjust.Horizontal_Add(s);
        else
          m_Adjust.Vertical_Add(s);
        // Adding 0.5 before the cast rounds positive values, so 12.6 becomes 13, while -3.7
        // becomes -3.
        graph.AddTrackPoint(static_cast<int>(s->MagneticX + 0.5), static_cast<int>(s->MagneticY + 0.5),
                            static_cast<int>(s->MagneticZ + 0.5));
      }
      graph.ZoomAll();
      return TRUE;
    }
  }
  SetText(turn.status, turn.failed);
  return FALSE;
}

// Each of the four checks needs both of its fields to spread at least kMinSpread across its list.
// The horizontal list is tested on X and Y of both magnetometers, the vertical list on X and Z.
// For example, MagneticX running from -40 to 50 spreads 90 and fails, and an empty list spreads 0.
// The first failing check shows its message, writes the log and returns FALSE.
BOOL CDeviceCalibrateDlg::CheckMagneticRange() {
  const std::vector<PoseSensorData> h = List(m_Adjust, true), v = List(m_Adjust, false);
  const struct {
    const std::vector<PoseSensorData>* list;
    double PoseSensorData::*first;
    double PoseSensorData::*second;
    const char16_t* message;
  } checks[] = {
      {&h, &PoseSensorData::MagneticX, &PoseSensorData::MagneticY, u"磁传感器H-A数据错误，请重试！"},
      {&h, &PoseSensorData::Magnetic2X, &PoseSensorData::Magnetic2Y, u"磁传感器H-B数据错误，请重试！"},
      {&v, &PoseSensorData::MagneticX, &PoseSensorData::MagneticZ, u"磁传感器V-A数据错误，请重试！"},
      {&v, &PoseSensorData::Magnetic2X, &PoseSensorData::Magnetic2Z, u"磁传感器V-B数据错误，请重试！"},
  };
  for (const auto& c : checks) {
    if (Spread(*c.list, c.first) < kMinSpread || Spread(*c.list, c.second) < kMinSpread) {
      ::MessageBox(GetSafeHwnd(), c.message, u"Warning", MB_OK | MB_ICONEXCLAMATION);
      WriteCalibrationLog();
      return FALSE;
    }
  }
  return TRUE;
}

void CDeviceCalibrateDlg::WriteCalibrationLog() {
  // Without a frame, the serial is empty.
  const CString serial = g_pMainFrame ? g_pMainFrame->m_GPSManage.m_ReplyParser.deviceInfo.serial : CString();
  const CString name = CalibrationLogName(serial);
  SYSTEMTIME now{};
  GetLocalTime(&now);
  CString text;
  // The block header is stamped yyyymmdd_hhmmss from local time, followed by a column line.
  // Horizontal rows (H-  0, H-  1, ...) come before vertical ones, and each row holds twelve
  // values at %6.2f, with the last three columns taken from Sensor13 to Sensor15.
  text.Format(_T("%d%02d%02d_%02d%02d%02d Adjust:\r\n"), now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
              now.wSecond);
  text += _T("#,  Pitch, Roll, Rot, M_X, M_Y, M_Z, M2_X, M2_Y, M2_Z, A_X, A_Y, A_Z, \r\n");
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<PoseSensorData> list = List(m_Adjust, pass == 0);
    for (size_t i = 0; i < list.size(); ++i) {
      const PoseSensorData& s = list[i];
      CString row;
      row.Format(pass == 0 ? _T("H-%3d, ") : _T("V-%3d, "), static_cast<int>(i));
      for (double v : {s.Pitch, s.Roll, s.Rot, s.MagneticX, s.MagneticY, s.MagneticZ, s.Magnetic2X, s.Magnetic2Y,
                       s.Magnetic2Z, s.Sensor13, s.Sensor14, s.Sensor15}) {
        CString cell;
        cell.Format(_T("%6.2f, "), v);
        row += cell;
      }
      text += row + _T("\r\n");
    }
  }
  // Each block closes with a line of 107 '=' characters and a blank line.
  text += CString(std::u16string(107, u'=').c_str()) + _T("\r\n\r\n");
  AppendTextFile(name, text, FALSE);
}

// Checks run in order: horizontal turn complete, vertical turn complete, then magnetometer spread.
// The first one to fail stops the calibration with its own message.
void CDeviceCalibrateDlg::OnCalibrate() {
  if (!m_FilterXY.IsRecordOK()) {
    ::MessageBox(GetSafeHwnd(), u"水平数据没有准备好，不能校正！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!m_FilterXZ.IsRecordOK()) {
    ::MessageBox(GetSafeHwnd(), u"竖直数据没有准备好，不能校正！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!CheckMagneticRange()) return;
  // Routing is off while the fit runs and its boxes are up, and it is turned back on afterwards
  // whatever the outcome. OnReceiverData still drops bytes while no turn records.
  Register(false);
  if (!m_Adjust.Adjust()) {
    ::MessageBox(GetSafeHwnd(), u"校正失败，请重新采集数据！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    WriteCalibrationLog();
  } else if (::MessageBox(GetSafeHwnd(), u"校准计算成功，确定使用该参数?", u"Note", MB_YESNO | MB_ICONQUESTION) ==
                 IDYES &&
             g_pMainFrame) {
    CInclineSensor_Position& incline = g_pMainFrame->m_InclineSensor;
    incline.SetMagneticCorrectPar_A(m_Adjust.GetCorrectPar_A());
    incline.SetMagneticCorrectPar_B(m_Adjust.GetCorrectPar_B());
    incline.SetMagneticTranslationPar(m_Adjust.GetCoorTrans());
    SendSensorCalibration();
  }
  Register(true);
}
