// links: quillon_core platform_testing
// Line library file: reading and writing 100,000 ".SL" lines, beside
// ogrinfo -al -so summarising the same rows as CSV.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

#include "design/LineLibrary.h"
#include "platform/testing/Paths.h"

namespace {

constexpr int kLines = 100000;

// Each benchmark makes its own Root, so it gets a fresh temporary directory where "\\L.SL" lands.
struct Root {
  Root() { setenv("SUITE_DEVICE_ROOT", dir.path().c_str(), 1); }
  platform::testing::TempDir dir;
};

void Fill(CLineLibrary& lib) {
  for (int i = 0; i < kLines; ++i) {
    LineLibraryItem l;
    l.Name.Format(u"L%d", i);
    // Each line runs 1 north and 2 east, a length of about 2.2360679 m, so StartMileage i *
    // 2.2360679 sums the lines before it, and point names chain P i to P i+1.
    l.Start = {3512345.0 + i, 512345.0 + i, 10.0};
    l.End = {3512346.0 + i, 512347.0 + i, 11.0};
    l.StartMileage = i * 2.2360679;
    l.StartPointName.Format(u"P%d", i);
    l.EndPointName.Format(u"P%d", i + 1);
    l.Index = i;
    lib.m_LineArray.Add(l);
  }
}

void BM_SaveLines(benchmark::State& state) {
  Root root;
  CLineLibrary lib;
  Fill(lib);
  for (auto _ : state)
    if (!lib.SaveFile(u"\\L.SL")) state.SkipWithError("save failed");
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SaveLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadLines(benchmark::State& state) {
  Root root;
  {
    CLineLibrary lib;
    Fill(lib);
    lib.SaveFile(u"\\L.SL");
  }
  for (auto _ : state) {
    CLineLibrary lib;
    // A fresh library each iteration; a short line count counts as failure.
    if (!lib.ReadFile(u"\\L.SL") || lib.m_LineArray.GetSize() != kLines) state.SkipWithError("read failed");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OgrinfoSameRows(benchmark::State& state) {
  Root root;
  const std::string csv = (root.dir.path() / "lines.csv").string();
  {
    std::ofstream out(csv);
    out << "name,x1,y1,h1,x2,y2,h2,mileage,p1,p2\n";
    for (int i = 0; i < kLines; ++i)
      out << "L" << i << "," << 3512345.0 + i << "," << 512345.0 + i << ",10," << 3512346.0 + i << ","
          << 512347.0 + i << ",11," << i * 2.2360679 << ",P" << i << ",P" << i + 1 << "\n";
  }
  // -so prints only the summary; each run includes the process start.
  const std::string cmd = "ogrinfo -ro -al -so '" + csv + "' > /dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("ogrinfo failed");
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_OgrinfoSameRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
