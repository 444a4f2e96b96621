// links: quillon_core
// The map view's position update (WM_USER+806) with 100,000 survey points in
// the point layer, at the large and the small screen: each iteration hands
// the view one fix a few centimetres from the last, so that the pointer is
// redrawn with the north arrow, scale bar, clock and correction-age bars.
// Compare its time per update with bench_FrameReceiverData's time per fix.
#include <benchmark/benchmark.h>

#include "QuillonBenchApp.h"
#include "cartwell/MapManage.h"
#include "common/MapPointItem.h"
#include "shell/MainFrame.h"
#include "shell/QuillonView.h"

namespace {

void BM_ViewPositionUpdate(benchmark::State& state) {
  QuillonBenchApp();
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  FillScreenMetrics(width, height);
  CMainFrame frame;
  auto* view = new CQuillonView;
  view->CreateEx(0, nullptr, u"view", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height * 7 / 8), nullptr, 0);
  CMapManage& map = frame.m_MapManage;
  CRect client;
  view->GetClientRect(&client);
  map.SetClientRect(client);
  map.SetStartCorAndScale(xyhCoord{0.0, 0.0, 0.0}, 1.0, 1);
  for (int i = 0; i < 100000; ++i) {
    MapPointItem p;
    p.ID = i + 1;
    p.Name.Format(u"P%d", i + 1);
    p.x = (i % 400) * 2.0;
    p.y = (i / 400) * 2.0;
    view->m_PointLayer.AddPoint(p, nullptr);
  }
  map.SetStartCorAndScale(xyhCoord{0.0, 0.0, 0.0}, 1.0, 1);
  map.WaitForDrawing();

  CGPSPositionData fix;
  fix.Valid = 1;
  fix.PosType = 4;
  fix.PosDelay = 2;
  fix.UTCDate = DateData{2020, 5, 6};
  fix.LocalTime = TimeData{12, 0, 0.0};
  long n = 0;
  for (auto _ : state) {
    fix.Grid = xyhCoord{200.0 + 0.03 * (n % 50), 200.0 + 0.02 * (n % 70), 10.0};
    fix.LocalTime.Second = static_cast<double>(n % 60);
    view->SendMessage(WM_POSITION_UPDATE, reinterpret_cast<WPARAM>(&fix), POSITION_NEW_FIX);
    ++n;
  }
  state.counters["updates/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
  map.WaitForDrawing();
  view->DestroyWindow();
}
BENCHMARK(BM_ViewPositionUpdate)->Args({480, 640})->Args({240, 320})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
