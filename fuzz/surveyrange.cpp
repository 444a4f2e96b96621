// The survey-area range "SurveyRange.dat": read, drawn over a small map at a
// close and a far scale, written back and read again.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "MapFuzzSupport.h"
#include "FuzzSupport.h"
#include "cartwell/MapConvert.h"
#include "platform/ui.h"
#include "project/WorkRange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::MapHarnessSetUp();
  const std::string path = fuzz::WriteTemp("SurveyRange.dat", data, size);
  CWorkRange range;
  if (!range.LoadFromFile(fuzz::PathText(path))) return 0;
  QImage target(64, 48, QImage::Format_RGB32);
  target.fill(0u);
  CDC dc;
  if (dc.AttachImage(&target)) {
    CMapConvert convert;
    convert.SetClientRect(CRect(0, 0, 64, 48));
    range.SetMapConvert(&convert);
    for (double scale : {1e-3, 10.0}) {
      const SurveyCoord first = range.GetPoint(0);
      convert.SetStartCor({first.Coord.x - 20 * scale, first.Coord.y - 20 * scale, 0.0});
      convert.SetScale(scale);
      range.Draw(&dc);
    }
    dc.DeleteDC();
  }
  const std::string copy = path + ".out";
  if (!range.SaveToFile(fuzz::PathText(copy))) return 0;
  CWorkRange again;
  if (!again.LoadFromFile(fuzz::PathText(copy))) std::abort();  // a file we wrote must read
  if (again.GetCount() != range.GetCount()) std::abort();
  return 0;
}
