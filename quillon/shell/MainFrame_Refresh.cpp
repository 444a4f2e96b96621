// Recomputing the stored points of the open data file: after the coordinate
// system changed (every point, or the survey points on the user's command)
// and after a station calibration (the survey points measured from the
// current base). Each run writes in one transaction and keeps nothing of
// itself when a single row cannot be written.
#include <algorithm>
#include <cmath>
#include <memory>

#include "common/Progress_SimpleDlg.h"
#include "coordsys/BaseChangeCorrect.h"
#include "coordsys/BaseChangeRule.h"
#include "project/LogFile.h"
#include "project/PointData.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "shell/MainFrame.h"

namespace {

// Base positions are stored with more decimals than any fix repeats.
constexpr double kSameBaseTolerance = 1e-8;
// A base latitude this close to 0 is no usable base position.
constexpr double kNoBaseLatitude = 1e-6;

// The simple progress dialog of one refresh, fed with rising percentages;
// it goes away with the refresh on every way out.
class RefreshProgress {
 public:
  RefreshProgress(CWnd* parent, const CString& dataFileName) : m_Dlg(std::make_unique<CProgress_SimpleDlg>(parent)) {
    m_Dlg->Create(parent);
    m_Dlg->ShowWindow(SW_SHOW);
    m_Dlg->UpdateWindow();
    CString status;
    status.Format(u"正在刷新%s...", dataFileName);
    m_Dlg->SetStatusText(status);
  }
  ~RefreshProgress() {
    if (m_Dlg->GetSafeHwnd()) m_Dlg->DestroyWindow();
  }
  RefreshProgress(const RefreshProgress&) = delete;
  RefreshProgress& operator=(const RefreshProgress&) = delete;

  void Step(INT_PTR done, INT_PTR total) {
    const int percent = static_cast<int>(static_cast<double>(done) * 100.0 / static_cast<double>(total) + 0.5);
    if (percent > m_nLast) Send(percent);
  }
  void Finish() { Send(100); }

 private:
  void Send(int percent) {
    m_nLast = percent;
    if (!m_Dlg->GetSafeHwnd()) return;
    GPSCommandProgress progress;
    progress.Done = percent;
    progress.Total = 100;
    progress.Text.Format(u"%d%%", percent);
    m_Dlg->SendMessage(WM_COMMAND_PROGRESS, reinterpret_cast<WPARAM>(&progress), 100);
  }

  std::unique_ptr<CProgress_SimpleDlg> m_Dlg;
  int m_nLast = 0;
};

// The data file's name as the project knows it, else as the file is named.
CString DataFileName(CMainFrame& frame) {
  CString name = frame.m_Project.GetDataOption().DataFileName;
  if (name.IsEmpty()) {
    name = frame.m_PointManage.GetFilePath();
    const int slash = std::max(name.ReverseFind(u'\\'), name.ReverseFind(u'/'));
    name = name.Mid(slash + 1);
  }
  return name;
}

// A password-protected coordinate system is used only for fixes up to its
// validity date: the newest stored fix must not be later.
BOOL CoordinateSystemExpired(CMainFrame& frame) {
  if (!frame.m_CoordinateSystem.IsEncrypt()) return FALSE;
  PointData newest;
  if (!frame.m_PointManage.GetLastPoint(newest, POINTTYPE_ALL) || newest.GPSID.IsEmpty()) return FALSE;
  std::unique_ptr<GPSCoordinateData> row(frame.m_PointManage.LoadGPSCoordinate(newest.GPSID));
  if (!row) return FALSE;
  const SYSTEMTIME limit = frame.m_CoordinateSystem.GetLimitDate();
  const DateData& fix = row->Position.UTCDate;
  if (fix.Year != limit.wYear) return fix.Year > limit.wYear;
  if (fix.Month != limit.wMonth) return fix.Month > limit.wMonth;
  return fix.Day > limit.wDay;
}

BOOL IsBasePoint(const PointData& p) { return p.NAME.Left(5) == u"Base_"; }

BOOL SameBase(const BaseStationBlock& stored, const BaseStationBlock& current) {
  return std::fabs(stored.BLH.B - current.BLH.B) <= kSameBaseTolerance &&
         std::fabs(stored.BLH.L - current.BLH.L) <= kSameBaseTolerance &&
         std::fabs(stored.BLH.H - current.BLH.H) <= kSameBaseTolerance && stored.StationID == current.StationID;
}

// What both refreshes share: the expiry check, the progress, the one
// transaction and the log lines ("<prefix>刷新数据文件<name>成功/失败！").
class RefreshRun {
 public:
  RefreshRun(CMainFrame& frame, const char16_t* logPrefix) : m_Frame(frame), m_Prefix(logPrefix) {}

  // Loads the points of the given type and opens the transaction. The count
  // of points, or 0 when there is nothing to do or the run already failed.
  INT_PTR Start(int pointType) {
    if (CoordinateSystemExpired(m_Frame)) {
      ::MessageBox(m_Frame.GetSafeHwnd(), u"参数转换文件过期，请检查！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
      return 0;
    }
    m_Name = DataFileName(m_Frame);
    m_Progress = std::make_unique<RefreshProgress>(m_Frame.GetSafeHwnd() ? &m_Frame : nullptr, m_Name);
    if (!m_Frame.m_PointManage.LoadPoints(pointType)) return Fail();
    const INT_PTR count = m_Frame.m_PointManage.m_PointList.GetSize();
    if (count == 0) return 0;
    if (!m_Frame.m_PointManage.BeginTransaction()) return Fail();
    return count;
  }
  void Step(INT_PTR done, INT_PTR total) { m_Progress->Step(done, total); }
  // A row could not be written: nothing of the run is kept.
  BOOL Abort() {
    m_Frame.m_PointManage.RollbackTransaction();
    return Fail();
  }
  BOOL Finish() {
    if (!m_Frame.m_PointManage.CommitTransaction()) return Abort();
    m_Progress->Finish();
    if (m_Frame.m_hWndView) ::SendMessage(m_Frame.m_hWndView, WM_VIEW_COMMAND, 0, VIEW_LOAD_SURVEY);
    Log(u"%s刷新数据文件%s成功！\r\n");
    return TRUE;
  }

 private:
  BOOL Fail() {
    Log(u"%s刷新数据文件%s失败！\r\n");
    return FALSE;
  }
  void Log(const char16_t* format) {
    CString line;
    line.Format(format, m_Prefix, m_Name);
    m_Frame.m_LogFile.WriteString(line);
  }

  CMainFrame& m_Frame;
  CString m_Prefix;
  CString m_Name;
  std::unique_ptr<RefreshProgress> m_Progress;
};

}  // namespace

BOOL CMainFrame::RefreshDataFile() {
  ++m_nRefreshDataFileCalls;
  RefreshRun run(*this, u"");
  const INT_PTR count = run.Start(POINTTYPE_ALL);
  if (count == 0) return FALSE;

  for (INT_PTR i = 0; i < count; ++i) {
    const PointData& p = m_PointManage.m_PointList[i];
    BOOL written = TRUE;
    if (p.PointType == POINTTYPE_ASSISTANT) {
      // An assistant point keeps the coordinates it was given.
    } else if (p.PointType == POINTTYPE_SURVEY || p.CoordinateType == 1) {
      xyhCoord grid;
      m_CoordinateConvert.BLHToxyh(BLHCoord{p.Latitude, p.Longitude, p.Altitude}, grid);
      written = m_PointManage.UpdatePointPlane(p.ID, grid);
    } else {
      // Entered as grid coordinates: those stay, and the geodetic ones
      // follow the new system so that maps and geodetic exports agree.
      BLHCoord geodetic;
      m_CoordinateConvert.xyhToBLH(xyhCoord{p.North, p.East, p.Height}, geodetic);
      if (std::isfinite(geodetic.B) && std::isfinite(geodetic.L) && std::isfinite(geodetic.H))
        written = m_PointManage.UpdatePointGeodetic(p.ID, geodetic);
    }
    if (!written) return run.Abort();
    run.Step(i + 1, count);
  }
  return run.Finish();
}

BOOL CMainFrame::RefreshDataFileForStationCalibration() {
  ++m_nRefreshDataFileForStationCalibrationCalls;
  const BaseStationBlock base = m_CurrentPosition.Base;
  if (!base.Valid) {
    AfxMessageBox(u"基站坐标无效，不能进行刷新！");
    return FALSE;
  }
  RefreshRun run(*this, u"测站校准-");
  const INT_PTR count = run.Start(POINTTYPE_SURVEY);
  if (count == 0) return FALSE;

  const BaseChangeCorrectParameter par = m_BaseChangeCorrect.GetCorrectPar();
  INT_PTR handled = 0;
  // From the newest point back: the points measured from the current base
  // were stored last, and the first from another base ends the run.
  for (INT_PTR i = count - 1; i >= 0; --i) {
    PointData p = m_PointManage.m_PointList[i];
    run.Step(++handled, count);
    // A base point holds the base's own position, not a corrected fix.
    if (IsBasePoint(p)) continue;
    std::unique_ptr<GPSCoordinateData> row(m_PointManage.LoadGPSCoordinate(p.GPSID));
    if (!row) continue;
    if (!SameBase(row->Position.Base, base) && std::fabs(base.BLH.B) > kNoBaseLatitude) break;

    // The same rule as each live fix, then the antenna height off; the
    // geodetic coordinates are written too, so a later refresh keeps them.
    BLHCoord corrected = ApplyBaseChangeRule(m_ConvertWGS84, par, row->Position.Position);
    corrected.H -= row->Antenna.AntennaHeight;
    xyhCoord grid;
    m_CoordinateConvert.BLHToxyh(corrected, grid);
    p.Latitude = corrected.B;
    p.Longitude = corrected.L;
    p.Altitude = corrected.H;
    p.North = grid.x;
    p.East = grid.y;
    p.Height = grid.h;
    if (!m_PointManage.UpdateBaseChangeCorrect(row->ID, par.DLatitude, par.DLongitude, par.DAltitude, par.Dx, par.Dy,
                                               par.Dh) ||
        !m_PointManage.UpdatePoint(p))
      return run.Abort();
  }
  return run.Finish();
}

// Refresh (32868): the survey points' grid coordinates from their geodetic
// ones, after the user agreed to overwrite them.
void CMainFrame::OnRefreshData() {
  if (!m_Project.IsOpen()) {
    ::MessageBox(GetSafeHwnd(), u"工程文件没有打开，不能保存数据！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!m_PointManage.IsOpen()) {
    ::MessageBox(GetSafeHwnd(), u"没有打开记录文件，不能保存数据！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (::MessageBox(GetSafeHwnd(), u"数据刷新将覆盖原来所有地方坐标，是否继续？", u"Warning",
                   MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  if (!m_PointManage.LoadPoints(POINTTYPE_SURVEY)) {
    ::MessageBox(GetSafeHwnd(), u"读取数据错误，数据刷新失败！", u"Error", MB_OK | MB_ICONSTOP);
    return;
  }
  const INT_PTR count = m_PointManage.m_PointList.GetSize();
  if (count == 0) {
    ::MessageBox(GetSafeHwnd(), u"没有数据，不能刷新！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // All or nothing: a row that cannot be written must not leave the file
  // half in the old system while the user is told it is done.
  BOOL written = m_PointManage.BeginTransaction();
  for (INT_PTR i = 0; written && i < count; ++i) {
    const PointData& p = m_PointManage.m_PointList[i];
    xyhCoord grid;
    m_CoordinateConvert.BLHToxyh(BLHCoord{p.Latitude, p.Longitude, p.Altitude}, grid);
    written = m_PointManage.UpdatePointPlane(p.ID, grid);
  }
  if (!written || !m_PointManage.CommitTransaction()) {
    m_PointManage.RollbackTransaction();
    ::MessageBox(GetSafeHwnd(), u"数据刷新失败！", u"Error", MB_OK | MB_ICONSTOP);
    return;
  }
  if (m_hWndView) ::SendMessage(m_hWndView, WM_VIEW_COMMAND, 0, VIEW_LOAD_SURVEY);
  ::MessageBox(GetSafeHwnd(), u"数据刷新完成！", u"Prompt", MB_OK | MB_ICONINFORMATION);
}
