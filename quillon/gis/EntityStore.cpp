/*
 * Makes new feature identifiers from the local clock and builds the data call-back line for a
 * stored vertex. NewEntityID turns the time into a number, then queries the open file's
 * EntityIndex until the number is unused. DataCallbackLine formats a vertex and its fix as text,
 * and DataCallbackBytes converts that text for sending.
 */
#include "gis/EntityStore.h"

#include <cmath>

#include "common/AngleText.h"
#include "platform/CodePage.h"
#include "platform/CppSQLite3.h"
#include "platform/Numbers.h"
#include "platform/Time.h"
#include "project/PointManage.h"

// For 5 March at 14:07:09 the text is "0305140709", read as 305140709; the largest possible value,
// 1231235959, still fits a 32-bit long.
long NewEntityID(CPointManage& manage, const SYSTEMTIME& now) {
  CString text;
  text.Format(u"%02d%02d%02d%02d%02d", now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
  long id = _ttol(text);
  // With no open database the clock value is returned unchecked.
  if (!manage.m_DB.isOpen()) return id;
  try {
    CppSQLite3Statement taken = manage.m_DB.compileStatement("select count(*) from EntityIndex where EntityID=?;");
    // One prepared statement is rebound for each try; every number found taken moves the candidate
    // up by one.
    for (;;) {
      taken.bind(1, static_cast<long long>(id));
      CppSQLite3Query q = taken.execQuery();
      const bool used = !q.eof() && q.getIntField(0) > 0;
      q.finalize();
      taken.reset();
      if (!used) break;
      ++id;
    }
  } catch (CppSQLite3Exception&) {
    // The store that follows reports the database's trouble.
  }
  // After a database error this is the number reached so far, which may still be taken.
  return id;
}

long NewEntityID(CPointManage& manage) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return NewEntityID(manage, now);
}

CString DataCallbackLine(const PointGPSData& vertex, const GPSCoordinateData& record) {
  const CGPSPositionData& fix = record.Position;
  CString line;
  line.Format(u"###,%s,%s,%s,%s,%.4f,%.4f,%.4f,%.4f,%s,%d,%.3f,%.3f,%.3f,%04d-%02d-%02d %02d:%02d:%02d,\r\n",
              vertex.NAME, vertex.CODE, AngleToString(vertex.Latitude, ANGLE_FORMAT_SYMBOL_DMS, 6),
              AngleToString(vertex.Longitude, ANGLE_FORMAT_SYMBOL_DMS, 6), vertex.Altitude, vertex.North, vertex.East,
              vertex.Height, fix.PosState, fix.SatellitesLocked, fix.PDOP, fix.HRMS, fix.VRMS, fix.LocalDate.Year,
              fix.LocalDate.Month, fix.LocalDate.Day, fix.LocalTime.Hour, fix.LocalTime.Minute,
              static_cast<int>(fix.LocalTime.Second));
  return line;
}

std::string DataCallbackBytes(const PointGPSData& vertex, const GPSCoordinateData& record) {
  return platform::ToMultiByte(DataCallbackLine(vertex, record).str(), CP_GBK);
}
