// links: quillon_core platform_testing
// The general readout bar's refresh after a fix, with the point name (item 0)
// in a cell, on a data file of 100,000 survey points: each refresh queries
// the newest survey point that is no base station and sets the six cell
// texts. Beside it, the counter "sqlite3_shell_us" is the sqlite3 shell's
// ".timer" for the same query with LIMIT 1 (the mean real time of 2,000 runs:
// the shell gives real time in whole milliseconds, so the mean needs many
// runs to settle); the refresh is expected within twice that.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "QuillonBenchApp.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "shell/InfobarGeneralDlg.h"
#include "shell/MainFrame.h"

namespace {

constexpr int kPoints = 100000;

struct Root {
  Root() {
    setenv("SUITE_DEVICE_ROOT", dir.path().c_str(), 1);
    setenv("SUITE_PROGRAM_DIR", dir.path().c_str(), 1);
  }
  platform::testing::TempDir dir;
};

// Survey points, every tenth an input point, the last few base stations.
void Fill(CPointManage& m) {
  m.BeginTransaction();
  CString statement;
  for (int i = 0; i < kPoints; ++i) {
    PointData p;
    const bool base = i >= kPoints - 3;
    if (base)
      p.NAME.Format(u"Base_%d", i);
    else
      p.NAME.Format(u"P%d", i);
    p.CODE = u"树";
    p.PointType = (i % 10 == 9) ? POINTTYPE_INPUT : POINTTYPE_SURVEY;
    p.Latitude = 30.5 + i * 1e-6;
    p.Longitude = 114.25 + i * 1e-6;
    m.InsertPoint(p, statement);
  }
  m.CommitTransaction();
}

// The mean real time of the query in the sqlite3 shell, in microseconds;
// negative when the shell cannot be run.
double ShellQueryMicroseconds(const std::filesystem::path& db, const std::filesystem::path& folder) {
  const int runs = 2000;
  const std::filesystem::path script = folder / "query.sql";
  {
    std::ofstream out(script);
    out << ".timer on\n";
    for (int i = 0; i < runs; ++i)
      out << "select * from Point where pointtype==1 and substr(Name,1,5)<>'Base_' order by ID desc limit 1;\n";
  }
  int status = -1;
  const std::string text =
      platform::testing::RunCommand("sqlite3 '" + db.string() + "' < '" + script.string() + "' 2>&1", &status);
  if (status != 0) return -1.0;
  static const std::regex line(R"(Run Time: real ([0-9.]+))");
  double total = 0.0;
  int n = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it, ++n)
    total += std::stod((*it)[1].str());
  return n ? total / n * 1e6 : -1.0;
}

void BM_GeneralBarRefresh(benchmark::State& state) {
  QuillonBenchApp();
  Root root;
  CMainFrame frame;
  frame.m_strProgramFolder = u"";
  CPointManage& data = frame.m_PointManage;
  if (!data.Create(u"\\bench.PD", nullptr)) {
    state.SkipWithError("the data file could not be made");
    return;
  }
  Fill(data);

  CWnd parent;
  parent.CreateEx(0, nullptr, u"frame", WS_POPUP, RECT{0, 0, 480, 640}, nullptr, 0);
  CInfobarGeneralDlg bar;
  bar.Create(&parent, CInfobarGeneralDlg::IDD, WS_CHILD | WS_VISIBLE, CInfobarGeneralDlg::IDD);
  if (bar.m_ShowInformation[0] != 0 || bar.FormatItem(0) != CString(u"点名:P99996")) {
    state.SkipWithError("cell 11 does not show the newest survey point");
    return;
  }
  for (auto _ : state) bar.RefreshItems();
  state.counters["sqlite3_shell_us"] = ShellQueryMicroseconds(root.dir.path() / "bench.PD", root.dir.path());
  bar.DestroyWindow();
  parent.DestroyWindow();
  data.Close();
}
BENCHMARK(BM_GeneralBarRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
