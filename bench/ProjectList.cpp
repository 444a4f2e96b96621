// links: quillon_core
// The project manager's list over a projects root of 1,000 project folders:
// each ".GSW" opened and parsed, then the exchange sort on the creation
// time. The anchor is xmllint --noout over the same 1,000 files, timed once
// and reported beside the listing as a counter (ms), with the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "project/ProjectManageDlg.h"

namespace {

namespace fs = std::filesystem;

// The process id in the folder name gives each run a fresh tree. SUITE_DEVICE_ROOT is overwritten
// (flag 1) before any listing runs. Every project gets six subfolders and a .GSW file whose
// CreateDateTime varies with i. Example: i = 25 gives 2005-2-26 1:25:0.
const fs::path& Root() {
  static const fs::path root = [] {
    const fs::path device = fs::temp_directory_path() / ("bench_projects_" + std::to_string(getpid()));
    setenv("SUITE_DEVICE_ROOT", device.c_str(), 1);
    const fs::path projects = device / "Projects";
    for (int i = 0; i < 1000; ++i) {
      const std::string name = "P" + std::to_string(i);
      fs::create_directories(projects / name);
      for (const char* sub : {"Data", "Data/Picture", "Map", "Config", "Log", "Share"})
        fs::create_directories(projects / name / sub);
      std::ofstream(projects / name / (name + ".GSW"), std::ios::binary)
          << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<WORK>\r\n<HEAD>\r\n<Ver>1.0.1.1</Ver>\r\n<Name>" << name
          << "</Name>\r\n<Operator>op</Operator>\r\n<Instrument>R1</Instrument>\r\n<Remark></Remark>\r\n"
          << "<CreateDateTime>" << 2000 + i % 20 << "-" << 1 + i % 12 << "-" << 1 + i % 28 << " " << i % 24 << ":"
          << i % 60 << ":0</CreateDateTime>\r\n</HEAD>\r\n<WorkOption>\r\n<Zone>8</Zone>\r\n<ArithmeticType>0"
          << "</ArithmeticType>\r\n<StakeoutPlaySound>1</StakeoutPlaySound>\r\n<CoordinateSystemParEncrypt>0"
          << "</CoordinateSystemParEncrypt>\r\n<CompensationType>0</CompensationType>\r\n</WorkOption>\r\n"
          << "<DataOption>\r\n<DataFileName>" << name << ".PD</DataFileName>\r\n<Mode>0</Mode>\r\n<Mode_Sub>0"
          << "</Mode_Sub>\r\n<DictionaryFileName></DictionaryFileName>\r\n</DataOption>\r\n</WORK>\r\n";
    }
    return projects;
  }();
  return root;
}

// Returns -1 when the shell or xmllint exits non-zero. The time includes the shell start and the
// glob over all 1,000 files.
double XmllintMilliseconds() {
  const auto start = std::chrono::steady_clock::now();
  const std::string command = "xmllint --noout '" + Root().string() + "'/*/*.GSW";
  if (std::system(command.c_str()) != 0) return -1.0;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_ListThousandProjects(benchmark::State& state) {
  // Building the tree here keeps it out of the first timed iteration.
  Root();
  size_t listed = 0;
  for (auto _ : state) {
    auto projects = CProjectManageDlg::ListProjects(u"\\Projects");
    listed = projects.size();
    benchmark::DoNotOptimize(projects);
  }
  const double anchor = XmllintMilliseconds();
  state.counters["projects"] = static_cast<double>(listed);
  state.counters["xmllint_ms"] = anchor;
}
BENCHMARK(BM_ListThousandProjects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
