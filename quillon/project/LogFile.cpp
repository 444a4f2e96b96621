#include "project/LogFile.h"

#include <fstream>

#include "platform/DevicePath.h"

BOOL CLogFile::Open(CString path) {
  std::ofstream out(platform::MapDevicePath(path.GetString()), std::ios::binary | std::ios::app);
  if (!out) return FALSE;
  m_strPath = path;
  return TRUE;
}

void CLogFile::Close() { m_strPath.Empty(); }

BOOL CLogFile::WriteString(CString text) {
  if (!IsOpen()) return FALSE;
  std::ofstream out(platform::MapDevicePath(m_strPath.GetString()), std::ios::binary | std::ios::app);
  if (!out) return FALSE;
  std::string bytes = (text + _T("\r\n")).ToAnsi();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.good() ? TRUE : FALSE;
}

void CLogFile::WriteTimeStamp(int year, int month, int day, int hour, int minute, double second) {
  if (!IsOpen()) return;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  CString line;
  line.Format(_T("%d-%02d-%02d %02d:%02d:%02d"), now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
              now.wSecond);
  WriteString(line);
  line.Format(_T("UTC %d-%02d-%02d %02d:%02d:%05.2f"), year, month, day, hour, minute, second);
  WriteString(line);
}

void CLogFile::WriteCoordinateSystem(CoordinateSystem_Parameter par) {
  if (!IsOpen()) return;
  CString line;
  line.Format(_T("Ellipsoid=%.3f,%.9f"), par.EllipsoidPar.Axis, par.EllipsoidPar.ReciprocalofFlatRate);
  WriteString(line);
  line.Format(_T("CentralMeridian=%.9f"), par.ProjectPar.CentralMeridian);
  WriteString(line);
}
