// The stakeout tasks' stored settings and lists, and the line and tower
// libraries as the stakeout takes them. The first byte picks what the rest
// of the input is:
//   0  a settings file, written under the name of every task's settings
//      file; each task reads its own, draws its prompt circles, places the
//      road's and the geophysical line's pegs, and writes it back;
//   1  a curve stakeout point list (".dat");
//   2  the curve list's settings ("Stakeout_Curve_List.cfg");
//   3  geophysical pegs: a line list and, after it (parts as SplitParts cuts
//      them), the pegs settings; the pegs of each line as the view places them;
//   4  a tower file (".TWD") staked as the tower dialog hands it on: drawn
//      and selected by rectangle as read and with every footing computed
//      again, its first computed tower's spokes as lines;
//   5  a line list (".SL") staked out: drawn, selected by rectangle, a
//      target and a fix.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "MapFuzzSupport.h"
#include "design/CurveDesign.h"
#include "design/LineLibrary.h"
#include "design/StationSteps.h"
#include "design/TowerCalculate.h"
#include "design/TowerLibrary.h"
#include "platform/Markup.h"
#include "stakeout/CurvePointFile.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Geology.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"

namespace {

// Lists of thousands of entries are used a few at a time by the program.
constexpr INT_PTR kUsed = 16;

const char* const kSettingsFiles[] = {"Stakeout_Point.cfg",   "Stakeout_Line.cfg",          "Stakeout_Geology_Line.cfg",
                                      "Stakeout_Curve.cfg",   "Stakeout_Road.cfg",          "Stakeout_Roadway.cfg",
                                      "Stakeout_Geology.cfg", "Stakeout_Geology_Option.cfg"};

CString Folder(const std::string& path) { return fuzz::PathText(path.substr(0, path.rfind('/'))); }

CGPSPositionData FixAt(double x, double y) {
  CGPSPositionData f;
  f.Valid = 1;
  f.PosType = 4;
  f.Grid = xyhCoord{x, y, 0};
  f.LocalTime = TimeData{12, 0, 1.0};
  f.Velocity = 1.0f;
  return f;
}

// The prompt circles about a target in the middle of a view at 0.01 m per
// pixel, the scale the program zooms in to at the target, then a fix.
void Prompts(CStakeoutTask& task, const xyhCoord& target) {
  fuzz::View view(64, 48);
  view.convert.SetScale(0.01);
  view.convert.SetStartCor(xyhCoord{target.x - 0.24, target.y - 0.32, 0});
  task.SetMapConvert(&view.convert);
  view.dc.SetROP2(R2_COPYPEN);
  task.DrawPromptRange(&view.dc, target);
  task.UpdatePosition(FixAt(target.x + 0.1, target.y));
  task.DrawGuide(&view.dc, FixAt(target.x + 0.1, target.y));
  task.SetMapConvert(nullptr);
}

// The pegs of a line or road from its start mileage, as the view lists them.
void Pegs(double start, double length, double interval, int mode) {
  std::vector<double> mileages;
  if (PegMileages(start, start + length, interval, mode, mileages) && mileages.size() > 1000000) std::abort();
}

void Settings(const CString& folder) {
  {
    CStakeoutTask_Point point;
    point.SetConfigPath(folder);
    point.m_PointList.push_back(PointData{});
    point.SetTarget(point.m_PointList[0], 0);
    Prompts(point, xyhCoord{0, 0, 0});
    point.SaveConfig();
  }
  {
    CStakeoutTask_Curve curve;
    curve.SetConfigPath(folder);
    curve.m_PointList.push_back(SurveyCoord{u"T", xyhCoord{10, 20, 0}, u""});
    if (curve.SetTargetIndex(0)) Prompts(curve, xyhCoord{10, 20, 0});
    curve.SaveConfig();
  }
  {
    CStakeoutTask_Line line;
    line.SetConfigPath(folder);
    LineLibraryItem l;
    l.End = xyhCoord{100, 0, 0};
    line.SetTarget(l);
    Prompts(line, xyhCoord{50, 0, 0});
    line.SaveConfig();
    line.SaveGeologyConfig();
  }
  {
    CStakeoutTask_Roadway roadway;
    roadway.SetConfigPath(folder);
    const Stakeout_RoadwaySetting s = roadway.GetRoadwaySetting();
    Pegs(s.StakeoutMileage, 1000.0, s.PegCalInterval, s.PegCalculateMode);
    roadway.SaveConfig();
  }
  {
    CStakeoutTask_Geology geology;
    geology.SetConfigPath(folder);
    Pegs(geology.m_StakeoutMileage, 1000.0, geology.m_PegCalInterval, geology.m_PegCalculateMode);
    geology.SetStakeMode(1);
    geology.GetPointTask().m_PointList.push_back(PointData{});
    geology.GetPointTask().SetTarget(geology.GetPointTask().m_PointList[0], 0);
    Prompts(geology, xyhCoord{0, 0, 0});
    geology.SaveConfig();
    geology.SaveGeologyOption();
  }
  // What the tasks wrote reads back.
  CStakeoutTask_Point point;
  point.SetConfigPath(folder);
  CStakeoutTask_Geology geology;
  geology.SetConfigPath(folder);
  if (!point.LoadConfig() || !geology.LoadConfig() || !geology.LoadGeologyOption()) std::abort();
}

void CurvePoints(const CString& path) {
  std::vector<SurveyCoord> points;
  if (!ReadCurvePointFile(path, points)) return;
  const CString copy = path + u".out.dat";
  if (WriteCurvePointFile(copy, points)) {
    std::vector<SurveyCoord> again;
    if (!ReadCurvePointFile(copy, again) || again.size() != points.size()) std::abort();
  }
  CStakeoutTask_Curve task;
  task.m_PointList = points;
  if (task.SetTargetIndex(0)) Prompts(task, points[0].Coord);
}

void CurveList(const CString& path) {
  CMarkup xml;
  if (!xml.Load(path) || !xml.FindElem(u"HEAD")) return;
  xml.IntoElem();
  if (!xml.FindElem(u"Stakeout_CurveData")) return;
  xml.IntoElem();
  if (!xml.FindElem(u"CurveParameter")) return;
  const CurveData curve = ParseCurveParameter(xml.GetData());
  CCurveDesign design;
  if (!design.SetCurveData(curve)) return;
  (void)design.CalculateMainPoints();
  const CurveData again = ParseCurveParameter(FormatCurveParameter(curve));
  (void)again;
}

void GeologyPegs(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> parts = fuzz::SplitParts(data, size, 2);
  const CString lines = fuzz::PathText(fuzz::WritePart("GeologyLineLibrary.SL", parts[0]));
  const std::string settings = fuzz::WritePart("Stakeout_Geology.cfg", parts[1]);
  CStakeoutTask_Geology geology;
  geology.SetConfigPath(Folder(settings));
  CLineLibrary library;
  if (!library.ReadFile(lines)) return;
  for (INT_PTR i = 0; i < library.m_LineArray.GetSize() && i < kUsed; ++i) {
    const LineLibraryItem& l = library.m_LineArray[i];
    const double length = std::hypot(l.End.x - l.Start.x, l.End.y - l.Start.y);
    Pegs(l.StartMileage, length, geology.m_PegCalInterval, geology.m_PegCalculateMode);
  }
}

// A view framed on the task's extent; every drawing and a selection by a
// rectangle over the whole view, over its middle and by a tap.
void Staked(CStakeoutTask& task) {
  fuzz::View view(64, 48);
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  if (!task.GetExtent(minX, maxX, minY, maxY) || !view.Frame(minX, maxX, minY, maxY)) view.Frame(0, 10, 0, 10);
  task.SetMapConvert(&view.convert);
  task.DrawObjects(&view.dc);
  task.DrawTarget(&view.dc);
  for (const CRect& r : {CRect(0, 0, 64, 48), CRect(16, 12, 48, 36), CRect(32, 24, 32, 24)}) {
    task.SelectInRect(r);
    task.DrawSelection(&view.dc);
  }
  SurveyCoord hit;
  task.HitTest(CPoint(32, 24), hit);
  task.SetMapConvert(nullptr);
}

void Towers(const CString& path) {
  CTowerLibrary library;
  if (!library.ReadFile(path)) return;
  CStakeoutTask_Tower task;
  for (INT_PTR i = 0; i < library.m_TowerArray.GetSize() && i < kUsed; ++i) task.m_Towers.Add(library.m_TowerArray[i]);
  Staked(task);
  // Every footing computed again from its length and width, as it stands.
  for (INT_PTR i = 0; i < task.m_Towers.GetSize(); ++i) {
    task.m_Towers[i].Azimuth = TowerAzimuth(task.m_Towers, static_cast<int>(i));
    ComputeTowerCorners(task.m_Towers[i]);
  }
  Staked(task);
  // The first computed tower staked as lines from its centre to its corners.
  for (INT_PTR i = 0; i < task.m_Towers.GetSize(); ++i) {
    const TowerLibraryItem& t = task.m_Towers[i];
    if (!t.Computed) continue;
    for (int k = 0; k < 4; ++k) {
      LineLibraryItem line;
      line.Start = t.Centre.Coord;
      line.End = t.Corner[k].Coord;
      line.StartMileage = t.Mileage;
      line.Index = k;
      task.GetLineTask().m_LineList.m_LineArray.Add(line);
    }
    task.SetSelectMode(2);
    task.GetLineTask().SetTarget(task.GetLineTask().m_LineList.m_LineArray[0]);
    Staked(task);
    break;
  }
}

void Lines(const CString& path) {
  CStakeoutTask_Line task;
  CLineLibrary library;
  if (!library.ReadFile(path)) return;
  for (INT_PTR i = 0; i < library.m_LineArray.GetSize() && i < kUsed; ++i)
    task.m_LineList.m_LineArray.Add(library.m_LineArray[i]);
  Staked(task);
  if (task.m_LineList.m_LineArray.GetSize() == 0) return;
  const LineLibraryItem target = task.m_LineList.m_LineArray[0];
  task.SetTarget(target);
  Prompts(task, target.Start);
  Staked(task);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  fuzz::MapHarnessSetUp();
  if (size < 1) return 0;
  const int kind = data[0] % 6;
  data += 1;
  size -= 1;
  switch (kind) {
    case 0: {
      std::string any;
      for (const char* name : kSettingsFiles) any = fuzz::WriteTemp(name, data, size);
      Settings(Folder(any));
      break;
    }
    case 1:
      CurvePoints(fuzz::PathText(fuzz::WriteTemp("CURVE.dat", data, size)));
      break;
    case 2:
      CurveList(fuzz::PathText(fuzz::WriteTemp("Stakeout_Curve_List.cfg", data, size)));
      break;
    case 3:
      GeologyPegs(data, size);
      break;
    case 4:
      Towers(fuzz::PathText(fuzz::WriteTemp("ElectricLineLibrary.SL.TWD", data, size)));
      break;
    case 5:
      Lines(fuzz::PathText(fuzz::WriteTemp("LineLibrary.SL", data, size)));
      break;
  }
  return 0;
}
