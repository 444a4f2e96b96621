// The user's own export formats ("DataExport.ded" for points,
// "EntityExport.eef" for features) and the export options "Export.cfg": the
// format list is read, each format exports a small survey file as the export
// dialog does, and the list is written back and read again. The first byte
// picks the format list or the options file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "MapFuzzSupport.h"
#include "gis/DefineFileFormat.h"
#include "project/PointManage.h"

namespace {

// A survey file of two points with fixes, one of them with a covariance row.
CPointManage* Survey(const std::string& folder) {
  auto* m = new CPointManage;
  if (!m->Create(fuzz::PathText(folder + "/Survey.PD"), nullptr)) std::abort();
  for (int i = 0; i < 2; ++i) {
    GPSCoordinateData g;
    CGPSPositionData& p = g.Position;
    p.Valid = 1;
    p.UTCDate = {2014, 12, 5};
    p.UTCTime = {3, 12, 10.35 + i};
    p.LocalDate = p.UTCDate;
    p.LocalTime = {11, 12, 10.35 + i};
    p.Position = {30.5 + i * 0.01, 114.25, 25.125};
    p.PosState = u"固定解";
    p.Sensor.Pitch = 3.0 + 80 * i;
    p.Sensor.Roll = 4.0;
    g.ID = CPointManage::GPSRowID(p.UTCDate, p.UTCTime);
    CString statement;
    if (!m->AddGPSCoordinate(g, statement)) std::abort();
    if (i == 1) {
      PositionCovariance c{1, 0.001, -0.0002, 0.00035, -0.0002, 0.002, 0.0001, 0.00035, 0.0001, 0.0045};
      m->AddCovariance(g.ID, c, statement);
    }
    PointData point;
    point.NAME.Format(u"P%d", i);
    point.CODE = u"树";
    point.Latitude = p.Position.B;
    point.Longitude = p.Position.L;
    point.North = 3378000.1234 + i;
    point.East = 524000.5678;
    point.PointType = POINTTYPE_SURVEY;
    point.GPSID = g.ID;
    if (!m->AddPoint(point)) std::abort();
  }
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  fuzz::MapHarnessSetUp();
  if (size < 1) return 0;
  const std::string any = fuzz::WriteTemp("Export.cfg", nullptr, 0);
  const std::string folder = any.substr(0, any.rfind('/'));
  static CPointManage* survey = Survey(fuzz::RunFolder());
  if (data[0] & 1) {
    fuzz::WriteTemp("Export.cfg", data + 1, size - 1);
    survey->SetConfigPath(fuzz::PathText(folder));  // reads the options
    survey->SaveExportConfig();
    if (!survey->LoadExportConfig()) std::abort();  // a file we wrote must read
    return 0;
  }
  const std::string path = fuzz::WriteTemp("DataExport.ded", data + 1, size - 1);
  CDefineFileFormat list;
  if (!list.Load(fuzz::PathText(path))) return 0;
  for (INT_PTR i = 0; i < list.m_Formats.GetSize() && i < 8; ++i) {
    const ExportFileFormat& f = list.m_Formats[i];
    survey->ExportUserFormat(fuzz::PathText(folder + "/out." + std::to_string(i)), f);
  }
  list.m_strFilePath = fuzz::PathText(path + ".out.ded");
  if (list.Save()) {
    CDefineFileFormat again;
    if (!again.Load(list.m_strFilePath) || again.m_Formats.GetSize() != list.m_Formats.GetSize()) std::abort();
  }
  return 0;
}
