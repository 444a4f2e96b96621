/*
 * Holds an alignment as a list of typed elements, each with a point, azimuth, length, radius and
 * mileage. It reads and writes them as ROADNAME, MILEAGE and ELEMENT records. REToTDFE writes the
 * same list as a curve file. Type 1 becomes a PT record, 2 a straight (R.), 3 an arc (CC) and 4 a
 * spiral (CL). Any other type is left out.
 */
#include "cartwell/RoadDesign_Element.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/Numbers.h"
#include "road/RoadText.h"

using namespace cartwell::road;

namespace {
constexpr const char16_t* kGroup = u"RoadDesign_Element";

// An element a road can have (bounds in RoadText.h).
bool Plausible(const Road_Element& e) {
  return WithinRoad(e.Point.Coord.x, kRoadMaxCoordinate) && WithinRoad(e.Point.Coord.y, kRoadMaxCoordinate) &&
         WithinRoad(e.Point.Coord.h, kRoadMaxCoordinate) && WithinRoad(e.Mileage, kRoadMaxCoordinate) &&
         WithinRoad(e.Azimuth, kRoadMaxDegrees) && WithinRoad(e.Length, kRoadMaxLength) &&
         WithinRoad(e.Radius, kRoadMaxRadius);
}
}  // namespace

CRoadDesign_Element::CRoadDesign_Element() : CRoadDesignFile(kGroup) { Initialize(); }
CRoadDesign_Element::~CRoadDesign_Element() = default;

void CRoadDesign_Element::Initialize() {
  InitializeHead();
  Elements.RemoveAll();
}

void CRoadDesign_Element::InitializeRoadElement(Road_Element& element) { element = Road_Element(); }

int CRoadDesign_Element::LibraryFile_Read(CString path) {
  std::vector<LibraryLine> lines;
  if (!ReadLibraryLines(path, lines)) return 0;
  RoadName.Empty();
  StartMileage = 0.0;
  Elements.RemoveAll();
  for (const auto& [key, value] : lines) {
    if (key == u"ROADNAME:") {
      RoadName = value.SpanExcluding(u",");
    } else if (key == u"MELIAGE :" || key == u"MILEAGE :") {
      StartMileage = _tstof(value);
      if (!WithinRoad(StartMileage, kRoadMaxCoordinate)) {
        StartMileage = 0.0;
        return 0;
      }
    } else if (key == u"ELEMENT :") {
      // Field order: type, name, x, y, h, code, azimuth, length, radius, mileage.
      const std::vector<CString> f = SplitFields(value, 10);
      Road_Element e;
      InitializeRoadElement(e);
      e.Type = static_cast<int>(_tcstol(f[0], nullptr, 10));
      e.Point.Name = f[1];
      e.Point.Coord.x = _tstof(f[2]);
      e.Point.Coord.y = _tstof(f[3]);
      e.Point.Coord.h = _tstof(f[4]);
      e.Point.Code = f[5];
      e.Azimuth = _tstof(f[6]);
      e.Length = _tstof(f[7]);
      e.Radius = _tstof(f[8]);
      e.Mileage = _tstof(f[9]);
      if (!Plausible(e)) {
        Elements.RemoveAll();
        return 0;
      }
      Elements.Add(e);
    }
  }
  return 1;
}

int CRoadDesign_Element::LibraryFile_Save(CString path) {
  path.Trim();
  if (path.IsEmpty()) return 0;
  // A comma or a line break would split the record when it is read back.
  if (!IsNameText(RoadName)) return 0;
  for (const Road_Element& e : Elements)
    if (!IsFieldText(e.Point.Name) || !IsFieldText(e.Point.Code)) return 0;
  std::string bytes;
  CString line;
  // The start mileage keeps three decimals and the azimuth twelve.
  line.Format(u"ROADNAME:%s,\r\nMILEAGE :%.3f,\r\n", RoadName, StartMileage);
  AppendAnsi(bytes, line);
  for (const Road_Element& e : Elements) {
    line.Format(u"ELEMENT :%d,%s,%.6f,%.6f,%.6f,%s,%.12f,%.6f,%.6f,%.6f,\r\n", e.Type, e.Point.Name, e.Point.Coord.x,
                e.Point.Coord.y, e.Point.Coord.h, e.Point.Code, e.Azimuth, e.Length, e.Radius, e.Mileage);
    AppendAnsi(bytes, line);
  }
  return ReplaceFile(path, bytes) ? 1 : 0;
}

int CRoadDesign_Element::REToTDFE(CString path) {
  path.Trim();
  if (path.IsEmpty()) return 0;
  if (!IsNameText(RoadName)) return 0;
  double total = 0.0;
  std::string bytes;
  CString line;
  line.Format(u"CURVE FILE(RE) Ver1.0\r\nMETRES\r\nDEGREES\r\nSTART CHAINAGE,%.4f\r\nHORIZ\r\nRN,%s\r\n", StartMileage,
              RoadName);
  AppendAnsi(bytes, line);
  // The header is built before this check, but a failing check returns before anything is written.
  if (!WithinRoad(StartMileage, kRoadMaxCoordinate)) return 0;
  for (const Road_Element& e : Elements)
    if (!Plausible(e)) return 0;
  const INT_PTR n = Elements.GetSize();
  for (INT_PTR i = 0; i < n; ++i) {
    const Road_Element& e = Elements[i];
    // Lengths below 1e-6 are written, and counted, as 0.0001.
    const double L = e.Length < 0.000001 ? 0.0001 : e.Length;
    switch (e.Type) {
      case 1:
        line.Format(u"PT,%.6f,%.6f,\r\n", e.Point.Coord.y, e.Point.Coord.x);
        break;
      case 2:
        // The azimuth is written as stored, with ten decimals.
        line.Format(u"R.,%.6f,%.10f,\r\n", L, e.Azimuth);
        total += L;
        break;
      case 3:
        // The radius is written as stored, so its sign is kept.
        line.Format(u"CC,%.6f,%.6f,\r\n", L, e.Radius);
        total += L;
        break;
      case 4: {
        double R = 0.0;
        // A spiral takes its radius from the following arc, else from the preceding arc, else 0,
        // which gives a parameter of 0. The raw Length is used here, not L. For example, Length =
        // 80 beside a radius of -400 gives sqrt(32000) = 178.885438.
        if (i + 1 < n && Elements[i + 1].Type == 3) R = Elements[i + 1].Radius;
        else if (i > 0 && Elements[i - 1].Type == 3) R = Elements[i - 1].Radius;
        line.Format(u"CL,%.6f,%.6f,\r\n", L, std::sqrt(std::fabs(e.Length * R)));
        total += L;
        break;
      }
      default:
        // Skips the AppendAnsi call, so other types add no line.
        continue;
    }
    AppendAnsi(bytes, line);
  }
  if (!ReplaceFile(path, bytes)) return 0;
  // Only TotalLength changes. StartMileage stays as read.
  TotalLength = total;
  return 1;
}
