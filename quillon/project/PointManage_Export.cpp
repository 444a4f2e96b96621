// Export options ("\Export.cfg") and the point writers of the data file.
#include <gdal/ogr_spatialref.h>

#include <cmath>

#include "common/AngleText.h"
#include "platform/Markup.h"
#include "project/GPXFile.h"
#include "project/KMLFile.h"
#include "project/PointManage.h"
#include "common/ProgressDlg.h"

using pointmanage::Int;
using pointmanage::Real;
using pointmanage::Text;

namespace {

// Lines go out in the ANSI code page, converted whole (no fixed buffer).
class TextOut {
 public:
  // modeCreate truncates an existing file.
  bool Open(const CString& path) { return file_.Open(path, CFile::modeCreate | CFile::modeWrite) != FALSE; }
  void Line(const CString& text) {
    std::string bytes = text.ToAnsi();
    // Nothing is added to the text, so each caller ends its own lines with "\r\n". An empty head
    // or tail writes nothing.
    if (!bytes.empty()) file_.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  }
  void Close() { file_.Close(); }
  // If a CFileException left the file open, Abort closes it without throwing.
  ~TextOut() {
    if (file_.IsOpen()) file_.Abort();
  }

 private:
  CFile file_;
};

// Reads Point columns 0 to 13 by position. The joined queries list Point.* first, so these indexes
// also hold for their rows.
void ReadPointColumns(CppSQLite3Query& q, PointData& p) {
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
}

// The shared message for a failed SQLite query during export.
void ExportError() { MessageBox(nullptr, u"文件输出－查找记录出错!", u"Error", MB_OK | MB_ICONSTOP); }

}  // namespace

// Common skeleton: head, one line per row of the query that the builder
// accepts, tail. 1 when the file was written to the end.
template <typename Row>
int CPointManage::WriteLines(CString path, const char* query, Row row, const CString& head, const CString& tail) {
  // Returns 0 for a blank path, a closed database, a file that cannot be opened, or a SQLite or
  // file error. The head is written before the query runs.
  path.Trim();
  if (path.IsEmpty() || !IsOpen()) return 0;
  TextOut out;
  if (!out.Open(path)) return 0;
  try {
    out.Line(head);
    CppSQLite3Query q = m_DB.execQuery(query);
    // The builder decides per row: false skips the row, and true writes the line it filled.
    for (; !q.eof(); q.nextRow()) {
      PointData p;
      ReadPointColumns(q, p);
      CString line;
      if (row(p, line)) out.Line(line);
    }
    out.Line(tail);
    out.Close();
  } catch (CppSQLite3Exception&) {
    ExportError();
    // After a query error, the lines written so far are kept and the file is closed normally.
    out.Close();
    return 0;
  } catch (CFileException* e) {
    // No Close here: TextOut's destructor aborts the still-open file.
    e->Delete();
    return 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Options

void CPointManage::InitExportOptions() {
  // The 35 column titles offered for export, in their fixed order.
  static const char16_t* const kTitles[] = {
      u"点名",     u"编码",      u"纬度",      u"经度",      u"高程",      u"坐标x",     u"坐标y",
      u"坐标h",    u"解算卫星",  u"跟踪卫星",  u"HRMS",      u"VRMS",      u"PDOP",      u"状态",
      u"延迟",     u"本地日期",  u"本地时间",  u"天线高",    u"基站距离",  u"速度",      u"倾斜改正",
      u"倾斜角",   u"投影角",    u"x改正",     u"y改正",     u"h改正",     u"协方差Cxx", u"协方差Cxy",
      u"协方差Cxz", u"协方差Cyx", u"协方差Cyy", u"协方差Cyz", u"协方差Czx", u"协方差Czy", u"协方差Czz"};
  m_ExportTitles.RemoveAll();
  for (const char16_t* title : kTitles) m_ExportTitles.Add(title);
  // The filter and transect options are reset to their default-constructed values.
  m_PointTypeFilter = PointTypeFilterPar();
  m_TransectPar = Point_Export_TransectPar();
}

void CPointManage::SetConfigPath(CString folder) {
  // The options are reloaded at once. If the file is missing or malformed, the current values
  // stay.
  m_ConfigPath = folder;
  LoadExportConfig();
}

namespace {
// Trailing separators are trimmed: "C:\cfg\" gives "C:\cfg\Export.cfg"; an empty folder gives
// "\Export.cfg".
CString ExportConfigPath(const CString& folder) {
  CString f(folder);
  f.TrimRight(u"\\/");
  return f + u"\\Export.cfg";
}
}  // namespace

// Writes HEAD/DefineFileFormat holding Ver, the six point-type flags and the four transect
// options. LoadExportConfig reads them back in the same order.
BOOL CPointManage::SaveExportConfig() {
  CMarkup xml;
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  xml.AddElem(u"HEAD");
  xml.AddChildElem(u"DefineFileFormat");
  xml.IntoElem();
  xml.AddChildElem(u"Ver", u"1.0.1.1");
  xml.AddChildElem(u"PointTypeFilterPar");
  xml.IntoElem();
  const PointTypeFilterPar& f = m_PointTypeFilter;
  xml.AddChildElem(u"Assistant", f.Assistant);
  xml.AddChildElem(u"Calculate", f.Calculate);
  xml.AddChildElem(u"Control", f.Control);
  xml.AddChildElem(u"Input", f.Input);
  xml.AddChildElem(u"Stakeout", f.Stakeout);
  xml.AddChildElem(u"Survey", f.Survey);
  xml.OutOfElem();
  xml.AddChildElem(u"Point_Export_TransectPar");
  xml.IntoElem();
  xml.AddChildElem(u"FileType", m_TransectPar.FileType);
  xml.AddChildElem(u"SortMode", m_TransectPar.SortMode);
  xml.AddChildElem(u"DHMode", m_TransectPar.DHMode);
  CString off;
  // Saved to three decimals, so 0.12345 comes back as 0.123.
  off.Format(u"%.3f", m_TransectPar.MaxMidOff);
  xml.AddChildElem(u"MaxMidOff", off);
  xml.OutOfElem();
  xml.OutOfElem();
  return xml.Save(ExportConfigPath(m_ConfigPath)) ? TRUE : FALSE;
}

// A missing section or element keeps its current value. The result is TRUE once HEAD and
// DefineFileFormat are found, even if both sections are absent.
BOOL CPointManage::LoadExportConfig() {
  CMarkup xml;
  if (!xml.Load(ExportConfigPath(m_ConfigPath))) return FALSE;
  if (!xml.FindElem(u"HEAD")) return FALSE;
  xml.IntoElem();
  if (!xml.FindElem(u"DefineFileFormat")) return FALSE;
  xml.IntoElem();
  // The version is found and its value ignored.
  xml.FindElem(u"Ver");
  if (xml.FindElem(u"PointTypeFilterPar")) {
    PointTypeFilterPar& f = m_PointTypeFilter;
    struct {
      const char16_t* name;
      int* flag;
    } keys[] = {{u"Assistant", &f.Assistant}, {u"Calculate", &f.Calculate}, {u"Control", &f.Control},
                {u"Input", &f.Input},         {u"Stakeout", &f.Stakeout},   {u"Survey", &f.Survey}};
    // The keys are listed in the order SaveExportConfig writes them. Each flag is parsed with
    // _ttoi.
    for (auto& k : keys)
      if (xml.FindChildElem(k.name)) *k.flag = _ttoi(xml.GetChildData());
  }
  if (xml.FindElem(u"Point_Export_TransectPar")) {
    Point_Export_TransectPar& t = m_TransectPar;
    if (xml.FindChildElem(u"FileType")) t.FileType = _ttoi(xml.GetChildData());
    if (xml.FindChildElem(u"SortMode")) t.SortMode = _ttoi(xml.GetChildData());
    if (xml.FindChildElem(u"DHMode")) t.DHMode = _ttoi(xml.GetChildData());
    if (xml.FindChildElem(u"MaxMidOff")) t.MaxMidOff = _tstof(xml.GetChildData());
  }
  return TRUE;
}

// The member is updated even when the save fails; the result reports only the save.
BOOL CPointManage::SetPointTypeFilter(PointTypeFilterPar filter) {
  m_PointTypeFilter = filter;
  return SaveExportConfig();
}

BOOL CPointManage::SetTransectPar(Point_Export_TransectPar par) {
  m_TransectPar = par;
  return SaveExportConfig();
}

// A point with a nonzero delete sign is never exported. Otherwise the filter flag for its point
// type decides.
BOOL CPointManage::IsPointExported(PointData point) const {
  if (point.DeleteSign != 0) return FALSE;
  return m_PointTypeFilter.FlagOf(point.PointType) ? TRUE : FALSE;
}

// Builds the DXF coordinate group codes 10, 20 and 30, each value to four decimals.
CString CPointManage::FormatDxfXYZ(double x, double y, double z) {
  CString s;
  s.Format(u"  10\r\n%.4f\r\n  20\r\n%.4f\r\n  30\r\n%.4f\r\n", x, y, z);
  return s;
}

// Empties all five outputs first, then fills them from "[a]<t1>[b]<t2>..." or "[a][b]...". Parsing
// stops at the first missing piece and leaves the rest empty, and TRUE is always returned. A value
// without "[" gives five empty parts.
BOOL CPointManage::SplitAttributeValue(CString value, CString& p1, CString& p2, CString& p3, CString& p4,
                                       CString& p5) {
  CString* parts[] = {&p1, &p2, &p3, &p4, &p5};
  for (CString* p : parts) p->Empty();
  int pos = value.Find(u'[');
  if (pos < 0) return TRUE;
  CString rest = value.Mid(pos + 1);
  // The titled form is chosen if "]<" appears anywhere in the value.
  if (value.Find(u"]<") >= 0) {
    // [a]<t1>[b]<t2>...: steps separated by their titles.
    for (int i = 0; i < 5; ++i) {
      if (i > 0) {
        // Skips the title up to the next value. Tracing "[A]<t1>[B]<t2>": rest "A]<t1>[B]<t2>"
        // gives "A", then ">[" leads to "B]<t2>", which gives "B". A third ">[" is missing, so
        // parts three to five stay empty.
        int sep = rest.Find(u">[");
        if (sep < 0) return TRUE;
        rest = rest.Mid(sep + 2);
      }
      int end = rest.Find(i < 4 ? u"]<" : u"]");
      if (end < 0) return TRUE;
      *parts[i] = rest.Left(end);
    }
  } else {
    // [a][b][c][d][e]
    for (int i = 0; i < 5; ++i) {
      // Each of the first four values ends at "]["; the fifth ends at "]". rest then moves two
      // characters past the end.
      int end = rest.Find(i < 4 ? u"][" : u"]");
      if (end < 0) return TRUE;
      *parts[i] = rest.Left(end);
      rest = rest.Mid(end + 2);
    }
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// Writers

// The first GPS row of each survey point (the one LoadGPSCoordinate would
// give): SQLite builds a transient index on the GPS identifier for the join.
const char* const CPointManage::kSurveyPointsWithFix =
    "select Point.*, GPSCoordinate.* from Point join GPSCoordinate on GPSCoordinate.ID = Point.GPSID "
    "where Point.PointType = 1 and Point.GPSID <> '' order by Point.rowid, GPSCoordinate.rowid;";

// One line per exported point: name, north, east, height and code. For example:
// "P1,3512345.1234,512345.5678,45.0000,TREE".
int CPointManage::ExportNameXYHCode(CString path) {
  return WriteLines(
      path, "select * from Point;",
      [this](const PointData& p, CString& line) {
        if (!IsPointExported(p)) return false;
        line.Format(u"%s,%.4f,%.4f,%.4f,%s\r\n", p.NAME, p.North, p.East, p.Height, p.CODE);
        return true;
      },
      CString(), CString());
}

// As ExportNameXYHCode, but the code follows the name and east comes before north.
int CPointManage::ExportNameCodeYXH(CString path) {
  return WriteLines(
      path, "select * from Point;",
      [this](const PointData& p, CString& line) {
        if (!IsPointExported(p)) return false;
        line.Format(u"%s,%s,%.4f,%.4f,%.4f\r\n", p.NAME, p.CODE, p.East, p.North, p.Height);
        return true;
      },
      CString(), CString());
}

// Latitude and longitude are written as angle text in format 0; altitude is written to four
// decimals.
int CPointManage::ExportNameBLHCode(CString path) {
  return WriteLines(
      path, "select * from Point;",
      [this](const PointData& p, CString& line) {
        if (!IsPointExported(p)) return false;
        line.Format(u"%s,%s,%s,%.4f,%s\r\n", p.NAME, AngleToString(p.Latitude, 0, 10),
                    AngleToString(p.Longitude, 0, 10), p.Altitude, p.CODE);
        return true;
      },
      CString(), CString());
}

// Each exported point gives a DXF POINT and a TEXT entity in layer 0. Variant 9 writes north as x;
// the others write east. Variant 3 labels with the name; the others label with "height(code)". The
// text height is 3.0 and the rotation is 0.
int CPointManage::ExportPointsDxf(CString path, int variant) {
  return WriteLines(
      path, "select * from Point;",
      [this, variant](const PointData& p, CString& line) {
        if (!IsPointExported(p)) return false;
        CString c;
        if (variant == 9)
          c.Format(u"10\r\n%.4f\r\n20\r\n%.4f\r\n30\r\n%.4f\r\n", p.North, p.East, p.Height);
        else
          c.Format(u"10\r\n%.4f\r\n20\r\n%.4f\r\n30\r\n%.4f\r\n", p.East, p.North, p.Height);
        line.Format(u"0\r\nPOINT\r\n  8\r\n0\r\n  6\r\nCONTINUOUS\r\n%s", c);
        if (variant == 3)
          line.AppendFormat(u"0\r\nTEXT\r\n8\r\n0\r\n6\r\nCONTINUOUS\r\n%s40\r\n3.00000\r\n50\r\n0.000000\r\n1\r\n%s\r\n",
                            c, p.NAME);
        else
          line.AppendFormat(
              u"0\r\nTEXT\r\n8\r\n0\r\n6\r\nCONTINUOUS\r\n%s40\r\n3.00000\r\n50\r\n0.000000\r\n1\r\n%.3f(%s)\r\n", c,
              p.Height, p.CODE);
        return true;
      },
      CString(u"0\r\nSECTION\r\n2\r\nHEADER\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n"),
      CString(u"  0\r\nENDSEC\r\n0\r\nEOF\r\n"));
}

// One line per Electric_Data_SW record. The record's column 8 is looked up as a point GPSID.
int CPointManage::ExportPowerLineSwd(CString path) {
  path.Trim();
  if (path.IsEmpty() || !IsOpen()) return 0;
  TextOut out;
  if (!out.Open(path)) return 0;
  try {
    CppSQLite3Query q = m_DB.execQuery("select * from Electric_Data_SW;");
    for (; !q.eof(); q.nextRow()) {
      // Each record gets the coordinates of its own point, or none.
      double north = 0.0, east = 0.0, height = 0.0;
      CString sql;
      sql.Format(u"select * from Point Where GPSID = '%s';", Quote(Text(q, 8)));
      CppSQLite3Query pq = Query(sql);
      // When several points match, the last one's coordinates are used; with none, zeros are
      // written.
      for (; !pq.eof(); pq.nextRow()) {
        north = Real(pq, 6);
        east = Real(pq, 7);
        height = Real(pq, 8);
      }
      CString line;
      line.Format(u"%s,%.3f,%.3f,%.3f,%s,%.2f,%s,%s,%s,\r\n", Text(q, 1), north, east, height, Text(q, 2),
                  Real(q, 3), Text(q, 4), Text(q, 6), Text(q, 7));
      out.Line(line);
    }
    out.Close();
  } catch (CppSQLite3Exception&) {
    ExportError();
    out.Close();
    return 0;
  } catch (CFileException* e) {
    e->Delete();
    return 0;
  }
  return 1;
}

// A CSV of the 35 columns in the title for each survey point with a fix. The raw GPS position, its
// corrections, quality, times, base station and tilt are taken from the point's first GPS row.
int CPointManage::ExportRawCsv(CString path) {
  const CString title =
      u"名称,编码,原始纬度,原始经度,原始高程,纬度改正,经度改正,高程改正,纬度,经度,高程,天线高,坐标x,坐标y,坐标h,"
      u"GPS状态,锁定卫星数,可见卫星数,PDOP,HRMS,VRMS,延迟,日期,时间,基站ID,基站纬度,基站经度,基站高程,到基站距离,"
      u"倾斜改正,倾斜角(度),投影角(度),x改正,y改正,h改正\r\n";
  path.Trim();
  if (path.IsEmpty() || !IsOpen()) return 0;
  TextOut out;
  if (!out.Open(path)) return 0;
  try {
    out.Line(title);
    // The number of Point columns is also the index of the first GPS column in the joined row.
    const int first = ColumnCount("Point");  // the GPS columns follow the point's
    CppSQLite3Query q = m_DB.execQuery(kSurveyPointsWithFix);
    int previous = -1;
    for (; !q.eof(); q.nextRow()) {
      PointData p;
      ReadPointColumns(q, p);
      // Rows are ordered by point, then by GPS row, so a point's first row carries its first fix;
      // later rows for the same point are skipped.
      if (p.ID == previous) continue;  // a second fix with the same identifier
      previous = p.ID;
      GPSCoordinateData g;
      ReadGPSRow(q, g, first);
      const CGPSPositionData& f = g.Position;
      const double toRad = 3.14159265358979323846 / 180.0;
      // The tilt combines pitch and roll: F = asin(√(sin²pitch + sin²roll)). Pitch 30° with roll
      // 0° gives F = 30°.
      double sp = std::sin(f.Sensor.Pitch * toRad), sr = std::sin(f.Sensor.Roll * toRad);
      // Rounding can push the sum past 1: asin would give NaN.
      double sum = std::sqrt(sp * sp + sr * sr);
      if (sum > 1.0) sum = 1.0;
      double F = std::asin(sum) / toRad;
      double R = std::fabs(f.Sensor.Roll);
      // When |roll| is above 80, t1 is |roll| and t2 is F. Below 80, t1 is F and t2 is 90 −
      // |roll|. At exactly 80, both are F.
      double t1 = R > 80.0 ? R : F;
      double t2 = R < 80.0 ? 90.0 - R : F;
      CString g1, g2, g3, g4, line;
      g1.Format(u"%s,%s,%.4f,%.16f,%.16f,%.6f,%s,%s,%.4f,%.4f,%.4f,%.4f,%.4f", AngleToString(f.Position.B, 2, 10),
                AngleToString(f.Position.L, 2, 10), f.Position.H, g.BaseChangeCorrect_Latitude,
                g.BaseChangeCorrect_Longitude, g.BaseChangeCorrect_Altitude, AngleToString(p.Latitude, 2, 10),
                AngleToString(p.Longitude, 2, 10), p.Altitude, g.Antenna.AntennaHeight, p.North, p.East, p.Height);
      // The local date is printed as Y-MM-DD and the time as H:M:SS.ss; seconds keep two decimals.
      g2.Format(u"%s,%d,%d,%.3f,%.4f,%.4f,%d,%d-%02d-%02d,%d:%d:%05.2f", f.PosState, f.SatellitesLocked,
                f.SatellitesTracked, f.PDOP, f.HRMS, f.VRMS, f.PosDelay, f.LocalDate.Year, f.LocalDate.Month,
                f.LocalDate.Day, f.LocalTime.Hour, f.LocalTime.Minute, f.LocalTime.Second);
      g3.Format(u"%s,%s,%s,%.4f,%.4f", f.Base.StationID, AngleToString(f.Base.BLH.B, 2, 10),
                AngleToString(f.Base.BLH.L, 2, 10), f.Base.BLH.H, f.Base.DistancetoBase);
      g4.Format(u"%d,%.4f,%.4f,%.4f,%.4f,%.4f", f.CompensationType, t1, t2, f.Sensor.CorrectX, f.Sensor.CorrectY,
                f.Sensor.CorrectH);
      line.Format(u"%s,%s,%s,%s,%s,%s\r\n", p.NAME, p.CODE, g1, g2, g3, g4);
      out.Line(line);
    }
    out.Close();
  } catch (CppSQLite3Exception&) {
    ExportError();
    out.Close();
    return 0;
  } catch (CFileException* e) {
    e->Delete();
    return 0;
  }
  return 1;
}

int CPointManage::ExportNameXYHMileage(CString path) {
  return WriteLines(
      path, "select * from Point;",
      [this](const PointData& p, CString& line) {
        if (p.PointType != POINTTYPE_SURVEY || p.GPSID.IsEmpty()) return false;
        StakeoutData s;
        LoadStakeout(p.GPSID, s);
        line.Format(u"%s,%.4f,%.4f,%.4f,%.3f,%.3f\r\n", p.NAME, p.North, p.East, p.Height, s.Main.Mileage,
                    s.Main.Distance);
        return true;
      },
      CString(), CString());
}

// Returns 0 only for a null reference. Angles are held in radians and converted to degrees. Tx is
// the false northing and Ty the false easting. The ellipsoid name also names the datum and the
// spheroid, with the Greenwich meridian.
int CPointManage::BuildSpatialReference(OGRSpatialReference* ref, CoordinateSystem_Parameter cs) {
  if (!ref) return 0;
  const double toDeg = 180.0 / 3.14159265358979323846;
  const CoordinateSystem_ProjectParameter& pp = cs.ProjectPar;
  // The PROJCS is named only when a name is given and the projection type is not -1.
  if (!cs.Name.IsEmpty() && pp.Type != -1) ref->SetNode("PROJCS", cs.Name.ToAnsi().c_str());
  std::string ellipsoid = cs.EllipsoidPar.Name.ToAnsi();
  ref->SetGeogCS(ellipsoid.c_str(), ellipsoid.c_str(), ellipsoid.c_str(), cs.EllipsoidPar.Axis,
                 cs.EllipsoidPar.ReciprocalofFlatRate, "Greenwich", 0.0, nullptr, 0.0);
  double fe = pp.Ty, fn = pp.Tx, k = pp.TK, cm = pp.CentralMeridian * toDeg, lat0 = pp.ReferenceLatitude * toDeg,
         lon0 = pp.ReferenceLongitude * toDeg, p1 = pp.Parallel1 * toDeg, p2 = pp.Parallel2 * toDeg;
  // Types 0, 1, 3 and 4 set the projection by name and parameters. Types 2, 5, 6 and 7 use GDAL's
  // TM, Mercator, one-parallel LCC and two-parallel LCC setters. Any other type leaves only the
  // geographic system.
  switch (pp.Type) {
    case 0:
      ref->SetProjection("Gauss_Kruger");
      ref->SetNormProjParm("false_easting", fe);
      ref->SetNormProjParm("false_northing", fn);
      ref->SetNormProjParm("central_meridian", cm);
      ref->SetNormProjParm("scale_factor", k);
      ref->SetNormProjParm("latitude_of_origin", lat0);
      break;
    case 1:
      ref->SetProjection("Transverse_Mercator");
      ref->SetNormProjParm("latitude_of_origin", lat0);
      ref->SetNormProjParm("central_meridian", cm);
      ref->SetNormProjParm("scale_factor", k);
      ref->SetNormProjParm("false_easting", fe);
      ref->SetNormProjParm("false_northing", fn);
      break;
    case 2:
      ref->SetTM(lat0, cm, k, fe, fn);
      break;
    case 3:
      ref->SetProjection("ProjectType_STERE");
      break;
    case 4:
      ref->SetProjection("ProjectType_STEREA");
      ref->SetNormProjParm("standard_parallel_1", p1);
      ref->SetNormProjParm("standard_parallel_2", p2);
      ref->SetNormProjParm("latitude_of_origin", lat0);
      ref->SetNormProjParm("longitude_of_origin", lon0);
      ref->SetNormProjParm("central_meridian", cm);
      ref->SetNormProjParm("scale_factor", k);
      ref->SetNormProjParm("false_easting", fe);
      ref->SetNormProjParm("false_northing", fn);
      ref->SetNormProjParm("satellite_height", pp.ProjectionHeight);
      break;
    case 5:
      ref->SetMercator(lat0, cm, k, fe, fn);
      break;
    case 6:
      ref->SetLCC1SP(lat0, cm, k, fe, fn);
      break;
    case 7:
      ref->SetLCC(p1, p2, lat0, cm, fe, fn);
      break;
    default:
      break;
  }
  return 1;
}

// Every point row in table order with its first fix, so that the progress
// counts rows read while only survey points with a fix are written.
const char* const CPointManage::kPointsWithFix =
    "select Point.*, GPSCoordinate.* from Point left join GPSCoordinate on GPSCoordinate.ID = Point.GPSID "
    "order by Point.rowid, GPSCoordinate.rowid;";

// Writes one GPX track with one segment, named after the file. It holds a point for each survey
// point with a fix, with altitude and UTC time, bounded by the Point table's latitude and
// longitude extent. Any error deletes the file.
BOOL CPointManage::ExportGPX(CString path, HWND progressWindow) {
  path.Trim();
  if (path.IsEmpty() || !IsOpen()) return FALSE;
  try {
    // The total row count, used to turn rows read into a percentage.
    const int rows = m_DB.execScalar("select count(*) from Point;");
    double minB = 0, maxB = 0, minL = 0, maxL = 0;
    {
      CppSQLite3Query q = m_DB.execQuery(
          "select MIN(Latitude), MAX(Latitude), MIN(Longitude), MAX(Longitude) from Point;");
      if (!q.eof()) {
        minB = Real(q, 0);
        maxB = Real(q, 1);
        minL = Real(q, 2);
        maxL = Real(q, 3);
      }
    }
    CGPXFile gpx(path, u"gnss", minB, minL, maxB, maxL);
    gpx.BeginTrack();
    // The file name without folder and extension.
    CString title = path;
    // "C:\data\job.1.gpx" loses its extension to give "C:\data\job.1". The last slash of either
    // kind is then found, leaving "job.1".
    const int dot = title.ReverseFind(u'.');
    if (dot >= 0) title = title.Left(dot);
    int slash = title.ReverseFind(u'\\');
    if (title.ReverseFind(u'/') > slash) slash = title.ReverseFind(u'/');
    title = title.Mid(slash + 1);
    if (!title.IsEmpty()) gpx.WriteName(title);
    CGPXTrackSegment* segment = gpx.m_pTrack->BeginSegment();
    const int first = ColumnCount("Point");  // the GPS columns follow the point's
    CppSQLite3Query q = m_DB.execQuery(kPointsWithFix);
    int previous = -1, read = 0;
    for (; !q.eof(); q.nextRow()) {
      PointData p;
      ReadPointColumns(q, p);
      // The read > 0 guard lets the first row count even if its ID is -1.
      if (read > 0 && p.ID == previous) continue;  // a second fix with the same identifier
      previous = p.ID;
      ++read;
      // The left join yields null GPS columns for a point without a fix; such points count as read
      // but are not written.
      if (p.PointType != POINTTYPE_SURVEY || p.GPSID.IsEmpty() || q.fieldIsNull(first)) continue;
      GPSCoordinateData g;
      ReadGPSRow(q, g, first);
      CGPXTrackPoint* point = segment->AddPoint(p.Latitude, p.Longitude);
      point->WriteEle(p.Altitude);
      const CGPSPositionData& f = g.Position;
      CString date, time, stamp;
      date.Format(u"%04d-%02d-%02d", f.UTCDate.Year, f.UTCDate.Month, f.UTCDate.Day);
      // The UTC seconds are truncated to whole seconds for the timestamp.
      time.Format(u"%02d:%02d:%02d", f.UTCTime.Hour, f.UTCTime.Minute, static_cast<int>(f.UTCTime.Second));
      stamp.Format(u"%sT%sZ", date, time);
      point->WriteTime(stamp);
      if (progressWindow) {
        // Rows read so far as a share of the table: never past 100.
        GPSCommandProgress progress;
        // Fifty rows read of 200 gives 25. The 64-bit product keeps large tables from overflowing;
        // an empty table reports 100.
        progress.Done = rows > 0 ? static_cast<int>(static_cast<long long>(read) * 100 / rows) : 100;
        progress.Total = 100;
        ::SendMessage(progressWindow, WM_COMMAND_PROGRESS, reinterpret_cast<WPARAM>(&progress), 100);
      }
    }
    gpx.Close();
  } catch (CGPXFile::Error&) {
    MessageBox(nullptr, u"导出过程出错!", u"Error", MB_OK | MB_ICONSTOP);
    // The partial GPX file is removed after either kind of error.
    DeleteFile(path);
    return FALSE;
  } catch (CppSQLite3Exception&) {
    MessageBox(nullptr, u"导出过程出错!", u"Error", MB_OK | MB_ICONSTOP);
    DeleteFile(path);
    return FALSE;
  }
  return TRUE;
}

// Asks before overwriting, then writes a placemark for each point that IsPointExported allows. A
// query error closes and deletes the file.
BOOL CPointManage::ExportKML(CString path) {
  path.Trim();
  if (path.IsEmpty() || !IsOpen()) return FALSE;
  if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) {
    CString ask;
    ask.Format(u"File %s already exists, overwrite?", path);
    if (MessageBox(nullptr, ask, u"Warning", MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
  }
  CKMLFile kml;
  if (!kml.Open(path, 1)) return FALSE;
  try {
    CppSQLite3Query q = m_DB.execQuery("select * from Point;");
    for (; !q.eof(); q.nextRow()) {
      PointData p;
      ReadPointColumns(q, p);
      if (!IsPointExported(p)) continue;
      KmlPlacemark mark;
      mark.type = 0;
      mark.name = p.NAME;
      mark.colour = 0xFFFFFF;
      // The coordinate is stored as latitude, longitude, altitude.
      mark.coordinates.Add(xyhCoord{p.Latitude, p.Longitude, p.Altitude});
      kml.WritePlacemark(&mark);
    }
  } catch (CppSQLite3Exception&) {
    kml.Close();
    MessageBox(nullptr, u"文件输出－查找记录出错!", u"Error", MB_OK | MB_ICONSTOP);
    DeleteFile(path);
    return FALSE;
  }
  kml.Close();
  return TRUE;
}
