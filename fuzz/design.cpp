// The design libraries the program reads from a project: lines (".SL"),
// horizontal curves (".SC"), towers (".TWD"), the road list (".SR"), the
// profile list (".VCR"), a profile (".VR"), line-element roads (".LE"),
// intersection-point lists (".IP", ".XY"), point files made into lines, and
// the libraries' settings files. The first byte picks the file the rest of
// the input becomes; what reads is used as the program uses it, written back
// and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "MapFuzzSupport.h"
#include "cartwell/RoadDesign.h"
#include "cartwell/RoadDesign_CrossPoint.h"
#include "cartwell/RoadDesign_Element.h"
#include "design/CurveDesign.h"
#include "design/CurveLibrary.h"
#include "design/GeologyLibrary.h"
#include "design/LineElementFile.h"
#include "design/LineImport.h"
#include "design/LineLibrary.h"
#include "design/RoadLibrary.h"
#include "design/TowerCalculate.h"
#include "design/TowerLibrary.h"
#include "design/VerCurveElement.h"
#include "design/VerCurveLibrary.h"
#include "design/VertricalCurveMap.h"

namespace {

// Libraries of thousands of entries are computed a few at a time by the
// program; the harness computes the first ones.
constexpr INT_PTR kComputed = 16;

CString Folder(const std::string& path) { return fuzz::PathText(path.substr(0, path.rfind('/'))); }

void Lines(const CString& path) {
  CLineLibrary lines;
  if (!lines.ReadFile(path)) return;
  (void)lines.GetLastLineEndMileage();
  for (INT_PTR i = 0; i < lines.m_LineArray.GetSize() && i < kComputed; ++i) {
    (void)LineAzimuth(lines.m_LineArray[i]);
    CArray<LineLibraryItem, LineLibraryItem> parallels;
    AppendParallelLines(parallels, lines.m_LineArray[i], 10.0, 2, 2);
  }
  const std::vector<SurveyCoord> stakes = BuildTowerStakes(lines.m_LineArray);
  CArray<TowerLibraryItem, TowerLibraryItem> old, towers;
  MergeTowers(stakes, old, TowerSize{}, towers);
  for (INT_PTR k = 0; k < towers.GetSize() && k < kComputed; ++k) (void)TowerAzimuth(towers, static_cast<int>(k));
  const CString copy = path + u".out.SL";
  if (lines.SaveFile(copy)) {
    CLineLibrary again;
    if (!again.ReadFile(copy)) std::abort();  // a file we wrote must read
  }
}

void Curves(const CString& path) {
  CCurveLibrary library;
  if (!library.ReadFile(path)) return;
  for (INT_PTR i = 0; i < library.Curves.GetSize() && i < kComputed; ++i) {
    CCurveDesign curve;
    curve.SetCurveData(library.Curves[i]);
    if (!curve.CalculateMainPoints()) continue;
    const CurveData c = curve.GetCurveData();
    xyhCoord p;
    for (double f : {0.0, 0.25, 0.5, 1.0, 1.5}) curve.GetCoordinate(c.StartMileage + f * c.Length, p);
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    curve.GetRange(minX, maxX, minY, maxY, 0);
  }
  const CString copy = path + u".out.SC";
  if (library.SaveFile(copy)) {
    CCurveLibrary again;
    if (!again.ReadFile(copy)) std::abort();
  }
}

void Towers(const CString& path) {
  CTowerLibrary library;
  if (!library.ReadFile(path)) return;
  for (INT_PTR i = 0; i < library.m_TowerArray.GetSize() && i < kComputed; ++i) {
    (void)TowerAzimuth(library.m_TowerArray, static_cast<int>(i));
    ComputeTowerCorners(library.m_TowerArray[i]);
  }
  const CString copy = path + u".out.TWD";
  if (library.SaveFile(copy)) {
    CTowerLibrary again;
    if (!again.ReadFile(copy)) std::abort();
  }
}

// The road and profile lists: read, written and read again with as many entries.
template <class List>
void ListFile(const CString& path, const char16_t* copyExtension) {
  List list;
  if (!list.ReadFile(path)) return;
  const CString copy = path + copyExtension;
  if (list.SaveFile(copy)) {
    List again;
    if (!again.ReadFile(copy) || again.Items.GetSize() != list.Items.GetSize()) std::abort();
  }
}

void Profile(const CString& path) {
  VerCurveProfile entered;
  if (!ReadVerCurveProfile(path, entered)) return;
  VerCurveProfile profile;
  for (INT_PTR i = 0; i < entered.GetSize(); ++i) {
    VerCurveElement e;
    InitVerCurveElement(e, entered[i]);
    profile.Add(e);
  }
  double height = 0;
  for (double station : {-1.0, 0.0, 10.0, 1234.5, 1e6}) CalculateProfileElevation(profile, station, height);
  // The preview window samples the whole profile.
  static CVertricalCurveMap* preview = new CVertricalCurveMap;
  preview->LoadFile(path);
  const CString copy = path + u".out.VR";
  if (SaveVerCurveProfile(copy, entered)) {
    VerCurveProfile again;
    if (!ReadVerCurveProfile(copy, again)) std::abort();
  }
}

void LineElements(const CString& path, const CString& folder) {
  CLineElementFile road;
  if (!road.Read(path)) return;
  // The road is filed under a fixed name: one file in the folder, not one per input.
  road.RoadName = u"ROAD";
  RoadLibraryItem item;
  CRoadDesign_Element design;
  CRoadDesign alignment;
  if (!ComputeLineElementRoad(road, folder, item, design, alignment).IsEmpty()) return;
  double x = 0, y = 0, azimuth = 0, mileage = 0, offset = 0;
  alignment.GetAngleAndXY(item.StartMileage + item.Length / 2, x, y, azimuth, 0.0);
  alignment.GetPegAndOffset(x + 1.0, y - 1.0, mileage, offset, 0, 0.0);
}

void PointList(const CString& path, BOOL xy) {
  CString target;
  if (!ConvertPointListToRP(path, xy, target)) return;
  CRoadDesign_CrossPoint design;
  if (design.LibraryFile_Read(target)) design.RPtoTDFE(target + u".TDFE");
}

void PointLines(const CString& path) {
  CArray<LineLibraryItem, LineLibraryItem> lines;
  AppendPointFileLines(path, 100.0, lines);
}

void Settings(const CString& folder) {
  CLineLibrary lines;
  if (lines.SetConfigPath(folder)) lines.SaveConfig();
  CCurveLibrary curves;
  if (curves.SetConfigPath(folder)) curves.SaveConfig();
  CTowerLibrary towers;
  if (towers.SetConfigPath(folder)) towers.SaveConfig();
  CGeologyLibrary geology;
  if (geology.SetConfigPath(folder)) geology.SaveConfig();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  fuzz::MapHarnessSetUp();
  if (size < 1) return 0;
  static const char* const kNames[] = {"LINE.SL",  "CURVE.SC", "TOWER.TWD", "ROAD.SR", "PROFILES.VCR", "PROFILE.VR",
                                       "ROAD.LE", "ROAD.IP",  "ROAD.XY",   "POINTS.dat"};
  const int kind = data[0] % 11;
  if (kind == 10) {
    const std::string any = fuzz::WriteTemp("LineLibrary.cfg", data + 1, size - 1);
    for (const char* name : {"CurveLibrary.cfg", "TowerLibrary.cfg", "GeologyLibrary.cfg"})
      fuzz::WriteTemp(name, data + 1, size - 1);
    Settings(Folder(any));
    return 0;
  }
  const std::string host = fuzz::WriteTemp(kNames[kind], data + 1, size - 1);
  const CString path = fuzz::PathText(host);
  switch (kind) {
    case 0: Lines(path); break;
    case 1: Curves(path); break;
    case 2: Towers(path); break;
    case 3: ListFile<CRoadLibrary>(path, u".out.SR"); break;
    case 4: ListFile<CVerCurveLibrary>(path, u".out.VCR"); break;
    case 5: Profile(path); break;
    case 6: LineElements(path, Folder(host)); break;
    case 7: PointList(path, FALSE); break;
    case 8: PointList(path, TRUE); break;
    case 9: PointLines(path); break;
  }
  return 0;
}
