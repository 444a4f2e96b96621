// links: quillon_core platform_testing
// Curve coordinate export: a 10.5 km arc (R 5000, 120 degrees) at 0.1 m,
// about 105,000 rows, beside cs2cs reading and writing the same rows as text
// through an affine shift (the cost of formatting and parsing alone).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

#include "design/CurveDesign.h"
#include "platform/testing/Paths.h"

namespace {

struct Root {
  Root() { setenv("SUITE_DEVICE_ROOT", dir.path().c_str(), 1); }
  platform::testing::TempDir dir;
};

CCurveDesign Arc() {
  CurveData c;
  c.Reset();
  c.Type = 2;
  c.SecondPoint.Coord = {3512345.0, 512345.0, 0};
  c.Radius = 5000;
  c.TurnAngle = 120;
  c.TurnDirection = 1;
  c.ReferenceAzimuth = 30;
  CCurveDesign d;
  d.SetCurveData(c);
  return d;
}

void BM_ExportArc(benchmark::State& state) {
  Root root;
  CCurveDesign d = Arc();
  for (auto _ : state)
    if (!d.Export(u"\\arc.dat", 0.1, 0)) state.SkipWithError("export failed");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(d.GetCurveData().Length / 0.1));
}
BENCHMARK(BM_ExportArc)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Cs2csSameRows(benchmark::State& state) {
  Root root;
  CCurveDesign d = Arc();
  d.Export(u"\\arc.dat", 0.1, 0);
  const std::string in = (root.dir.path() / "arc.dat").string();
  const std::string xy = (root.dir.path() / "xy.txt").string();
  std::system(("tr ',' ' ' < '" + in + "' | cut -d' ' -f2,3 > '" + xy + "'").c_str());
  const std::string cmd = "cs2cs -f %.4f +proj=affine +xoff=1 +to +proj=affine < '" + xy + "' > '" +
                          (root.dir.path() / "out.txt").string() + "'";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("cs2cs failed");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(d.GetCurveData().Length / 0.1));
}
BENCHMARK(BM_Cs2csSameRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
