// The data file's point lists: points, points of one base station, feature
// vertices, the feature index and the two power-line tables.
#include <cstdio>

#include "project/PointManage.h"

using pointmanage::Int;
using pointmanage::Real;
using pointmanage::Text;

namespace {

// Shows a modal error box titled Error with a fixed message; LoadEntityPoints and LoadEntityIndex
// never call it and fail without a message.
void FindError() { MessageBox(nullptr, u"查找记录出错!", u"Error", MB_OK | MB_ICONERROR); }

// A double as SQL text that reads back as the same double.
CString Literal(double v) {
  // %.17g gives 17 significant digits, enough for any double to read back unchanged, e.g. 0.1
  // prints as 0.10000000000000001; sign, digits, point and exponent fit well inside 40 chars.
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return CString::FromUtf8(text);
}

}  // namespace

// IsOpen is checked before the list is cleared, so a closed database keeps the old list; if the
// query throws midway, rows already added stay and FALSE is returned.
BOOL CPointManage::LoadPoints(int pointType) {
  if (!IsOpen()) return FALSE;
  m_PointList.RemoveAll();
  CString sql(u"select * from Point;");
  // 99 selects every point, any other value filters, e.g. 3 gives where PointType=3; reading to
  // column 14 fills NetConvertType.
  if (pointType != 99) sql.Format(u"select * from Point where PointType=%d;", pointType);
  try {
    CppSQLite3Query q = Query(sql);
    for (; !q.eof(); q.nextRow()) {
      PointData p;
      ReadPoint(q, p, 14);
      m_PointList.Add(p);
    }
  } catch (CppSQLite3Exception&) {
    FindError();
    return FALSE;
  }
  return TRUE;
}

// Stored base positions carry more decimals than any printed literal, so
// they are matched within a tolerance, never by equality with text.
BOOL CPointManage::LoadPointsByBase(BaseStationBlock base) {
  // Cleared before the IsOpen check, so unlike LoadPoints a closed database leaves this list
  // empty.
  m_BasePointList.RemoveAll();
  if (!IsOpen()) return FALSE;
  // Each literal is parenthesised so a negative value gives -(-1.5) rather than --1.5, which SQL
  // would read as the start of a comment.
  const CString sql =
      u"select Point.* from Point,GPSCoordinate where Point.[GPSID]=GPSCoordinate.[ID] and "
      u"abs(GPSCoordinate.[Base_Latitude]-(" + Literal(base.BLH.B) + u"))<=1e-8 and "
      u"abs(GPSCoordinate.[Base_Longitude]-(" + Literal(base.BLH.L) + u"))<=1e-8 and "
      u"abs(GPSCoordinate.[Base_Altitude]-(" + Literal(base.BLH.H) + u"))<=1e-8;";
  try {
    CppSQLite3Query q = Query(sql);
    for (; !q.eof(); q.nextRow()) {
      PointData p;
      // Reading stops at column 13, so NetConvertType keeps its PointData default.
      ReadPoint(q, p, 13);
      m_BasePointList.Add(p);
    }
  } catch (CppSQLite3Exception&) {
    FindError();
    return FALSE;
  }
  return TRUE;
}

BOOL CPointManage::LoadEntityPoints(long entityID) {
  if (!IsOpen()) return FALSE;
  m_EntityPointList.RemoveAll();
  CString sql(u"select * from Point where EntityID!='';");
  if (entityID != 0) sql.Format(u"select * from Point where EntityID=%ld;", entityID);
  try {
    CppSQLite3Query q = Query(sql);
    for (; !q.eof(); q.nextRow()) {
      PointData p;
      ReadPoint(q, p, 13);
      m_EntityPointList.Add(p);
    }
  } catch (CppSQLite3Exception&) {
    return FALSE;
  }
  return TRUE;
}

BOOL CPointManage::LoadEntityIndex() {
  if (!IsOpen()) return FALSE;
  m_EntityIndexList.RemoveAll();
  try {
    CppSQLite3Query q = Query(u"select * from EntityIndex;");
    for (; !q.eof(); q.nextRow()) {
      // Column 13 is read below, so a row with fewer than 14 columns is skipped rather than read
      // out of range; columns 0 and 6 to 11 are never read.
      if (q.numFields() < 14) continue;
      EntityIndexData e;
      e.EntityID = Int(q, 1);
      e.EntityName = Text(q, 2);
      e.Type = Int(q, 3);
      e.LabelValue1 = Text(q, 4);
      e.LabelValue2 = Text(q, 5);
      e.Perimeter = Real(q, 12);
      e.Area = Real(q, 13);
      m_EntityIndexList.Add(e);
    }
  } catch (CppSQLite3Exception&) {
    return FALSE;
  }
  return TRUE;
}

BOOL CPointManage::LoadElectricDataSW() {
  if (!IsOpen()) return FALSE;
  m_ElectricSWList.RemoveAll();
  try {
    CppSQLite3Query q = Query(u"select * from Electric_Data_SW;");
    for (; !q.eof(); q.nextRow()) {
      ElectricDataSW d;
      // Columns 1 to 8 follow the order AddElectricDataSW writes after its NULL row id.
      d.Name = Text(q, 1);
      d.Code = Text(q, 2);
      d.Mileage = Real(q, 3);
      d.Object = Text(q, 4);
      d.Object_Note = Text(q, 5);
      d.Form = Text(q, 6);
      d.Note = Text(q, 7);
      d.GPS_ID = Text(q, 8);
      m_ElectricSWList.Add(d);
    }
  } catch (CppSQLite3Exception&) {
    FindError();
    return FALSE;
  }
  return TRUE;
}

// Only the note columns are read; the codes keep a new record's values.
BOOL CPointManage::LoadElectricDataDH() {
  if (!IsOpen()) return FALSE;
  m_ElectricDHList.RemoveAll();
  try {
    CppSQLite3Query q = Query(u"select * from Electric_Data_DH;");
    for (; !q.eof(); q.nextRow()) {
      ElectricDataDH d;
      d.Name = Text(q, 1);
      // Columns 0, 2, 5, 7, 12, 16 and 17 are skipped, so PtAfterSel and PtBeforSel keep their
      // defaults too.
      d.Type_Note = Text(q, 3);
      d.Index = Int(q, 4);
      d.LinkCode_Note = Text(q, 6);
      d.PoleType_Note = Text(q, 8);
      d.AddHeight = Real(q, 9);
      d.GLAngleOrLength = Text(q, 10);
      d.GLWidth = Text(q, 11);
      d.GouType_Note = Text(q, 13);
      d.StartJ = Text(q, 14);
      d.EndJ = Text(q, 15);
      d.GPS_ID = Text(q, 18);
      m_ElectricDHList.Add(d);
    }
  } catch (CppSQLite3Exception&) {
    FindError();
    return FALSE;
  }
  return TRUE;
}
