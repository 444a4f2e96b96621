// The data file read back from elsewhere. An input that starts as an SQLite
// file is the data file itself. Any other input changes a data file the
// program wrote (a survey point with its fix, stakeout, antenna and
// covariance rows, a version row and the power-line rows): each change is a
// table byte, a column byte and a value (a tag byte, then NULL, an 8-byte
// integer, an 8-byte double or a text of up to 255 bytes), bound into that
// cell, as another program could have stored it. The file is then opened and
// every row reader runs over it, and the GPX and KML exports write it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "MapFuzzSupport.h"
#include "gis/EntityDictionary.h"
#include "project/PointManage.h"

namespace {

const char* const kTables[] = {
    "Point",      "GPSCoordinate", "GPSBackup",        "Stakeout",         "Antenna",
    "Covariance", "Version",       "Electric_Data_DH", "Electric_Data_SW", "Electric_Data_TG"};

// The bytes of a data file the program wrote, made once.
std::string Template(const std::string& folder) {
  const std::string path = folder + "/template.PD";
  std::filesystem::remove(path);
  {
    CPointManage m;
    if (!m.Create(fuzz::PathText(path), nullptr)) std::abort();
    GPSCoordinateData g;
    CGPSPositionData& p = g.Position;
    p.Valid = 1;
    p.UTCDate = {2014, 12, 5};
    p.UTCTime = {3, 12, 7.35};
    p.LocalDate = p.UTCDate;
    p.LocalTime = {11, 12, 7.35};
    p.Position = {30.5, 114.25, 25.125};
    p.PosState = u"固定解";
    p.CompensationType = 2;
    p.Base.StationID = u"B1";
    p.Base.BLH = {30.4, 114.2, 20.0};
    g.ID = CPointManage::GPSRowID(p.UTCDate, p.UTCTime);
    g.Sub_Index = g.Sub_Total = 1;
    CString statement;
    if (!m.AddGPSCoordinate(g, statement) || !m.AddGPSBackup(g, statement)) std::abort();
    PointData point;
    point.NAME = u"P1";
    point.CODE = u"树";
    point.Latitude = 30.5;
    point.Longitude = 114.25;
    point.North = 3378000.1234;
    point.East = 524000.5678;
    point.PointType = POINTTYPE_SURVEY;
    point.GPSID = g.ID;
    if (!m.AddPoint(point)) std::abort();
    PointData base = point;
    base.NAME = u"Base_0";
    base.GPSID.Empty();
    if (!m.AddPoint(base)) std::abort();
    StakeoutData s;
    s.GPSID = g.ID;
    s.Main.Target = u"T1";
    m.AddStakeout(s, statement);
    AntennaData a;
    a.Type = u"ANT";
    m.SetAntenna(g.ID, a);
    m.AddCovariance(g.ID, PositionCovariance{1, 1, 2, 3, 4, 5, 6, 7, 8, 9}, statement);
    m.AddVersion(VersionData{u"20141205", u"20141205", u"2.0", u"2014-12-05"});
    ElectricDataDH dh;
    dh.Name = u"J1";
    dh.GPS_ID = g.ID;
    m.AddElectricDataDH(dh, statement);
    ElectricDataSW sw;
    sw.Name = u"J1";
    sw.GPS_ID = g.ID;
    m.AddElectricDataSW(sw, statement);
    ElectricDataTG tg;
    tg.Name = u"T1";
    tg.GPS_ID = g.ID;
    m.AddElectricDataTG(tg, statement);
  }
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Binds the input's changes into the file's cells.
void Change(const std::string& path, const uint8_t* data, size_t size) {
  CppSQLite3DB db;
  try {
    db.open(path.c_str());
  } catch (CppSQLite3Exception&) {
    return;
  }
  size_t i = 0;
  while (i + 3 <= size) {
    const char* table = kTables[data[i] % (sizeof kTables / sizeof kTables[0])];
    const int byte = data[i + 1];
    const int tag = data[i + 2] % 4;
    i += 3;
    try {
      CppSQLite3Query q = db.execQuery((std::string("select * from ") + table + " limit 0;").c_str());
      const int columns = q.numFields();
      if (columns <= 0) continue;
      const std::string name = q.fieldName(byte % columns);
      q.finalize();
      CppSQLite3Statement st = db.compileStatement((std::string("update ") + table + " set [" + name + "]=?;").c_str());
      if (tag == 0) {
        st.bindNull(1);
      } else if (tag == 3) {
        if (i >= size) break;
        const size_t n = std::min<size_t>(data[i], size - i - 1);
        st.bind(1, std::string(reinterpret_cast<const char*>(data) + i + 1, n));
        i += 1 + n;
      } else {
        if (i + 8 > size) break;
        if (tag == 1) {
          long long v;
          std::memcpy(&v, data + i, 8);
          st.bind(1, v);
        } else {
          double v;
          std::memcpy(&v, data + i, 8);
          st.bind(1, v);
        }
        i += 8;
      }
      st.execDML();
    } catch (CppSQLite3Exception&) {
    }
  }
}

void ReadEverything(CPointManage& m, const std::string& folder) {
  VersionData version;
  m.GetVersion(version);
  m.CheckDatabaseVersion();
  m.GetPointCount();
  m.GetBasePointCount();
  PointData last;
  m.GetLastPoint(last, 99);
  m.GetLastPoint(last, POINTTYPE_SURVEY);
  for (int id : {1, 2, 3, last.ID}) {
    PointGPSData* p = m.LoadPoint(id);
    if (!p) continue;
    if (PointData* same = m.FindPointByGPSID(p->GPSID)) delete same;
    StakeoutData stakeout;
    m.LoadStakeout(p->GPSID, stakeout);
    AntennaData antenna;
    m.GetAntenna(p->GPSID, antenna);
    PositionCovariance covariance;
    m.LoadCovariance(p->GPSID, covariance);
    delete p->pGPSCoordinate;
    delete p;
  }
  if (m.LoadPoints(99) && m.m_PointList.GetSize() > 0) {
    const CString id = m.m_PointList[0].GPSID;
    if (GPSCoordinateData* g = m.LoadGPSCoordinate(id)) {
      m.LoadPointsByBase(g->Position.Base);
      delete g;
    }
  }
  m.LoadEntityPoints(0);
  m.LoadEntityIndex();
  m.LoadElectricDataSW();
  m.LoadElectricDataDH();
  m.ExportGPX(fuzz::PathText(folder + "/out.gpx"));
  std::filesystem::remove(folder + "/out.kml");
  m.ExportKML(fuzz::PathText(folder + "/out.kml"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::MapHarnessSetUp();
  const std::string folder = fuzz::FreshTempFolder();
  static const std::string kTemplate = Template(folder);
  const std::string path = folder + "/Survey.PD";
  static const char kMagic[] = "SQLite format 3";
  if (size >= sizeof kMagic && std::memcmp(data, kMagic, sizeof kMagic) == 0) {
    fuzz::WriteTemp("Survey.PD", data, size);
  } else {
    fuzz::WriteTemp("Survey.PD", reinterpret_cast<const uint8_t*>(kTemplate.data()), kTemplate.size());
    Change(path, data, size);
  }
  CPointManage m;
  if (m.Open(fuzz::PathText(path))) ReadEverything(m, folder);
  m.Close();
  delete m.GetDictionary();
  return 0;
}
