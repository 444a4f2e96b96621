// Row operations of the survey database.
#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "project/PointManage.h"

using pointmanage::Int;
using pointmanage::Real;
using pointmanage::Text;

namespace {

DateData ParseDate(const CString& text) {
  // "year-month-day"
  DateData d;
  // Tokenize advances pos and sets it negative at the end of the text, so the checks stop reading
  // once the parts run out.
  int pos = 0;
  d.Year = _ttoi(text.Tokenize(u"-", pos));
  if (pos >= 0) d.Month = _ttoi(text.Tokenize(u"-", pos));
  if (pos >= 0) d.Day = _ttoi(text.Tokenize(u"-", pos));
  return d;
}

// Seconds of a time of day, a leap second included. A file from elsewhere
// may hold any number here; one outside is no time and reads as 0, so that
// whole seconds taken from it always fit an int.
double SecondsOfDay(double s) { return s >= 0.0 && s < 61.0 ? s : 0.0; }

TimeData ParseTime(const CString& text) {
  // "hour:minute:seconds"
  TimeData t;
  int pos = 0;
  t.Hour = _ttoi(text.Tokenize(u":", pos));
  if (pos >= 0) t.Minute = _ttoi(text.Tokenize(u":", pos));
  // Seconds are read as a real, so 12:30:07.50 keeps the fraction; a value such as 75 fails
  // SecondsOfDay and becomes 0.
  if (pos >= 0) t.Second = SecondsOfDay(_tstof(text.Tokenize(u":", pos)));
  return t;
}

// A whole-number column that a file from elsewhere may hold as any number:
// a stored integer or real beyond an int is clamped, never cast; text is
// read as the other whole-number columns are.
int WholeNumber(CppSQLite3Query& q, int column) {
  // A column outside the row or a NULL field reads as 0, without an exception.
  if (column < 0 || column >= q.numFields() || q.fieldIsNull(column)) return 0;
  const int type = q.fieldDataType(column);
  if (type == SQLITE_INTEGER) {
    const long long v = q.getInt64Field(column);
    // E.g. a stored 5000000000 becomes INT_MAX and -5000000000 becomes INT_MIN.
    return static_cast<int>(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v));
  }
  if (type == SQLITE_FLOAT) {
    const double v = q.getFloatField(column);
    // Comparing in double before the cast keeps the cast in range, where an out-of-range cast
    // would be undefined; e.g. 3e9 gives INT_MAX and -2.7 truncates to -2.
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
  }
  return Int(q, column);
}

// A float field from a stored double: beyond the float range it is clamped.
float Single(double v) {
  // E.g. 1e39 becomes FLT_MAX, since converting a double beyond the float range is undefined.
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(v);
}

void ErrorBox(const char16_t* text) { MessageBox(nullptr, text, u"Error", MB_OK | MB_ICONSTOP); }

}  // namespace

// Columns 0 to 13 follow the Point table order InsertPoint writes; a lastColumn below 14 leaves
// NetConvertType untouched, and a NULL column 14 reads as -1.
void CPointManage::ReadPoint(CppSQLite3Query& q, PointData& p, int lastColumn) {
  p.ID = Int(q, 0);
  p.NAME = Text(q, 1);
  p.CODE = Text(q, 2);
  p.Latitude = Real(q, 3);
  p.Longitude = Real(q, 4);
  p.Altitude = Real(q, 5);
  p.North = Real(q, 6);
  p.East = Real(q, 7);
  p.Height = Real(q, 8);
  p.CoordinateType = Int(q, 9);
  p.PointType = Int(q, 10);
  p.DeleteSign = Int(q, 11);
  p.GPSID = Text(q, 12);
  p.EntityID = Int(q, 13);
  if (lastColumn >= 14) p.NetConvertType = q.fieldIsNull(14) ? -1 : Int(q, 14);
}

BOOL CPointManage::InsertPoint(PointData& point, CString& statement) {
  statement.Empty();
  if (!IsOpen()) return FALSE;
  CString values;
  // ID is written as NULL so SQLite assigns the row id; geodetic values keep 16 decimals and plane
  // values 6.
  values.Format(u"NULL,'%s','%s',%.16f,%.16f,%.16f,%.6f,%.6f,%.6f,%d,%d,%d,'%s',%ld,%d", Quote(point.NAME),
                Quote(point.CODE), point.Latitude, point.Longitude, point.Altitude, point.North, point.East,
                point.Height, point.CoordinateType, point.PointType, point.DeleteSign, Quote(point.GPSID),
                point.EntityID, point.NetConvertType);
  if (!InsertRow(u"Point", values, statement)) return FALSE;
  // ID is the row id: the row just inserted has it, without a query.
  const long long id = m_DB.lastRowId();
  if (id < INT_MIN || id > INT_MAX) {
    // A file from elsewhere holds row ids past an int: a point stored after
    // them could never be found again by its ID, so it is not stored.
    CString undo;
    // Removes the row just added by its rowid; the result of Execute is not checked, and FALSE is
    // returned either way.
    undo.Format(u"delete from Point where rowid=%lld;", id);
    Execute(undo);
    statement.Empty();
    return FALSE;
  }
  point.ID = static_cast<int>(id);
  return TRUE;
}

// The statement text from InsertPoint is dropped; point.ID is still set on success.
BOOL CPointManage::AddPoint(PointData& point) {
  CString statement;
  return InsertPoint(point, statement);
}

BOOL CPointManage::UpdatePoint(PointData p) {
  if (!IsOpen()) return FALSE;
  CString sql;
  // EntityID and NetConvertType are not written, so they keep their stored values; Altitude gets 6
  // decimals here against 16 on insert.
  sql.Format(
      u"update Point set NAME='%s',CODE='%s',Latitude=%.16f,Longitude=%.16f,Altitude=%.6f,North=%.6f,East=%.6f,"
      u"Height=%.6f,CoordinateType=%d,PointType=%d,DeleteSign=%d,GPSID='%s' where ID==%d;",
      Quote(p.NAME), Quote(p.CODE), p.Latitude, p.Longitude, p.Altitude, p.North, p.East, p.Height,
      p.CoordinateType, p.PointType, p.DeleteSign, Quote(p.GPSID), p.ID);
  return Execute(sql);
}

BOOL CPointManage::UpdatePointPlane(int id, xyhCoord c) {
  if (!IsOpen()) return FALSE;
  CString sql;
  sql.Format(u"update Point set North=%.6f,East=%.6f,Height=%.6f where ID==%d;", c.x, c.y, c.h, id);
  return Execute(sql);
}

BOOL CPointManage::UpdatePointGeodetic(int id, BLHCoord c) {
  if (!IsOpen()) return FALSE;
  CString sql;
  sql.Format(u"update Point set Latitude=%.16f,Longitude=%.16f,Altitude=%.6f where ID==%d;", c.B, c.L, c.H, id);
  return Execute(sql);
}

// Only sets DeleteSign to 1; the row stays, and LoadPoints and the counts still include it.
BOOL CPointManage::DeletePoint(int id) {
  if (!IsOpen()) return FALSE;
  CString sql;
  sql.Format(u"update Point set DeleteSign=1 where ID==%d;", id);
  return Execute(sql);
}

// The caller owns the returned object; pGPSCoordinate is loaded after the point and stays null
// when GPSID is blank or has no GPSCoordinate row.
PointGPSData* CPointManage::LoadPoint(int id) {
  if (!IsOpen()) return nullptr;
  auto* p = new PointGPSData;
  try {
    CString sql;
    sql.Format(u"select * from Point where ID=%d;", id);
    CppSQLite3Query q = Query(sql);
    if (q.eof()) {
      delete p;
      return nullptr;
    }
    ReadPoint(q, *p, 13);
  } catch (CppSQLite3Exception&) {
    delete p;
    return nullptr;
  }
  p->pGPSCoordinate = LoadGPSCoordinate(p->GPSID);
  return p;
}

namespace {
// Base points are named "Base_" and a number; the underscore is literal here.
const char16_t kNotBase[] = u"substr(Name,1,5)<>'Base_'";
}  // namespace

// Returns the first non-base row with this GPSID as a new object the caller owns, or nullptr when
// none matches or the query fails.
PointData* CPointManage::FindPointByGPSID(CString gpsId) {
  if (!IsOpen()) return nullptr;
  try {
    CString sql;
    sql.Format(u"select * from Point where GPSID='%s' and %s;", Quote(gpsId), kNotBase);
    CppSQLite3Query q = Query(sql);
    if (q.eof()) return nullptr;
    auto* p = new PointData;
    ReadPoint(q, *p, 14);
    return p;
  } catch (CppSQLite3Exception&) {
    ErrorBox(u"查找记录出错!");
    return nullptr;
  }
}

// Reads the row with the highest ID; when nothing matches it still returns TRUE and leaves out
// unchanged.
BOOL CPointManage::GetLastPoint(PointData& out, int pointType) {
  if (!IsOpen()) return FALSE;
  try {
    CString sql;
    if (pointType == POINTTYPE_ALL)
      sql.Format(u"select * from Point where %s order by ID desc;", kNotBase);
    else
      sql.Format(u"select * from Point where pointtype==%d and %s order by ID desc;", pointType, kNotBase);
    CppSQLite3Query q = Query(sql);
    if (!q.eof()) ReadPoint(q, out, 14);
  } catch (CppSQLite3Exception&) {
    return FALSE;
  }
  return TRUE;
}

// Counts every row, soft-deleted and base points included; -1 means closed or failed.
int CPointManage::GetPointCount() {
  if (!IsOpen()) return -1;
  try {
    return m_DB.execScalar("select count(*) from Point;");
  } catch (CppSQLite3Exception&) {
    ErrorBox(u"查找记录出错!");
    return -1;
  }
}

int CPointManage::GetBasePointCount() {
  if (!IsOpen()) return -1;
  try {
    return m_DB.execScalar("select count(*) from Point where substr(NAME,1,5)='Base_'");
  } catch (CppSQLite3Exception&) {
    ErrorBox(u"查找记录出错!");
    return -1;
  }
}

// ---------------------------------------------------------------------------
// GPS rows

BOOL CPointManage::FormatGPSCoordinateRow(CString table, GPSCoordinateData g, CString& statement) {
  // statement is emptied only after the checks, so an invalid position leaves the caller's text as
  // it was.
  if (!IsOpen() || table.IsEmpty() || !g.Position.Valid) return FALSE;
  statement.Empty();
  const CGPSPositionData& p = g.Position;
  const SensorRecord& s = p.Sensor;
  CString g1, g2, g3, g4, g5, g6, g7, g8;
  // The row ID packs the UTC date and time with seconds as %05.2f, so 7.5 seconds ends the ID in
  // 07.50.
  g1.Format(u"'%d%02d%02d_%02d%02d%05.2f'", p.UTCDate.Year, p.UTCDate.Month, p.UTCDate.Day, p.UTCTime.Hour,
            p.UTCTime.Minute, p.UTCTime.Second);
  g2.Format(u"%.16f,%.16f,%.6f,%.6f,%.16f,%.16f,%.6f", p.Position.B, p.Position.L, p.Position.H, p.Undulation,
            g.BaseChangeCorrect_Latitude, g.BaseChangeCorrect_Longitude, g.BaseChangeCorrect_Altitude);
  // Local date uses %02d for the year, UTC date %d; seconds as %5.2f give 7.5 as " 7.50", which
  // _tstof in ParseTime reads back with its leading space.
  g3.Format(u"%d,%d,%.4f,%.4f,%.4f,%.4f,%.4f,'%s',%d,%d,'%02d-%02d-%02d','%02d:%02d:%5.2f','%d-%02d-%02d',"
            u"'%02d:%02d:%5.2f'",
            p.SatellitesLocked, p.SatellitesTracked, p.HRMS, p.VRMS, p.PDOP, p.HDOP, p.VDOP, Quote(p.PosState),
            p.PosType, p.PosDelay, p.LocalDate.Year, p.LocalDate.Month, p.LocalDate.Day, p.LocalTime.Hour,
            p.LocalTime.Minute, p.LocalTime.Second, p.UTCDate.Year, p.UTCDate.Month, p.UTCDate.Day,
            p.UTCTime.Hour, p.UTCTime.Minute, p.UTCTime.Second);
  g4.Format(u"%.4f, %.4f, %.4f", p.Velocity, p.Direction, p.Base.DistancetoBase);
  g5.Format(u"'%s',%d, %.4f, %.4f", Quote(g.InstrumentID), g.Antenna.MeasureMode, g.Antenna.MeasureHeight,
            g.Antenna.AntennaHeight);
  g6.Format(u"'%s', %.16f, %.16f, %.6f", Quote(p.Base.StationID), p.Base.BLH.B, p.Base.BLH.L, p.Base.BLH.H);
  g7.Format(u"%d", p.CompensationType);
  // These 17 values follow the order of the sensor array in ReadGPSRow, columns 37 to 53 past the
  // first.
  for (double v : {s.Pitch, s.Roll, s.Rot, s.GyroX, s.GyroY, s.GyroZ, s.MagneticX, s.MagneticY, s.MagneticZ,
                   s.Magnetic2X, s.Magnetic2Y, s.Magnetic2Z, s.Yaw, s.Yaw2, s.CorrectX, s.CorrectY, s.CorrectH})
    g7.AppendFormat(u",%.16f", v);
  g8.Format(u"%.4f,%.4f,%.4f", g.BaseChangeCorrect_CorrectX, g.BaseChangeCorrect_CorrectY,
            g.BaseChangeCorrect_CorrectH);
  CString values;
  // Column order: ID 0, Sub_Index 1, Sub_Total 2, RecordMode 3, g2 at 4-10, g3 at 11-24, g4 at
  // 25-27, g5 at 28-31, g6 at 32-35, CompensationType 36, sensors 37-53, g8 at 54-56.
  values.Format(u"%s,%d,%d,%d,%s,%s,%s,%s,%s,%s,%s", g1, g.Sub_Index, g.Sub_Total, g.RecordMode, g2, g3, g4, g5,
                g6, g7, g8);
  return InsertRow(table.GetString(), values, statement);
}

BOOL CPointManage::AddGPSCoordinate(GPSCoordinateData data, CString& statement) {
  return FormatGPSCoordinateRow(u"GPSCoordinate", data, statement);
}

// Same row format as AddGPSCoordinate, written to the GPSBackup table.
BOOL CPointManage::AddGPSBackup(GPSCoordinateData data, CString& statement) {
  return FormatGPSCoordinateRow(u"GPSBackup", data, statement);
}

// first offsets every column index, so the same reader serves any query whose GPS columns start
// later in the row.
void CPointManage::ReadGPSRow(CppSQLite3Query& q, GPSCoordinateData& g, int first) {
  CGPSPositionData& p = g.Position;
  SensorRecord& s = p.Sensor;
  g.ID = Text(q, first + 0);
  g.Sub_Index = Int(q, first + 1);
  g.Sub_Total = Int(q, first + 2);
  g.RecordMode = Int(q, first + 3);
  // Marked valid because any stored row passed the Valid check in FormatGPSCoordinateRow.
  p.Valid = 1;
  p.Position.B = Real(q, first + 4);
  p.Position.L = Real(q, first + 5);
  p.Position.H = Real(q, first + 6);
  p.Undulation = Real(q, first + 7);
  g.BaseChangeCorrect_Latitude = Real(q, first + 8);
  g.BaseChangeCorrect_Longitude = Real(q, first + 9);
  g.BaseChangeCorrect_Altitude = Real(q, first + 10);
  p.SatellitesLocked = Int(q, first + 11);
  p.SatellitesTracked = Int(q, first + 12);
  p.HRMS = Real(q, first + 13);
  p.VRMS = Real(q, first + 14);
  p.PDOP = Real(q, first + 15);
  p.HDOP = Real(q, first + 16);
  p.VDOP = Real(q, first + 17);
  p.PosState = Text(q, first + 18);
  p.PosType = Int(q, first + 19);
  p.PosDelay = Int(q, first + 20);
  p.LocalDate = ParseDate(Text(q, first + 21));
  p.LocalTime = ParseTime(Text(q, first + 22));
  p.UTCDate = ParseDate(Text(q, first + 23));
  p.UTCTime = ParseTime(Text(q, first + 24));
  // Velocity and Direction go through Single, so a stored value beyond the float range is clamped
  // rather than converted.
  p.Velocity = Single(Real(q, first + 25));
  p.Direction = Single(Real(q, first + 26));
  p.Base.DistancetoBase = Real(q, first + 27);
  g.InstrumentID = Text(q, first + 28);
  g.Antenna.MeasureMode = Int(q, first + 29);
  g.Antenna.MeasureHeight = Real(q, first + 30);
  g.Antenna.AntennaHeight = Real(q, first + 31);
  p.Base.StationID = Text(q, first + 32);
  p.Base.BLH.B = Real(q, first + 33);
  p.Base.BLH.L = Real(q, first + 34);
  p.Base.BLH.H = Real(q, first + 35);
  // WholeNumber clamps a value beyond an int where Int is used for the other whole-number columns.
  p.CompensationType = WholeNumber(q, first + 36);
  double* sensor[] = {&s.Pitch,     &s.Roll,      &s.Rot,        &s.GyroX,      &s.GyroY,      &s.GyroZ,
                      &s.MagneticX, &s.MagneticY, &s.MagneticZ,  &s.Magnetic2X, &s.Magnetic2Y, &s.Magnetic2Z,
                      &s.Yaw,       &s.Yaw2,      &s.CorrectX,   &s.CorrectY,   &s.CorrectH};
  // Columns 54 to 56, the g8 base-change corrections, are not read here.
  for (int i = 0; i < 17; ++i) *sensor[i] = Real(q, first + 37 + i);
}

GPSCoordinateData* CPointManage::LoadGPSCoordinate(CString id) {
  // Trimmed first, so an id of only spaces returns nullptr without a query; the caller owns any
  // returned object.
  id.Trim();
  if (!IsOpen() || id.IsEmpty()) return nullptr;
  auto* g = new GPSCoordinateData;
  try {
    CString sql;
    sql.Format(u"select * from GPSCoordinate where ID=='%s';", Quote(id));
    CppSQLite3Query q = Query(sql);
    if (q.eof()) {
      delete g;
      return nullptr;
    }
    ReadGPSRow(q, *g);
  } catch (CppSQLite3Exception&) {
    delete g;
    ErrorBox(u"查找记录出错!");
    return nullptr;
  }
  return g;
}

namespace {
bool RowExists(CPointManage& m, const CString& id) {
  CString sql;
  sql.Format(u"select Antenna_AntennaHeight from GPSCoordinate where ID=='%s';", CPointManage::Quote(id));
  // Calls m_DB directly, so an exception reaches the caller's try block.
  return !m.m_DB.execQuery(sql.ToAnsi().c_str()).eof();
}
}  // namespace

BOOL CPointManage::UpdateAntennaHeight(CString id, Config_Antenna a) {
  if (!IsOpen()) return FALSE;
  try {
    // A missing row is not an error: TRUE is returned and nothing is written.
    if (!RowExists(*this, id)) return TRUE;
    CString sql;
    sql.Format(u"update GPSCoordinate set Antenna_MeasureMode=%d,Antenna_MeasureHeight=%.6f,"
               u"Antenna_AntennaHeight=%.6f where ID=='%s';",
               a.MeasureMode, a.MeasureHeight, a.AntennaHeight, Quote(id));
    Exec(sql);
  } catch (CppSQLite3Exception&) {
    return FALSE;
  }
  return TRUE;
}

BOOL CPointManage::UpdateCorrection(CString id, xyhCoord c) {
  if (!IsOpen()) return FALSE;
  try {
    if (!RowExists(*this, id)) return TRUE;
    CString sql;
    // Like UpdateAntennaHeight, a missing row gives TRUE with no update.
    sql.Format(u"update GPSCoordinate set CorrectX=%.6f,CorrectY=%.6f,CorrectH=%.6f where ID=='%s';", c.x, c.y,
               c.h, Quote(id));
    Exec(sql);
  } catch (CppSQLite3Exception&) {
    return FALSE;
  }
  return TRUE;
}

BOOL CPointManage::UpdateBaseChangeCorrect(CString id, double dB, double dL, double dH, double dx, double dy,
                                           double dh) {
  if (!IsOpen()) return FALSE;
  CString sql;
  // No existence check here; an ID with no row still goes to Execute, and its result is returned.
  sql.Format(u"update GPSCoordinate set BaseChangeCorrect_Latitude=%.16f,BaseChangeCorrect_Longitude=%.16f,"
             u"BaseChangeCorrect_Altitude=%.16f,BaseChangeCorrect_CorrectX=%.4f,BaseChangeCorrect_CorrectY=%.4f,"
             u"BaseChangeCorrect_CorrectH=%.4f where ID=='%s';",
             dB, dL, dH, dx, dy, dh, Quote(id));
  return Execute(sql);
}

BOOL CPointManage::GetAntenna(CString id, AntennaData& out) {
  if (!IsOpen()) return FALSE;
  try {
    CString sql;
    sql.Format(u"select * from Antenna where ID=='%s';", Quote(id));
    CppSQLite3Query q = Query(sql);
    // No row gives FALSE without a message; out is only written when a row is found.
    if (q.eof()) return FALSE;
    out.Type = Text(q, 1);
    out.H = Real(q, 2);
    out.R = Real(q, 3);
    out.HL1 = Real(q, 4);
    out.HL2 = Real(q, 5);
  } catch (CppSQLite3Exception&) {
    ErrorBox(u"查找天线参数出错!");
    return FALSE;
  }
  return TRUE;
}

BOOL CPointManage::SetAntenna(CString id, AntennaData a) {
  if (!IsOpen()) return FALSE;
  CString del, ins;
  del.Format(u"delete from Antenna where ID='%s';", Quote(id));
  ins.Format(u"insert into Antenna values('%s', '%s', %.6f, %.6f, %.6f, %.6f);", Quote(id), Quote(a.Type), a.H,
             a.R, a.HL1, a.HL2);
  // Delete runs first so the insert cannot meet an old row; && skips the insert when the delete
  // fails.
  return Execute(del) && Execute(ins);
}

BOOL CPointManage::AddCovariance(CString id, PositionCovariance c, CString& statement) {
  statement.Empty();
  if (!IsOpen()) return FALSE;
  CString values;
  // ID, then the nine entries row by row, xx to zz, at 10 decimals; LoadCovariance reads them back
  // from columns 1 to 9.
  values.Format(u"'%s',%.10f,%.10f,%.10f,%.10f,%.10f,%.10f,%.10f,%.10f,%.10f", Quote(id), c.Covxx, c.Covxy,
                c.Covxz, c.Covyx, c.Covyy, c.Covyz, c.Covzx, c.Covzy, c.Covzz);
  return InsertRow(u"Covariance", values, statement);
}

BOOL CPointManage::LoadCovariance(CString id, PositionCovariance& out) {
  id.Trim();
  if (!IsOpen() || id.IsEmpty()) return FALSE;
  try {
    CString sql;
    sql.Format(u"select * from Covariance where ID=='%s';", Quote(id));
    CppSQLite3Query q = Query(sql);
    // No row gives TRUE with out unchanged, so the caller's defaults stand.
    if (q.eof()) return TRUE;
    double* v[] = {&out.Covxx, &out.Covxy, &out.Covxz, &out.Covyx, &out.Covyy,
                   &out.Covyz, &out.Covzx, &out.Covzy, &out.Covzz};
    for (int i = 0; i < 9; ++i) *v[i] = Real(q, 1 + i);
  } catch (CppSQLite3Exception&) {
    ErrorBox(u"查找记录出错!");
    return FALSE;
  }
  return TRUE;
}

BOOL CPointManage::AddStakeout(StakeoutData d, CString& statement) {
  statement.Empty();
  if (!IsOpen()) return FALSE;
  CString values;
  // NULL row id, GPSID, then Main's seven values and Sub's seven, in the order LoadStakeout reads
  // them.
  values.Format(u"NULL,'%s',%d,'%s',%.4f,%.4f,%.4f,%.4f,%.4f,%d,'%s',%.4f,%.4f,%.4f,%.4f,%.4f", Quote(d.GPSID),
                d.Main.WorkMode, Quote(d.Main.Target), d.Main.Dx, d.Main.Dy, d.Main.Dh, d.Main.Mileage,
                d.Main.Distance, d.Sub.WorkMode, Quote(d.Sub.Target), d.Sub.Dx, d.Sub.Dy, d.Sub.Dh, d.Sub.Mileage,
                d.Sub.Distance);
  return InsertRow(u"Stakeout", values, statement);
}

BOOL CPointManage::LoadStakeout(CString gpsId, StakeoutData& out) {
  gpsId.Trim();
  if (!IsOpen() || gpsId.IsEmpty()) return FALSE;
  try {
    CString sql;
    sql.Format(u"select * from Stakeout where GPSID=='%s';", Quote(gpsId));
    CppSQLite3Query q = Query(sql);
    if (q.eof()) return TRUE;
    out.GPSID = Text(q, 1);
    StakeoutResult* parts[] = {&out.Main, &out.Sub};
    for (int k = 0; k < 2; ++k) {
      // Main starts at column 2 and Sub at 9, each taking seven columns.
      int c = 2 + 7 * k;
      parts[k]->WorkMode = Int(q, c);
      parts[k]->Target = Text(q, c + 1);
      parts[k]->Dx = Real(q, c + 2);
      parts[k]->Dy = Real(q, c + 3);
      parts[k]->Dh = Real(q, c + 4);
      parts[k]->Mileage = Real(q, c + 5);
      parts[k]->Distance = Real(q, c + 6);
    }
  } catch (CppSQLite3Exception&) {
    ErrorBox(u"查找记录出错!");
    return FALSE;
  }
  return TRUE;
}

BOOL CPointManage::AddElectricDataDH(ElectricDataDH d, CString& statement) {
  statement.Empty();
  if (!IsOpen()) return FALSE;
  CString values;
  // 19 columns: the NULL row id, then every field; LoadElectricDataDH reads back only some of
  // them.
  values.Format(u"NULL,'%s',%d,'%s',%d,%d,'%s',%d,'%s',%.6f,'%s','%s',%d,'%s','%s','%s','%s','%s','%s'",
                Quote(d.Name), d.Type, Quote(d.Type_Note), d.Index, d.LinkCode, Quote(d.LinkCode_Note), d.PoleType,
                Quote(d.PoleType_Note), d.AddHeight, Quote(d.GLAngleOrLength), Quote(d.GLWidth), d.GouType,
                Quote(d.GouType_Note), Quote(d.StartJ), Quote(d.EndJ), Quote(d.PtAfterSel), Quote(d.PtBeforSel),
                Quote(d.GPS_ID));
  return InsertRow(u"Electric_Data_DH", values, statement);
}

BOOL CPointManage::AddElectricDataSW(ElectricDataSW d, CString& statement) {
  statement.Empty();
  if (!IsOpen()) return FALSE;
  CString values;
  values.Format(u"NULL,'%s','%s',%.6f,'%s','%s','%s','%s','%s'", Quote(d.Name), Quote(d.Code), d.Mileage,
                Quote(d.Object), Quote(d.Object_Note), Quote(d.Form), Quote(d.Note), Quote(d.GPS_ID));
  return InsertRow(u"Electric_Data_SW", values, statement);
}

BOOL CPointManage::AddElectricDataTG(ElectricDataTG d, CString& statement) {
  statement.Empty();
  if (!IsOpen()) return FALSE;
  CString values;
  // NULL row id, then name, x, y, h, code, peg values, sub index, GPS_ID and the mid and peg
  // coordinates, 17 columns in all.
  values.Format(u"NULL,'%s',%.6f,%.6f,%.6f,'%s',%.6f,%.6f,'%s',%d,'%s',%.6f,%.6f,%.6f,%.6f,%.6f,%.6f",
                Quote(d.Name), d.x, d.y, d.h, Quote(d.Code), d.PegDis, d.HDiff, Quote(d.PegName), d.SubIndex,
                Quote(d.GPS_ID), d.Midx, d.Midy, d.Midh, d.Pegx, d.Pegy, d.Pegh);
  return InsertRow(u"Electric_Data_TG", values, statement);
}

BOOL CPointManage::AddVersion(VersionData v) {
  if (!IsOpen()) return FALSE;
  try {
    // A file without a Version table gives FALSE and nothing is written.
    if (!m_DB.tableExists("Version")) return FALSE;
  } catch (CppSQLite3Exception&) {
    return FALSE;
  }
  CString values, sql;
  // The last five columns are written as empty text; the statement text lands in the local sql and
  // is dropped.
  values.Format(u"NULL,'%s','%s','%s','%s','','','','',''", Quote(v.Database_Ver), Quote(v.Database_Date),
                Quote(v.Soft_Ver), Quote(v.Soft_Date));
  return InsertRow(u"Version", values, sql);
}

BOOL CPointManage::GetVersion(VersionData& out) {
  if (!IsOpen()) return FALSE;
  try {
    if (!m_DB.tableExists("Version")) return FALSE;
    // Ordered by ID descending so the newest row is read; no row gives TRUE with out unchanged.
    CppSQLite3Query q = m_DB.execQuery("select * from Version order by ID desc;");
    if (q.eof()) return TRUE;
    // Columns 1-4, as AddVersion writes them.
    out.Database_Ver = Text(q, 1);
    out.Database_Date = Text(q, 2);
    out.Soft_Ver = Text(q, 3);
    out.Soft_Date = Text(q, 4);
  } catch (CppSQLite3Exception&) {
    ErrorBox(u"查找记录出错!");
    return FALSE;
  }
  return TRUE;
}
