// links: cartwell Qt6::Gui
// The map engine's drawing: polylines through the CDC layer beside bare
// QPainter, a burst of pans over a slow layer, and painting the view.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "cartwell/MapManage.h"
#include "platform/Gdi.h"
#include "platform/Wnd.h"

namespace {

// Builds the one offscreen QGuiApplication on the first call and returns that same pointer on
// every later call. The lambda sets QT_QPA_PLATFORM before construction because Qt picks its
// platform plugin when the application is built. The 0 flag keeps any value already in the
// environment.
QGuiApplication* App() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return new QGuiApplication(argc, argv);
  }();
  return app;
}

// Seed 3 gives the same 100,000 segments on every run. Endpoints reach 20 pixels past each edge:
// for 480 x 640, x runs from -20 to 500 and y from -20 to 660, so some segments are clipped.
std::vector<QLine> Segments(int w, int h) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> x(-20, w + 20), y(-20, h + 20);
  std::vector<QLine> lines;
  lines.reserve(100000);
  for (int i = 0; i < 100000; ++i) lines.emplace_back(x(rng), y(rng), x(rng), y(rng));
  return lines;
}

// A layer drawing the segments as polylines through the DC.
class CSegmentLayer : public CMapLayer {
 public:
  // lines_ is a reference, so the vector passed in must outlive the layer, as the local vector in
  // each benchmark does.
  explicit CSegmentLayer(const std::vector<QLine>& lines) : lines_(lines) {}
  // Each segment costs one MoveTo and one LineTo, so 100,000 segments make 200,000 DC calls. The
  // old pen is selected back after the loop.
  void DrawAll(CDC* dc, int) override {
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* old = dc->SelectObject(&pen);
    for (const QLine& l : lines_) {
      dc->MoveTo(l.x1(), l.y1());
      dc->LineTo(l.x2(), l.y2());
    }
    dc->SelectObject(old);
  }
  const std::vector<QLine>& lines_;
};

// Draws into a 480 x 640 bitmap selected into a memory DC, so no window is involved. Only DrawAll
// sits inside the timed loop.
void BM_SegmentsThroughCDC(benchmark::State& state) {
  App();
  const auto lines = Segments(480, 640);
  CSegmentLayer layer(lines);
  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, 480, 640);
  dc.SelectObject(&bitmap);
  for (auto _ : state) layer.DrawAll(&dc, 0);
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_SegmentsThroughCDC)->Unit(benchmark::kMillisecond);

// Draws the same segments with a single drawLines call on a QImage of the same size. The QPainter
// is made and ended inside each iteration, so every pass includes painter begin and end.
void BM_SegmentsBareQPainter(benchmark::State& state) {
  App();
  const auto lines = Segments(480, 640);
  QImage image(480, 640, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&image);
    p.setPen(QColor(255, 0, 0));
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_SegmentsBareQPainter)->Unit(benchmark::kMillisecond);

class CSlowLayer : public CMapLayer {
 public:
  void DrawAll(CDC*, int) override { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }
};

// 30 pans 16 ms apart over a 40 ms layer: passes drawn after the burst and
// the time from the last pan to the final picture.
void BM_PanBurst(benchmark::State& state) {
  App();
  CMapManage map;
  CSlowLayer slow;
  map.m_MapConvert.SetClientRect(CRect(0, 0, 480, 640));
  // A manager without a view draws nothing: give it a stand-in owner.
  static CWnd* owner = new CWnd;  // never a window: passes draw but invalidate nothing
  map.SetOwnerView(owner);
  {
    auto guard = CMapManage::LockDrawing();
    map.m_OverlayLayerArray.Add(&slow);
  }
  // passes counts the drawing passes finished after the last Move. finalMs sums the waits from the
  // last Move to the finished picture. Both are divided by the iteration count at the end.
  double passes = 0, finalMs = 0;
  for (auto _ : state) {
    // Waiting first keeps a pass left over from the previous iteration out of this iteration's
    // counts.
    map.WaitForDrawing();
    const long before = map.GetDrawnPassCount();
    // 30 moves at 16 ms take about 480 ms, while every pass over the slow layer sleeps 40 ms, so
    // moves arrive faster than passes finish.
    for (int i = 0; i < 30; ++i) {
      map.Move(CPoint(100, 100), CPoint(101, 100));
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    const long atEnd = map.GetDrawnPassCount();
    const auto t0 = std::chrono::steady_clock::now();
    map.WaitForDrawing();
    finalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    passes += static_cast<double>(map.GetDrawnPassCount() - atEnd);
    (void)before;
  }
  state.counters["passes_after_burst"] = passes / static_cast<double>(state.iterations());
  state.counters["last_move_to_picture_ms"] = finalMs / static_cast<double>(state.iterations());
  // The layer is removed under the lock before the local slow layer is destroyed at the end of the
  // function, so the array holds no pointer to it.
  auto guard = CMapManage::LockDrawing();
  map.m_OverlayLayerArray.RemoveAll();
}
BENCHMARK(BM_PanBurst)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ComposeView(benchmark::State& state) {
  App();
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  CMapManage map;
  // The buffer layer's DC and bitmap get the same size as the client rect and the target. This is
  // 480 x 640 or 240 x 320, from the two Args.
  map.m_MapConvert.SetClientRect(CRect(0, 0, w, h));
  map.m_BufferLayer.m_MemDC.CreateCompatibleDC(nullptr);
  map.m_BufferLayer.m_Bitmap.CreateCompatibleBitmap(&map.m_BufferLayer.m_MemDC, w, h);
  map.m_BufferLayer.m_MemDC.SelectObject(&map.m_BufferLayer.m_Bitmap);
  CDC target;
  CBitmap bitmap;
  target.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&target, w, h);
  target.SelectObject(&bitmap);
  static CWnd* owner = new CWnd;  // never a window: passes draw but invalidate nothing
  map.SetOwnerView(owner);
  for (auto _ : state) map.OnDraw(&target, 0, 0);  // buffer, arrow and scale bar
}
BENCHMARK(BM_ComposeView)->Args({480, 640})->Args({240, 320})->Unit(benchmark::kMicrosecond);

// Bare comparison for BM_ComposeView: one drawImage of a white image onto another image of the
// same size.
void BM_BareDrawImage(benchmark::State& state) {
  App();
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  QImage src(w, h, QImage::Format_RGB32), dst(w, h, QImage::Format_RGB32);
  src.fill(Qt::white);
  for (auto _ : state) {
    QPainter p(&dst);
    p.drawImage(0, 0, src);
  }
}
BENCHMARK(BM_BareDrawImage)->Args({480, 640})->Args({240, 320})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
