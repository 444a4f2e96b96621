// links: quillon_core
// The continuous recording's cost per fix: when nothing is due (the gates
// and the step test only, no database work) and when every fix stores a
// point (its rows in one transaction of a data file in a temporary folder).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "project/PointManage.h"
#include "project/Project.h"
#include "record/RecordConfig.h"
#include "shell/FixFields.h"
#include "shell/MainFrame.h"

namespace {

class Bench {
 public:
  Bench() {
    // The process id in the folder name keeps two benchmark processes from sharing one data
    // folder, and the destructor removes the whole tree.
    root_ = std::filesystem::temp_directory_path() / ("bench_autorecord_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "Application Data");
    std::filesystem::create_directories(root_ / "Proj");
    // Set before the frame, the project and the data file are created, so the project path
    // "\\Proj" is given while the temporary folder is the device root.
    setenv("SUITE_DEVICE_ROOT", root_.c_str(), 1);
    frame_ = new CMainFrame;
    ProjectInfo info;
    info.Name = u"Bench";
    // Both steps must succeed for ok(); because of the short-circuit, the data file is not created
    // when the project cannot be.
    ok_ = frame_->m_Project.Create(u"\\Proj", info) &&
          frame_->m_PointManage.Create(frame_->m_Project.GetDataPath() + u"\\Bench.PD", nullptr);
    // The result of loading the configuration is not checked; SetStep later replaces the
    // continuous condition anyway.
    frame_->m_RecordConfig.Load(frame_->m_Project.GetConfigPath());
  }
  ~Bench() {
    delete frame_;
    std::error_code e;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(root_, e);
  }
  bool ok() const { return ok_; }
  CMainFrame& frame() { return *frame_; }

  // Continuous condition by time: any fix passes, one epoch per point.
  void SetStep(double seconds) {
    // The limits are loose next to FixAfter's fix (HRMS 100 against 0.01, VRMS 100 against 0.02),
    // so in these benchmarks only the time step decides whether a point is due.
    StoreCondition c;
    c.PosState = 1;
    c.HRMS = 100.0;
    c.VRMS = 100.0;
    c.AgeOfDiff = 999;
    c.SmoothNumber = 1;
    c.AutoMode = 0;
    c.StepLength = seconds;
    frame_->m_RecordConfig.SetStoreCondition_Continum(c);
  }

  // A fix the given seconds after the last stored one.
  CGPSPositionData FixAfter(double seconds, long n) {
    CGPSPositionData f;
    f.Valid = 1;
    f.PosType = 4;
    f.HRMS = 0.01;
    f.VRMS = 0.02;
    // The easting moves 0.01 per n, so consecutive stored points do not share a position.
    f.Grid = xyhCoord{1000.0 + n * 0.01, 2000.0, 30.0};
    f.CorrectedPosition = BLHCoord{30.0, 114.0, 31.0};
    f.UTCDate = DateData{2026, 12, 13};
    // Taking n modulo 80000 keeps t under a day; for example, n = 3725 and 1 s give t = 3726,
    // which is 01:02:06.
    const double t = (n % 80000) + seconds;
    f.UTCTime = TimeData{static_cast<int>(t / 3600), static_cast<int>(t / 60) % 60, t - 60.0 * static_cast<int>(t / 60)};
    FixStoredRelationValid(f) = 1;
    return f;
  }

 private:
  std::filesystem::path root_;
  CMainFrame* frame_ = nullptr;
  bool ok_ = false;
};

void BM_AutoRecordPoint_NothingDue(benchmark::State& state) {
  Bench bench;
  if (!bench.ok()) {
    state.SkipWithError("no data file");
    return;
  }
  CMainFrame& frame = bench.frame();
  // With a step of 3600 s and a fix only 1 s after the last stored one, every iteration measures
  // the path where nothing is due.
  bench.SetStep(3600.0);
  frame.m_nContinuousState = 1;
  frame.m_LastStoredPosition = bench.FixAfter(0.0, 0);
  const CGPSPositionData fix = bench.FixAfter(1.0, 0);
  for (auto _ : state) benchmark::DoNotOptimize(frame.AutoRecordPoint(fix));
  state.counters["fixes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoRecordPoint_NothingDue);

void BM_AutoRecordPoint_StoresAPoint(benchmark::State& state) {
  Bench bench;
  if (!bench.ok()) {
    state.SkipWithError("no data file");
    return;
  }
  CMainFrame& frame = bench.frame();
  // A step of 1 s against fixes built exactly 1 s apart makes every iteration due to store.
  bench.SetStep(1.0);
  frame.m_nContinuousState = 1;
  long n = 0;
  long stored = 0;
  for (auto _ : state) {
    // Building the two fixes is left out of the timing, so only AutoRecordPoint and its database
    // work are measured.
    state.PauseTiming();
    // Resetting the last stored fix every time keeps the gap at exactly 1 s, whatever
    // AutoRecordPoint left in that field on the previous round.
    frame.m_LastStoredPosition = bench.FixAfter(0.0, n);
    const CGPSPositionData fix = bench.FixAfter(1.0, n);
    ++n;
    state.ResumeTiming();
    stored += frame.AutoRecordPoint(fix) ? 1 : 0;
  }
  // Each timed call is expected to store; one miss marks the whole run as failed.
  if (stored != n) state.SkipWithError("a point was not stored");
  state.counters["points/s"] = benchmark::Counter(static_cast<double>(stored), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoRecordPoint_StoresAPoint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
