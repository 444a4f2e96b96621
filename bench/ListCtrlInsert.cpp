// links: platform_ui benchmark::benchmark_main
// Filling a report list of 10,000 rows with redraw off, as the point and
// coordinate library dialogs do.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>

#include "platform/ui.h"

namespace {

// Builds the application once; QT_QPA_PLATFORM must be set before QApplication starts, and becomes
// offscreen only when the caller has not set it. InitUiPlatform runs right after the application
// exists.
QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_ListCtrlInsert";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);
    platform::InitUiPlatform();
    return a;
  }();
  return *app;
}

void BM_ListCtrlInsert10000(benchmark::State& state) {
  App();
  CWnd host;
  // A visible 480 by 640 popup hosts the list.
  host.CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 480, 640}, nullptr, 0);
  CListCtrl list;
  list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 480, 600}, &host, 1);
  list.SetExtendedStyle(0x10031);
  list.InsertColumn(0, u"点名", LVCFMT_LEFT, 100);
  list.InsertColumn(1, u"北坐标", LVCFMT_RIGHT, 120);
  list.InsertColumn(2, u"东坐标", LVCFMT_RIGHT, 120);
  list.InsertColumn(3, u"高程", LVCFMT_RIGHT, 100);
  // Row count comes from Arg, 10000 below.
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Redraw stays off through the delete and the fill, then comes back on, and the forced repaint
    // puts one full paint inside each timed iteration.
    list.SetRedraw(FALSE);
    list.DeleteAllItems();
    CString text;
    for (int i = 0; i < rows; ++i) {
      text.Format(u"P%d", i);
      list.InsertItem(i, text);
      // Row 3 reads P3, 3400000.7500, 500001.5000 and a fixed height.
      text.Format(u"%.4f", 3400000.0 + i * 0.25);
      list.SetItemText(i, 1, text);
      text.Format(u"%.4f", 500000.0 + i * 0.5);
      list.SetItemText(i, 2, text);
      list.SetItemText(i, 3, u"12.3456");
    }
    list.SetRedraw(TRUE);
    list.GetWidget()->repaint();
    benchmark::DoNotOptimize(list.GetItemCount());
  }
  state.SetItemsProcessed(state.iterations() * rows);
  host.DestroyWindow();
}
BENCHMARK(BM_ListCtrlInsert10000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same without switching redraw off, for comparison.
void BM_ListCtrlInsertRedrawOn(benchmark::State& state) {
  App();
  CWnd host;
  host.CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 480, 640}, nullptr, 0);
  CListCtrl list;
  list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 480, 600}, &host, 1);
  list.InsertColumn(0, u"点名", LVCFMT_LEFT, 100);
  list.InsertColumn(1, u"北坐标", LVCFMT_RIGHT, 120);
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // With none of the redraw switching, the extended style or the forced repaint used above, and
    // only two columns.
    list.DeleteAllItems();
    for (int i = 0; i < rows; ++i) {
      list.InsertItem(i, u"P");
      list.SetItemText(i, 1, u"3400000.0000");
    }
    benchmark::DoNotOptimize(list.GetItemCount());
  }
  state.SetItemsProcessed(state.iterations() * rows);
  host.DestroyWindow();
}
BENCHMARK(BM_ListCtrlInsertRedrawOn)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
