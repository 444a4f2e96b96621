// links: mlexicor_dictfile
// Loading and saving a dictionary of 2,000 features x 20 attributes, beside
// xmllint --noout on the same file as the anchor.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "model/DictionaryFile.h"

namespace {

// The function-local static builds the file on the first call only. Every later call, and all
// three benchmarks, reuse that path. The file holds 2,000 features with types cycling 0 to 2, each
// with 20 attributes whose types cycle 0 to 7.
std::filesystem::path BigFile() {
  static std::filesystem::path path = [] {
    std::filesystem::path p = std::filesystem::temp_directory_path() / "bench_dictionary.xdic";
    xdic::Dictionary d;
    d.version = u"1";
    for (int i = 0; i < 2000; ++i) {
      xdic::Feature f;
      f.name.Format(u"要素%d", i);
      f.type = i % 3;
      for (int k = 0; k < 20; ++k) {
        xdic::Attribute a;
        a.name.Format(u"属性%d", k);
        a.type = k % 8;
        a.menu.items = {u"水泥", u"木头", u"钢管"};
        a.numeric.defaultValue = 2.5;
        a.stepMenu.items = {{u"", u"湖北", 1}, {u"湖北", u"武汉", 2}};
        f.attributes.push_back(a);
      }
      d.features.push_back(f);
    }
    xdic::Write(CString::FromUtf8(p.string()), d);
    return p;
  }();
  return path;
}

void BM_Load(benchmark::State& state) {
  CString path = CString::FromUtf8(BigFile().string());
  for (auto _ : state) {
    xdic::Dictionary d;
    benchmark::DoNotOptimize(xdic::Read(path, d));
  }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
  xdic::Dictionary d;
  // The dictionary is read once, outside the timed loop. Each iteration writes it to a separate
  // output file, so the input file stays as built.
  xdic::Read(CString::FromUtf8(BigFile().string()), d);
  CString out = CString::FromUtf8((std::filesystem::temp_directory_path() / "bench_dictionary_out.xdic").string());
  for (auto _ : state) benchmark::DoNotOptimize(xdic::Write(out, d));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_XmllintAnchor(benchmark::State& state) {
  std::string command = "xmllint --noout '" + BigFile().string() + "'";
  // The exit code is kept only so the call is not optimised away. A failing xmllint still counts
  // as an iteration.
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_XmllintAnchor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
