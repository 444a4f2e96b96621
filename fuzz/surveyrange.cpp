// The survey-area range "SurveyRange.dat": read, drawn whole and close up on
// a small map, written back and read again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "MapFuzzSupport.h"
#include "project/WorkRange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  fuzz::MapHarnessSetUp();
  const std::string path = fuzz::WriteTemp("SurveyRange.dat", data, size);
  CWorkRange range;
  if (!range.LoadFromFile(fuzz::PathText(path))) return 0;
  // The whole range in view, then a close-up of its first point.
  fuzz::View view(64, 48);
  range.SetMapConvert(&view.convert);
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < range.GetCount(); ++i) {
    const xyhCoord c = range.GetPoint(i).Coord;
    minX = i ? std::min(minX, c.x) : c.x;
    maxX = i ? std::max(maxX, c.x) : c.x;
    minY = i ? std::min(minY, c.y) : c.y;
    maxY = i ? std::max(maxY, c.y) : c.y;
  }
  if (view.Frame(minX, maxX, minY, maxY)) range.Draw(&view.dc);
  const xyhCoord first = range.GetPoint(0).Coord;
  view.convert.SetScale(1e-3);
  view.convert.SetStartCor({first.x - 0.02, first.y - 0.02, 0.0});
  range.Draw(&view.dc);
  const std::string copy = path + ".out";
  if (!range.SaveToFile(fuzz::PathText(copy))) return 0;
  CWorkRange again;
  if (!again.LoadFromFile(fuzz::PathText(copy))) std::abort();  // a file we wrote must read
  if (again.GetCount() != range.GetCount()) std::abort();
  return 0;
}
