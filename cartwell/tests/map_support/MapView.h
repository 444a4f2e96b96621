// A test-only map view: a window owning a map manager, forwarding the pen
// messages to the manager's listener and painting as the program's main
// view does (repaint the cached map, then the selection).
#pragma once

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <string>

#include "cartwell/MapManage.h"
#include "cartwell/MouseEvent.h"
#include "cartwell/MouseListenerManage.h"
#include "cartwell/MouseListenerView.h"
#include "platform/App.h"
#include "platform/Screen.h"
#include "platform/Wnd.h"

namespace maptest {

inline void EnsureApp(int width = 480, int height = 640) {
  if (!qApp) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "cartwell_map_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    platform::InitUiPlatform();
  }
  platform::SetScreenSize(width, height);
}

inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > timeoutMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

class CMapTestView : public CWnd {
 public:
  CMapManage map;
  int paints = 0;
  int subKey = 0;

  bool Open(int width, int height) {
    if (!CreateEx(0, AfxRegisterWndClass(0), u"map", WS_POPUP | WS_VISIBLE, RECT{0, 0, width, height}, nullptr, 0))
      return false;
    map.SetOwnerView(this);
    return true;
  }
  void UseTool(int tool) {
    subKey = tool;
    map.GetMouseListenerManage()->SetMouseListenerKey(MAP_LISTENER_KEY, tool);
  }
  void OnPaint() {
    CPaintDC dc(this);
    map.ClearPointer();
    CRect r;
    GetClientRect(&r);
    map.SetClientRect(r);
    map.Draw_ToView(0, 0);
    map.DrawSelectEntity(nullptr);
    ++paints;
  }
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void Pen(UINT message, CPoint p) {
    CMouseListenerView* listener = map.GetMouseListenerManage()->GetMouseListener();
    if (!listener) return;
    CMouseEvent event(&map, p, 0, map.GetMouseListenerManage()->GetMouseListenerSubKey());
    if (message == WM_LBUTTONDOWN) listener->OnLButtonDown(&event);
    if (message == WM_MOUSEMOVE) listener->OnMouseMove(&event, nullptr);
    if (message == WM_LBUTTONUP) listener->OnLButtonUp(&event);
  }
  void OnLButtonDown(UINT, CPoint p) { Pen(WM_LBUTTONDOWN, p); }
  void OnMouseMove(UINT, CPoint p) { Pen(WM_MOUSEMOVE, p); }
  void OnLButtonUp(UINT, CPoint p) { Pen(WM_LBUTTONUP, p); }

  // What the view shows now (its retained image).
  COLORREF Pixel(int x, int y) {
    QImage* s = GetSurface();
    if (!s || x < 0 || y < 0 || x >= s->width() || y >= s->height()) return 0xFFFFFFFFu;
    return platform::QRgbToColor(s->pixel(x, y));
  }
  QImage Picture() {
    QImage* s = GetSurface();
    return s ? s->copy() : QImage();
  }
  void Screenshot(const std::string& name) {
    QDir().mkpath(QStringLiteral("screenshots"));
    Picture().save(QStringLiteral("screenshots/%1.png").arg(QString::fromStdString(name)));
  }
  // Pumps until the passes asked for so far are drawn and painted.
  // A paint can itself start a pass (a new client rectangle): settled when
  // a paint started none.
  bool Settle() {
    for (int round = 0; round < 4; ++round) {
      map.WaitForDrawing();
      const long drawn = map.GetDrawnPassCount();
      const int before = paints;
      Invalidate(FALSE);
      if (!PumpUntil([&] { return paints > before; })) return false;
      map.WaitForDrawing();
      if (map.GetDrawnPassCount() == drawn) return true;
    }
    return false;
  }
  DECLARE_MESSAGE_MAP()
};

inline COLORREF BufferPixel(CMapManage& map, int x, int y) {
  std::lock_guard<std::mutex> hold(map.BufferLock());
  if (!map.m_BufferLayer.m_MemDC.GetSafeHdc()) return 0xFFFFFFFFu;
  return map.m_BufferLayer.m_MemDC.GetPixel(x, y);
}

}  // namespace maptest
