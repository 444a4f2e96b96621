/*
 * Writes the project log. BuildFileName picks one file per opening, named after the fix time or
 * the controller clock, and Open appends to that file. Every write method formats its text and
 * passes it to WriteString, which writes it as ANSI bytes. m_bOpen is the shared state: each write
 * checks it first, and a failed write aborts the file and clears it, so every later write returns
 * FALSE until Open succeeds again. WriteCoordinateSystem writes each parameter group as a bare
 * title line followed by "[key]:value" lines.
 */
#include "project/LogFile.h"

#include "platform/Time.h"
#include "project/Project.h"

// Close acts only while m_bOpen is set, so destroying a log that was never opened, or that failed,
// does nothing more.
CLogFile::~CLogFile() { Close(); }

namespace {

// "%d-%02d-%02d %02d:%02d:%02d" or, packed, "%d%02d%02d_%02d%02d%02d".
CString DateTimeText(const WholeSecondTime& t, bool packed) {
  // The packed form has no separators so it can sit in a file name; every field but the year is
  // zero-padded, e.g. hour 9, minute 5, second 0 ends the packed text with "_090500".
  CString text;
  text.Format(packed ? _T("%d%02d%02d_%02d%02d%02d") : _T("%d-%02d-%02d %02d:%02d:%02d"), t.Year, t.Month, t.Day,
              t.Hour, t.Minute, t.Second);
  return text;
}

// The controller's own clock, with milliseconds dropped.
WholeSecondTime ControllerClock() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return WholeSecondTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace

CString CLogFile::BuildFileName(CString logFolder, BOOL fixValid, int year, int month, int day, int hour, int minute,
                                double second) {
  // A valid fix names the file by the receiver's time, rounded to the second; otherwise the
  // controller's clock is used.
  const WholeSecondTime t = fixValid ? RoundToWholeSecond(year, month, day, hour, minute, second) : ControllerClock();
  // Two openings within the same second build the same name, and Open then appends to the existing
  // file rather than replacing it.
  return logFolder + _T("\\") + DateTimeText(t, true) + _T(".txt");
}

BOOL CLogFile::Open(CString path) {
  path.Trim();
  // A blank path is refused before Close, so the current log stays open.
  if (path.IsEmpty()) return FALSE;
  // The previous log is closed first; if the open below fails, no log is left open.
  Close();
  // modeCreate with modeNoTruncate creates a missing file but keeps an existing one's contents;
  // SeekToEnd then makes each write an append.
  if (!m_File.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite)) return FALSE;
  m_File.SeekToEnd();
  m_strPath = path;
  m_bOpen = TRUE;
  return TRUE;
}

void CLogFile::Close() {
  if (m_bOpen) m_File.Close();
  m_bOpen = FALSE;
}

BOOL CLogFile::WriteString(CString text) {
  if (!m_bOpen) return FALSE;
  const std::string bytes = text.ToAnsi();
  try {
    // The whole string goes in one write; the byte count is narrowed to UINT.
    m_File.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  } catch (CFileException* e) {
    e->Delete();
    // A full or lost card: the log stays closed until the next project.
    m_File.Abort();
    // Clearing the flag makes IsOpen report FALSE and turns every later write into an immediate
    // FALSE.
    m_bOpen = FALSE;
    return FALSE;
  }
  return TRUE;
}

BOOL CLogFile::WriteItemText(CString key, CString value) {
  CString text;
  // One entry per line, e.g. key "Use" and value "1" give "[Use]:1\r\n".
  text.Format(_T("[%s]:%s\r\n"), key, value);
  return WriteString(text);
}

BOOL CLogFile::WriteItemDouble(CString key, double value) {
  CString text;
  // Sixteen fixed decimals, never an exponent, e.g. 0.5 is written as "0.5000000000000000".
  text.Format(_T("%.16f"), value);
  return WriteItemText(key, text);
}

BOOL CLogFile::WriteItemInt(CString key, int value) {
  CString text;
  text.Format(_T("%d"), value);
  return WriteItemText(key, text);
}

BOOL CLogFile::WriteTimeStamp(int year, int month, int day, int hour, int minute, double second) {
  if (!m_bOpen) return FALSE;
  // Checked before formatting so a closed log skips the work; the UTC half is the caller's time
  // rounded to the second, the local half the controller's clock.
  const WholeSecondTime utc = RoundToWholeSecond(year, month, day, hour, minute, second);
  return WriteString(_T("[Local Time]: ") + DateTimeText(ControllerClock(), false) + _T("-[GPS UTC Time]: ") +
                     DateTimeText(utc, false) + _T("\r\n"));
}

BOOL CLogFile::WriteCoordinateSystem(CoordinateSystem_Parameter par) {
  if (!WriteItemText(_T("Name"), par.Name)) return FALSE;
  // These helpers drop each write's result, so once the Name line is written the method returns
  // TRUE whatever the later writes do.
  auto group = [this](LPCTSTR title) { WriteString(CString(title) + _T("\r\n")); };
  auto real = [this](LPCTSTR key, double value) { WriteItemDouble(key, value); };
  auto integer = [this](LPCTSTR key, int value) { WriteItemInt(key, value); };

  // Group titles are bare lines without brackets; the "[key]:value" lines after each title belong
  // to that group.
  group(_T("CoordinateSystem_EllipsoidParameter"));
  WriteItemText(_T("Name"), par.EllipsoidPar.Name);
  real(_T("Axis"), par.EllipsoidPar.Axis);
  real(_T("ReciprocalofFlatRate"), par.EllipsoidPar.ReciprocalofFlatRate);

  const CoordinateSystem_ProjectParameter& p = par.ProjectPar;
  group(_T("CoordinateSystem_ProjectParameter"));
  // The projection type is an enum and is written as its integer value.
  integer(_T("Type"), static_cast<int>(p.Type));
  real(_T("CentralMeridian"), p.CentralMeridian);
  real(_T("Tx"), p.Tx);
  real(_T("Ty"), p.Ty);
  real(_T("TK"), p.TK);
  real(_T("ProjectionHeight"), p.ProjectionHeight);
  real(_T("ReferenceLongitude"), p.ReferenceLongitude);
  real(_T("ReferenceLatitude"), p.ReferenceLatitude);
  real(_T("Parallel1"), p.Parallel1);
  real(_T("Parallel2"), p.Parallel2);

  const CoordinateSystem_SevenParameter& s = par.SevenPar;
  group(_T("CoordinateSystem_SevenParameter"));
  integer(_T("Use"), s.Use);
  real(_T("DX"), s.DX);
  real(_T("DY"), s.DY);
  real(_T("DZ"), s.DZ);
  real(_T("RX"), s.RX);
  real(_T("RY"), s.RY);
  real(_T("RZ"), s.RZ);
  real(_T("K"), s.K);

  const CoordinateSystem_FourParameter& f = par.FourPar;
  group(_T("CoordinateSystem_FourParameter"));
  integer(_T("Use"), f.Use);
  real(_T("Cx"), f.Cx);
  real(_T("Cy"), f.Cy);
  real(_T("Ca"), f.Ca);
  real(_T("Ck"), f.Ck);
  real(_T("Orgx"), f.Orgx);
  real(_T("Orgy"), f.Orgy);

  const CoordinateSystem_HeightFittingParameter& h = par.HeightFittingPar;
  group(_T("CoordinateSystem_HeightFittingParameter"));
  integer(_T("Use"), h.Use);
  real(_T("a0"), h.a0);
  real(_T("a1"), h.a1);
  real(_T("a2"), h.a2);
  real(_T("a3"), h.a3);
  real(_T("a4"), h.a4);
  real(_T("a5"), h.a5);
  real(_T("x0"), h.x0);
  real(_T("y0"), h.y0);

  const CoordinateSystem_CorrectParameter& c = par.CorrectPar;
  group(_T("CoordinateSystem_CorrectParameter"));
  integer(_T("Use"), c.Use);
  real(_T("Dx"), c.Dx);
  real(_T("Dy"), c.Dy);
  real(_T("Dh"), c.Dh);

  const CoordinateSystem_VerticalBalancingParameter& v = par.VerticalPar;
  group(_T("VerticalParameter"));
  integer(_T("Use"), v.Use);
  integer(_T("Mode"), v.Mode);
  real(_T("Orgx"), v.Orgx);
  real(_T("Orgy"), v.Orgy);
  real(_T("DH"), v.DH);
  real(_T("NorthSlope"), v.NorthSlope);
  real(_T("EastSlope"), v.EastSlope);
  return TRUE;
}
