// The lists of points and control pairs the program imports: a control-pair
// file (".COT", "ConvertPoint.CP"), the one-point correction
// ("CorrectPoint.CP") and text point lists in the point library's layouts.
// The first byte picks the kind (bits 0-1: pairs, correction, point list),
// for point lists also the layout (bits 2-4, modulo 6) and the angle format
// (bits 5-7); the rest is the file. What reads is used as the program uses
// it: shown as the lists show it, the other side computed on a grid, the
// pairs preset into the point entry and written again, imported as points,
// reported, and written back and read again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "cartwell/CoordinateConvert.h"
#include "common/AngleText.h"
#include "coordsys/ConvertControlLibrary.h"
#include "coordsys/ConvertControlLibraryReport.h"
#include "coordsys/ConvertCorrect.h"
#include "coordsys/PointListReader.h"

namespace {

constexpr double kRadToDeg = 57.29577951308232;
// Lists of thousands of rows are used a few at a time here.
constexpr size_t kUsed = 32;

CoordinateSystem_Parameter Grid() {
  CoordinateSystem_Parameter cs;
  cs.EllipsoidPar.Axis = 6378137.0;
  cs.EllipsoidPar.ReciprocalofFlatRate = 298.257223563;
  cs.ProjectPar.CentralMeridian = 114.0 / kRadToDeg;
  cs.ProjectPar.Ty = 500000.0;
  cs.ProjectPar.TK = 1.0;
  return cs;
}

CCoordinateConvert& Converter() {
  static CCoordinateConvert* convert = [] {
    auto* c = new CCoordinateConvert;
    c->InitializeParameter();
    c->SetDestinationEllipsoid(Grid().EllipsoidPar);
    c->SetProjection(Grid().ProjectPar);
    return c;
  }();
  return *convert;
}

// A point shown as the library's list and exports show it, its other side
// computed first.
void UsePoint(PointData p) {
  if (p.CoordinateType == 1) {
    xyhCoord xyh;
    Converter().BLHToxyh(BLHCoord{p.Latitude, p.Longitude, p.Altitude}, xyh);
    p.North = xyh.x, p.East = xyh.y, p.Height = xyh.h;
  } else {
    BLHCoord blh;
    Converter().xyhToBLH(xyhCoord{p.North, p.East, p.Height}, blh);
    p.Latitude = blh.B, p.Longitude = blh.L, p.Altitude = blh.H;
  }
  CString text;
  text.Format(u"%s,%.4f,%.4f,%.4f,%s,%s,%.4f", p.NAME.GetString(), p.North, p.East, p.Height,
              AngleToString(p.Latitude, ANGLE_FORMAT_PACKED_DMS, 6).GetString(),
              AngleToString(p.Longitude, ANGLE_FORMAT_PACKED_DMS, 6).GetString(), p.Altitude);
  for (int format = ANGLE_FORMAT_PACKED_DMS; format <= ANGLE_FORMAT_RADIANS; ++format) {
    (void)AngleToString(p.Latitude, format, 10);
    (void)AngleToString(p.Longitude, format, 10);
  }
}

// A pair used as the localisation screens use it.
void UsePair(const ControlCoordinateLibraryData& d) {
  // The point entry's preset, written again as the entry writes it.
  const double lat = ConvertAngleDMS(_tstof(d.Latitude), TRUE) * kRadToDeg;
  const double lon = ConvertAngleDMS(_tstof(d.Longitude), TRUE) * kRadToDeg;
  (void)AngleToString(lat, ANGLE_FORMAT_PACKED_DMS, 12);
  (void)AngleToString(lon, ANGLE_FORMAT_PACKED_DMS, 12);
  // The point library's import of the pair's geodetic side.
  PointData p;
  p.NAME = d.Name;
  p.CoordinateType = 1;
  p.Latitude = StringToAngle(d.Latitude, ANGLE_FORMAT_PACKED_DMS);
  p.Longitude = StringToAngle(d.Longitude, ANGLE_FORMAT_PACKED_DMS);
  p.Altitude = _tstof(d.Altitude);
  UsePoint(p);
  p.CoordinateType = 0;
  p.North = _tstof(d.North), p.East = _tstof(d.East), p.Height = _tstof(d.Height);
  UsePoint(p);
}

void Report(const std::vector<ControlCoordinateLibraryData>& pairs) {
  LocalisationReportInput input;
  input.System = Grid();
  input.Pairs = pairs;
  (void)LocalisationReportPieces(input);
}

void Pairs(const std::string& path) {
  CConvertControlLibrary library;
  if (!library.ReadControlFile(fuzz::PathText(path))) return;
  std::vector<ControlCoordinateLibraryData> used;
  for (INT_PTR i = 0; i < library.m_ControlList.GetSize() && used.size() < kUsed; ++i) {
    UsePair(library.m_ControlList[i]);
    used.push_back(library.m_ControlList[i]);
  }
  Report(used);
  const CString copy = fuzz::PathText(path + ".out.COT");
  if (library.WriteControlFile(copy)) {
    CConvertControlLibrary again;
    again.ReadControlFile(copy);
  }
}

void Correction(const std::string& path) {
  CConvertCorrect correct;
  correct.SetPath(fuzz::PathText(path.substr(0, path.rfind('/'))));
  if (!correct.IsValid()) return;
  UsePair(correct.GetData());
  Report({correct.GetData()});
}

void PointList(const std::string& path, int layout, int angleFormat) {
  CArray<int, int> fields;
  const int kDefined[] = {0, 4, 5, 6, 1, 2, 3, 7};
  const int kLayouts[6][9] = {
      {}, {0, 1, 2, 3, 7, 8}, {0, 2, 1, 3, 7, 8}, {0, 4, 5, 6, 7, 8}, {0, 5, 4, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 8}};
  const int kCounts[6] = {0, 6, 6, 6, 6, 9};
  if (layout == 0) {
    for (int f : kDefined) fields.Add(f);
  } else {
    for (int i = 0; i < kCounts[layout]; ++i) fields.Add(kLayouts[layout][i]);
  }
  CPointListReader reader(fuzz::PathText(path), fields, u",", angleFormat, 2);
  if (!reader.IsOpen()) return;
  PointData point;
  for (size_t n = 0; n < kUsed && reader.Next(point); ++n) UsePoint(point);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  if (size < 1) return 0;
  switch (data[0] & 3) {
    case 0:
      Pairs(fuzz::WriteTemp("ConvertPoint.CP", data + 1, size - 1));
      break;
    case 1:
      Correction(fuzz::WriteTemp("CorrectPoint.CP", data + 1, size - 1));
      break;
    default:
      PointList(fuzz::WriteTemp("points.txt", data + 1, size - 1), (data[0] >> 2 & 7) % 6, data[0] >> 5);
      break;
  }
  return 0;
}
