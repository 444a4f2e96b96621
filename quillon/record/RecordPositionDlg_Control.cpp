// The control-point mode of the recording dialog: samples of fixed
// solutions taken by a one-second timer in rounds, a receiver reset between
// rounds, and the report at the end.
#include <cmath>
#include <fstream>

#include "platform/CodePage.h"
#include "platform/DevicePath.h"
#include "project/Project.h"
#include "record/AntennaReduction.h"
#include "record/ControlPointReport.h"
#include "record/RecordPositionDlg.h"
#include "satwire/GPSCommand.h"
#include "shell/FixFields.h"
#include "shell/MainFrame.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
// Indices into ControlTick's wait texts: the interval between samples, the delay after a fix is
// regained, and the wait after a receiver reset.
enum WaitKind { WAIT_INTERVAL = 0, WAIT_FIXED_DELAY = 1, WAIT_RESET = 2 };
// The PosType value that rounds sample; any other quality pauses sampling.
constexpr int kFixedQuality = 4;

}  // namespace

// The counter restarts at 0 and ControlTick raises it once per tick until it reaches the length.
void CRecordPositionDlg::StartWait(int kind, int length) {
  m_bWaiting = 1;
  m_nWaitKind = kind;
  m_nWaitLength = length;
  m_nWaitCounter = 0;
}

void CRecordPositionDlg::OnTimer(UINT_PTR id) {
  if (id != kControlTimer) {
    CDialog::OnTimer(id);
    return;
  }
  // Ticks count only once a fix has arrived; the flag is cleared by a tick
  // that reaches the sampling step.
  if (!m_LastFix.Valid) return;
  ControlTick();
}

void CRecordPositionDlg::ControlTick() {
  const StoreCondition& c = m_ControlCondition;
  CString text;
  // Every tick with a fix counts, waiting or not; the report takes this count as its seconds.
  ++m_nTickCount;
  if (m_bWaiting) {
    ++m_nWaitCounter;
    static const char16_t* const kWaitTexts[3] = {u"间隔等待..%d", u"固定解延迟等待..%d", u"等待固定解..%d"};
    if (m_nWaitKind >= 0 && m_nWaitKind < 3) {
      text.Format(kWaitTexts[m_nWaitKind], m_nWaitLength - m_nWaitCounter);
      SetRow(m_ListQuality, 1, text);
    }
    // With length 3 the first two ticks show 2 and 1; the third shows 0 and goes on to the quality
    // test in the same tick.
    if (m_nWaitCounter < m_nWaitLength) return;
    m_bWaiting = 0;
  }
  const int quality = m_LastFix.PosType;
  // m_nPrevQuality starts at -1, so the first fixed solution also counts as regained and every
  // fixed period begins with the FixedDeleay wait.
  if (m_nPrevQuality != kFixedQuality && quality == kFixedQuality) m_bRegain = 1;
  m_nPrevQuality = quality;
  if (m_bRegain) {
    if (quality == kFixedQuality) {
      m_bRegain = 0;
      StartWait(WAIT_FIXED_DELAY, c.FixedDeleay);
    }
    return;
  }
  // A fix that is not fixed takes no sample and keeps Valid, so the next tick tests the same fix
  // again.
  if (quality != kFixedQuality) return;

  UpdateData(TRUE);
  if (m_nRoundIndex < c.RepeatCount) {
    if (m_nRoundSamples < c.SmoothCount) {
      // The interval wait starts before the sample, so samples lie at least SmoothInterval ticks
      // apart; a sample failing CheckLimit is not counted and its number is tried again after the
      // interval.
      StartWait(WAIT_INTERVAL, c.SmoothInterval);
      text.Format(u"次数%d/%d,点数%d/%d", m_nRoundIndex + 1, c.RepeatCount, m_nRoundSamples + 1, c.SmoothCount);
      SetRow(m_ListQuality, 0, text, kWhite);
      CString reason;
      if (m_Smooth.CheckLimit(m_LastFix, reason)) {
        m_arrRoundSamples.Add(m_LastFix);
        AddRoundSample(m_LastFix);
        ++m_nRoundSamples;
      } else {
        // The count shown is the samples of finished rounds plus those of this round.
        text.Format(u"<%d/%d>超过限制!", static_cast<int>(m_arrAllSamples.GetSize()) + m_nRoundSamples,
                    c.RepeatCount * c.SmoothCount);
        SetRow(m_ListQuality, 0, text, kRed);
      }
    } else {
      // A round closes on the first sampling tick after its last sample.
      EndRound();
      ++m_nRoundIndex;
      m_nRoundSamples = 0;
      if (m_nRoundIndex < c.RepeatCount) {
        // Each round rests on an ambiguity fix of its own.
        if (CGPSCommand* command = g_pMainFrame->m_GPSManage.GetGPSCommand()) command->Send(CString(u"SET,GPS.RTKRESET"));
        // The reset wait lasts FixedDeleay ticks; m_bRegain then holds sampling until the solution
        // is fixed again, which starts another fixed-delay wait.
        StartWait(WAIT_RESET, c.FixedDeleay);
        m_bRegain = 1;
      } else {
        KillTimer(kControlTimer);
        m_Smooth.Finish();
        EndControlMeasurement();
        ShowPosition(m_Smooth.GetAveragePosition());
        text.Format(u"<%d/%d>采集完成!", static_cast<int>(m_arrAllSamples.GetSize()), c.RepeatCount * c.SmoothCount);
        SetRow(m_ListQuality, 0, text, kWhite);
        text.Format(u"<%d/%d>%s", m_LastFix.SatellitesLocked, m_LastFix.SatellitesTracked,
                    m_LastFix.PosState.GetString());
        SetRow(m_ListQuality, 1, text);
        WriteControlReport();
      }
    }
  }
  // Cleared so the next sampling step waits for a newer fix from OnPositionUpdate.
  m_LastFix.Valid = 0;
  UpdateData(FALSE);
}

// Called after the sample is added to the round, so n includes it; the coordinate rows show the
// round's running mean, e.g. x values 10.000 and 10.004 show 10.0020.
void CRecordPositionDlg::AddRoundSample(const CGPSPositionData& sample) {
  m_dRoundSumX += sample.Grid.x;
  m_dRoundSumY += sample.Grid.y;
  m_dRoundSumH += sample.Grid.h;
  const int n = static_cast<int>(m_arrRoundSamples.GetSize());
  if (n == 0) return;
  CString text;
  const int first = FirstCoordinateRow();
  const double sums[3] = {m_dRoundSumX, m_dRoundSumY, m_dRoundSumH};
  for (int i = 0; i < 3; ++i) {
    text.Format(u"%.4f", sums[i] / n);
    SetRow(m_ListPosition, first + i, text);
  }
}

// Samples within the tolerances of their round's mean enter the average;
// every sample is kept for the report, the last of a round first.
void CRecordPositionDlg::EndRound() {
  const int n = static_cast<int>(m_arrRoundSamples.GetSize());
  if (n > 0) {
    double x = 0, y = 0, h = 0;
    for (int i = 0; i < n; ++i) {
      x += m_arrRoundSamples[i].Grid.x;
      y += m_arrRoundSamples[i].Grid.y;
      h += m_arrRoundSamples[i].Grid.h;
    }
    x /= n;
    y /= n;
    h /= n;
    // Walking backwards stores the labels of a three-sample first round as "1c", "1b", "1a".
    for (int i = n - 1; i >= 0; --i) {
      const CGPSPositionData& s = m_arrRoundSamples[i];
      CString label;
      label.Format(u"%d%c", m_nRoundIndex + 1, static_cast<char16_t>(u'a' + i));
      // x and y are each held to the plane limit and h to the height limit; a sample outside them
      // is left out of the average but kept for the report.
      if (std::fabs(s.Grid.x - x) <= m_ControlCondition.LimitPlane &&
          std::fabs(s.Grid.y - y) <= m_ControlCondition.LimitPlane &&
          std::fabs(s.Grid.h - h) <= m_ControlCondition.LimitHight)
        m_Smooth.AddPosition(s, 0);
      m_arrAllSamples.Add(s);
      m_arrSampleLabels.Add(label);
    }
  }
  // The sums reset even after an empty round, so the next round's running mean starts from zero.
  m_arrRoundSamples.RemoveAll();
  m_dRoundSumX = m_dRoundSumY = m_dRoundSumH = 0.0;
}

void CRecordPositionDlg::EndControlMeasurement() {
  CWnd* stop = GetDlgItem(1010);
  stop->EnableWindow(FALSE);
  stop->ShowWindow(SW_HIDE);
  m_btnOK.ShowWindow(SW_SHOW);
  m_btnOK.EnableWindow(TRUE);
  CGPSPositionData& avg = m_Smooth.AverageRef();
  // Without a valid average the buttons are reset but nothing is reduced or shown.
  if (!avg.Valid) return;
  RefreshAntenna();
  // Each sample was reduced by the antenna height of its own second, which
  // may have changed during the rounds: every one is brought to the typed
  // height by its own, and so is the average.
  ReduceToAntennaHeight(*g_pMainFrame, avg, m_Antenna.AntennaHeight);
  for (INT_PTR i = 0; i < m_arrAllSamples.GetSize(); ++i)
    ReduceToAntennaHeight(*g_pMainFrame, m_arrAllSamples[i], m_Antenna.AntennaHeight);
  ShowPosition(avg);
  m_btnOK.EnableWindow(TRUE);
}

void CRecordPositionDlg::WriteControlReport() {
  ControlReportData data;
  data.Name = m_strName;
  data.AntennaHeight = m_Antenna.AntennaHeight;
  data.Seconds = m_nTickCount;
  data.Average = m_Smooth.GetAveragePosition();
  for (INT_PTR i = 0; i < m_arrAllSamples.GetSize(); ++i) {
    data.Samples.push_back(m_arrAllSamples[i]);
    data.Labels.push_back(m_arrSampleLabels[i]);
  }
  data.LimitPlane = m_ControlCondition.LimitPlane;
  data.LimitHight = m_ControlCondition.LimitHight;
  data.AveragedEpochs = m_Smooth.GetCount();

  // The file name is built from the point name and the UTC time of the last fix.
  const CString path = g_pMainFrame->m_Project.GetDataPath() + ControlReportFileName(m_strName, m_LastFix.UTCTime);
  std::ofstream out(platform::MapDevicePath(path.GetString()), std::ios::binary | std::ios::trunc);
  // If the file cannot be opened, no report is written and m_strReportPath keeps its earlier
  // value.
  if (!out) return;
  for (const CString& line : ControlReportLines(data))
    out << platform::ToMultiByte(std::u16string_view(line.GetString(), line.GetLength())) << "\r\n";
  out.close();
  // Testing after close catches failed writes, so m_strReportPath is set only for a complete file.
  if (!out) return;
  m_strReportPath = path;

  m_btnOK.SetFocus();
  CString question;
  question.Format(u"报告生成成功,报告文件为:\r\n%s\r\n是否现在查看?", path.GetString());
  if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.hwnd = GetSafeHwnd();
  // A null verb asks the shell for the file type's default action.
  info.lpVerb = nullptr;
  info.lpFile = path.GetString();
  info.lpParameters = u"";
  info.nShow = SW_SHOWNORMAL;
  // Without a viewer the report is only written: say where it is.
  if (!ShellExecuteEx(&info)) {
    CString text;
    text.Format(u"没有可以打开报告的程序，报告文件为:\r\n%s", path.GetString());
    MessageBox(text, u"Prompt", MB_OK | MB_ICONINFORMATION);
  }
}
