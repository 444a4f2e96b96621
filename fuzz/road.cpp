// The three road files: computed alignment (".TDFE"), intersection-point
// design (".RP") and element design (".RE"). The first byte picks the reader;
// a design that reads is computed, and every alignment that loads is queried.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "cartwell/RoadDesign.h"
#include "cartwell/RoadDesign_CrossPoint.h"
#include "cartwell/RoadDesign_Element.h"
#include "platform/Notifier.h"

namespace {
// Five fixed points, among them negative and very distant ones, go through each lookup, and every
// result is thrown away. Each point is asked for twice by GetPegAndOffset: once with 0 and 0.0 as
// the last two arguments, once with 1 and the point's own x.
void Query(CRoadDesign& road) {
  const double points[][2] = {{0, 0}, {10, 5}, {-100, 3}, {1e5, -1e5}, {3.5, 1e3}};
  for (const auto& p : points) {
    double mileage = 0, offset = 0, x = 0, y = 0, azimuth = 0;
    road.GetPegAndOffset(p[0], p[1], mileage, offset, 0, 0.0);
    road.GetPegAndOffset(p[0], p[1], mileage, offset, 1, p[0]);
    road.GetAngleAndXY(p[0], x, y, azimuth, p[1]);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  // A static, so the handler is installed once per process; each box gets the default answer for
  // its type, so no box waits for a press.
  static auto quiet = platform::SetMessageBoxHandler([](const platform::MessageBoxRequest& r) {
    return platform::DefaultMessageBoxAnswer(r.type);
  });
  (void)quiet;
  if (size < 1) return 0;
  // The first byte only picks the reader and the remaining size - 1 bytes are the file; for
  // example a first byte of 7 gives 1, the intersection-point design.
  const int kind = data[0] % 3;
  CRoadDesign road;
  if (kind == 0) {
    if (road.LoadTDFEFile(fuzz::PathText(fuzz::WriteTemp("ROAD.RP.TDFE", data + 1, size - 1)))) Query(road);
    return 0;
  }
  // The output file is created empty before either design writes to it, and made stays 0 unless
  // the conversion reports success.
  const std::string computed = fuzz::WriteTemp("OUT.TDFE", nullptr, 0);
  int made = 0;
  if (kind == 1) {
    CRoadDesign_CrossPoint design;
    if (design.LibraryFile_Read(fuzz::PathText(fuzz::WriteTemp("ROAD.RP", data + 1, size - 1))))
      made = design.RPtoTDFE(fuzz::PathText(computed));
  } else {
    CRoadDesign_Element design;
    if (design.LibraryFile_Read(fuzz::PathText(fuzz::WriteTemp("ROAD.RE", data + 1, size - 1)))) {
      made = design.REToTDFE(fuzz::PathText(computed));
      CRoadDesign direct;
      // The element design is also loaded straight into a second alignment, with no file in
      // between.
      if (direct.LoadRoadData(&design)) Query(direct);
    }
  }
  // Kind 0 has already returned here, so this loads and queries only a computed file whose
  // conversion returned nonzero.
  if (made && road.LoadTDFEFile(fuzz::PathText(computed))) Query(road);
  return 0;
}
