// The drawing pass on the map engine's thread, painting the back buffer into
// the view, the preview transform, and the view's marks.
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "MapDrawControl.h"
#include "cartwell/MapManage.h"
#include "platform/Wnd.h"

CCriticalSection g_csMapDraw;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The one drawing thread: passes of every manager run on it in request
// order, a manager's repeated requests merging into one queued entry.
class MapDrawThread {
 public:
  ~MapDrawThread() {
    std::deque<std::shared_ptr<MapDrawControl>> dropped;
    {
      std::lock_guard<std::mutex> hold(lock_);
      stop_ = true;
      dropped.swap(queue_);
    }
    signal_.notify_all();
    if (thread_.joinable()) thread_.join();
    for (auto& c : dropped) c->MarkFinished(c->requested.load());
  }

  void Queue(const std::shared_ptr<MapDrawControl>& control) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (stop_) return;
      if (!control->queued) {
        control->queued = true;
        queue_.push_back(control);
      }
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    signal_.notify_one();
  }

 private:
  void Run() {
    for (;;) {
      std::shared_ptr<MapDrawControl> control;
      {
        std::unique_lock<std::mutex> hold(lock_);
        signal_.wait(hold, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        control = queue_.front();
        queue_.pop_front();
        control->queued = false;
      }
      MapDrawControl::RunPass(control.get());
    }
  }

  std::mutex lock_;
  std::condition_variable signal_;
  std::deque<std::shared_ptr<MapDrawControl>> queue_;
  bool stop_ = false;
  std::thread thread_;
};

MapDrawThread& DrawThread() {
  static MapDrawThread thread;
  return thread;
}

// Integer part of a double, saturated so that far-off points stay defined.
long Trunc(double v) {
  if (!(v == v)) return 0;
  if (v > 1073741824.0) return 1073741824L;
  if (v < -1073741824.0) return -1073741824L;
  return static_cast<long>(v);
}

}  // namespace

void QueueMapDrawing(const std::shared_ptr<MapDrawControl>& control) { DrawThread().Queue(control); }

void MapDrawControl::RunPass(MapDrawControl* control) { CMapManage::ThreadDrawToBitmap(control); }

DWORD CMapManage::ThreadDrawToBitmap(LPVOID param) {
  auto* control = static_cast<MapDrawControl*>(param);
  if (!control) return 0;
  const long generation = control->requested.load();
  bool completed = true;
  {
    CMapDrawGuard hold;
    if (control->retired || !control->manager) return 0;
    completed = control->manager->DrawPass(generation);
  }
  if (completed) control->MarkFinished(generation);
  return 0;
}

void CMapManage::RequestDraw() {
  m_pControl->requested.fetch_add(1);
  QueueMapDrawing(m_pControl);
}

void CMapManage::AnnounceChange() { m_pControl->requested.fetch_add(1); }

void CMapManage::WaitForDrawing() {
  const long target = m_pControl->requested.load();
  std::unique_lock<std::mutex> hold(m_pControl->doneLock);
  m_pControl->doneSignal.wait(hold, [&] { return m_pControl->finished >= target; });
}

long CMapManage::GetDrawnPassCount() const { return m_pControl->passes.load(); }

bool CMapManage::DrawPass(long generation) {
  auto outdated = [&] { return m_pControl->requested.load() != generation; };
  if (outdated()) return false;
  if (!m_pOwnerView) return true;

  const CRect client = m_MapConvert.GetClientRect();
  const int w = client.Width();
  const int h = client.Height();
  const COLORREF background = m_MapConvert.GetBackGroundColor();

  // Layers draw into a scratch image of the pass's own; the back buffer
  // changes only in the one copy at the end.
  CDC scratch;
  CBitmap scratchBitmap;
  bool haveScratch = w > 0 && h > 0 && scratch.CreateCompatibleDC(nullptr) &&
                     scratchBitmap.CreateCompatibleBitmap(&scratch, w, h);
  if (haveScratch) {
    CBitmap* old = scratch.SelectObject(&scratchBitmap);
    scratch.SetBkColor(background);
    CRect fill(0, 0, w, h);
    scratch.FillSolidRect(&fill, background);
    for (INT_PTR i = m_MapLayerArray.GetSize() - 1; i >= 0; --i) {
      if (outdated()) return false;
      CMapLayer* layer = m_MapLayerArray[i];
      if (layer && layer->GetMapItem().Visible) layer->DrawAll(&scratch, 0);
    }
    for (INT_PTR i = 0; i < m_OverlayLayerArray.GetSize(); ++i) {
      if (outdated()) return false;
      CMapLayer* layer = m_OverlayLayerArray[i];
      if (layer && layer->GetMapItem().Visible) layer->DrawAll(&scratch, 1);
    }
    if (outdated()) return false;
    (void)old;
  }

  {
    std::lock_guard<std::mutex> buffer(m_BufferMutex);
    CDC& dc = m_BufferLayer.m_MemDC;
    // The size is taken as drawn only here, where the buffer takes it: a
    // pass that stopped early for a newer request has left the old buffer.
    const bool sizeChanged = !(m_DrawRect == client);
    m_DrawRect = client;
    if (sizeChanged && dc.GetSafeHdc()) {
      dc.DeleteDC();
      m_BufferLayer.m_Bitmap.DeleteObject();
    }
    if (!dc.GetSafeHdc() && w > 0 && h > 0) {
      if (dc.CreateCompatibleDC(nullptr) && m_BufferLayer.m_Bitmap.CreateCompatibleBitmap(&dc, w, h))
        dc.SelectObject(&m_BufferLayer.m_Bitmap);
    }
    if (dc.GetSafeHdc()) {
      dc.SetBkColor(background);
      CRect fill(0, 0, w, h);
      dc.FillSolidRect(&fill, background);
      if (haveScratch) dc.BitBlt(0, 0, w, h, &scratch, 0, 0, SRCCOPY);
    }
  }

  m_bDrawn = 1;
  m_pControl->drawn.store(true);
  m_pControl->passes.fetch_add(1);
  // Posted by the platform: the view learns of the pass through its paint.
  if (HWND wnd = m_pOwnerView->GetSafeHwnd()) ::InvalidateRect(wnd, nullptr, FALSE);
  return true;
}

void CMapManage::ComposeMarks(CDC* dc) {
  DrawNorthPointer(dc);
  DrawScale(dc);
}

void CMapManage::OnDraw(CDC* dc, int dx, int dy) {
  if (!m_pOwnerView || !dc) {
    Draw_ToView(dx, dy);
    return;
  }
  const CRect client = m_MapConvert.GetClientRect();
  {
    std::lock_guard<std::mutex> buffer(m_BufferMutex);
    if (m_BufferLayer.m_MemDC.GetSafeHdc())
      dc->BitBlt(dx, dy, client.Width(), client.Height(), &m_BufferLayer.m_MemDC, 0, 0, SRCCOPY);
  }
  ComposeMarks(dc);
}

void CMapManage::Draw_ToView(int dx, int dy) {
  if (!m_pOwnerView || !m_pOwnerView->GetSafeHwnd()) return;
  CRect view;
  m_pOwnerView->GetClientRect(&view);
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(nullptr) || !bitmap.CreateCompatibleBitmap(&mem, view.Width(), view.Height())) return;
  mem.SelectObject(&bitmap);
  const CRect client = m_MapConvert.GetClientRect();
  mem.FillSolidRect(&client, m_MapConvert.GetBackGroundColor());
  {
    std::lock_guard<std::mutex> buffer(m_BufferMutex);
    if (m_BufferLayer.m_MemDC.GetSafeHdc())
      mem.BitBlt(dx, dy, client.Width(), client.Height(), &m_BufferLayer.m_MemDC, 0, 0, SRCCOPY);
  }
  ComposeMarks(&mem);
  CDC* dc = m_pOwnerView->GetDC();
  if (!dc) return;
  dc->BitBlt(0, 0, view.Width(), view.Height(), &mem, 0, 0, SRCCOPY);
  m_pOwnerView->ReleaseDC(dc);
}

void CMapManage::DrawLayerToBitmap(int index) {
  CMapDrawGuard hold;
  if (index < 0 || index >= m_MapLayerArray.GetSize()) return;
  CMapLayer* layer = m_MapLayerArray[index];
  if (!layer || !layer->GetMapItem().Visible) return;
  std::lock_guard<std::mutex> buffer(m_BufferMutex);
  if (m_BufferLayer.m_MemDC.GetSafeHdc()) layer->DrawAll(&m_BufferLayer.m_MemDC, 0);
}

void CMapManage::DrawChange(CMapLayer* target, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc,
                            int wSrc, int hSrc) {
  std::lock_guard<std::mutex> buffer(m_BufferMutex);
  if (!target || !target->m_MemDC.GetSafeHdc()) return;
  const CRect client = m_MapConvert.GetClientRect();
  const int w = client.Width(), h = client.Height();
  CDC saved;
  CBitmap savedBitmap;
  if (!saved.CreateCompatibleDC(&target->m_MemDC) || !savedBitmap.CreateCompatibleBitmap(&saved, w, h)) return;
  saved.SelectObject(&savedBitmap);
  saved.BitBlt(0, 0, w, h, &target->m_MemDC, 0, 0, SRCCOPY);
  const COLORREF background = m_MapConvert.GetBackGroundColor();
  target->m_MemDC.SetBkColor(background);
  target->m_MemDC.FillSolidRect(&client, background);
  if (wDest == wSrc && hDest == hSrc)
    target->m_MemDC.BitBlt(xDest, yDest, wDest, hDest, &saved, xSrc, ySrc, SRCCOPY);
  else
    target->m_MemDC.StretchBlt(xDest, yDest, wDest, hDest, &saved, xSrc, ySrc, wSrc, hSrc, SRCCOPY);
}

// ---- marks

void CMapManage::DrawNorthPointer(CDC* dc) {
  if (!dc) return;
  const int u = g_nDisplayUnit;
  CBrush brush(static_cast<COLORREF>(0xFF0000));
  CPen pen(PS_SOLID, 1, 0xFF0000);
  CBrush* oldBrush = dc->SelectObject(&brush);
  CPen* oldPen = dc->SelectObject(&pen);
  const int x0 = m_MapConvert.GetClientRect().right - 9 * u;
  const int y0 = 2 * u;
  const POINT right[3] = {{x0, y0}, {x0, y0 + 20 * u}, {x0 + 6 * u, y0 + 25 * u}};
  dc->Polygon(right, 3);
  dc->SelectObject(oldBrush);
  const POINT left[3] = {{x0, y0}, {x0, y0 + 20 * u}, {x0 - 6 * u, y0 + 25 * u}};
  dc->Polygon(left, 3);
  dc->SelectObject(oldPen);
}

void CMapManage::DrawScale(CDC* dc) {
  if (!dc) return;
  const int u = g_nDisplayUnit;
  const COLORREF c = m_MapConvert.GetBackGroundColor() ^ 0xFFFFFFu;
  dc->SetTextColor(c);
  CPen pen(PS_SOLID, 1, c);
  CPen* oldPen = dc->SelectObject(&pen);
  const CRect client = m_MapConvert.GetClientRect();
  const int left = client.left + 2 * u, right = left + 50 * u;
  const int top = client.bottom - 10 * u, bottom = client.bottom - 4 * u;
  dc->MoveTo(left, top);
  dc->LineTo(left, bottom);
  dc->MoveTo(right, top);
  dc->LineTo(right, bottom);
  const int middle = static_cast<int>((top + bottom) / 2.0 + 0.5);
  dc->MoveTo(left, middle);
  dc->LineTo(right, middle);

  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CFont font;
  font.CreatePointFont(90, u"Arial", dc);
  CFont* oldFont = dc->SelectObject(&font);
  const double length = m_MapConvert.GetScale() * 50 * u;
  CString label;
  if (length < 1)
    label.Format(u"%.2fm", length);
  else if (length < 5)
    label.Format(u"%.1fm", length);
  else
    label.Format(u"%.0fm", length);
  CRect box(left, top - 9 * u, right, top);
  dc->DrawText(label, &box, DT_CENTER | DT_VCENTER);
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldFont);
  dc->SelectObject(oldPen);
}

void CMapManage::DrawPointer(CDC* dc, xyhCoord position, int redraw) {
  if (m_PointerCoordArray.GetSize() < 2) {
    m_PointerCoordArray.Add(position);
    return;
  }
  const xyhCoord last = m_PointerCoordArray[1];
  if (!redraw && std::fabs(position.x - last.x) < 1e-4 && std::fabs(position.y - last.y) < 1e-4) return;
  if (!dc) return;
  const int u = g_nDisplayUnit;
  const int oldRop = dc->SetROP2(R2_NOTXORPEN);
  CBrush brush(static_cast<COLORREF>(0x0000FF));
  CPen pen(PS_SOLID, 2, 0x0000FF);
  CBrush* oldBrush = dc->SelectObject(&brush);
  CPen* oldPen = dc->SelectObject(&pen);
  auto restore = [&] {
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SetROP2(oldRop);
  };

  // Drawing the outline again in this raster mode removes it.
  if (m_PointerShapeArray.GetSize() == 1) {
    DrawCircle(dc, m_PointerShapeArray[0], 10 * u);
    DrawCircle(dc, m_PointerShapeArray[0], 2 * u);
  } else if (m_PointerShapeArray.GetSize() == 4) {
    const POINT ring[5] = {m_PointerShapeArray[0], m_PointerShapeArray[1], m_PointerShapeArray[2],
                           m_PointerShapeArray[3], m_PointerShapeArray[0]};
    dc->Polygon(ring, 5);
  }
  m_PointerShapeArray.RemoveAll();

  xyhCoord previous, current;
  if (redraw) {
    previous = m_PointerCoordArray[0];
    current = m_PointerCoordArray[1];
  } else {
    previous = m_PointerCoordArray[1];
    current = position;
  }
  m_PointerCoordArray.RemoveAll();
  m_PointerCoordArray.Add(previous);
  m_PointerCoordArray.Add(current);

  const double ex = current.x - previous.x, ey = current.y - previous.y;
  if (std::fabs(ex) < 1e-6 && std::fabs(ey) < 1e-6) {
    restore();
    return;
  }
  double a = std::atan2(ex, ey) + kPi;
  if (a < 0) a += 2 * kPi;
  const double d = std::sqrt(ex * ex + ey * ey);
  CPoint c;
  m_MapConvert.WorldToClient(current, c);
  if (d - 0.05 < 1e-6) {
    DrawCircle(dc, c, 10 * u);
    DrawCircle(dc, c, 2 * u);
    m_PointerShapeArray.Add(c);
  } else {
    const double ahead = 20.0 * u * m_MapConvert.GetScale() / d;
    xyhCoord tip{current.x + ex * ahead, current.y + ey * ahead, current.h};
    CPoint t;
    m_MapConvert.WorldToClient(tip, t);
    const double r = 30.0 * u;
    const double b1 = a - 0.25, b2 = a + 0.25;
    const CPoint p1(t.x + static_cast<int>(r * std::cos(b1) + 0.5), t.y - static_cast<int>(r * std::sin(b1) + 0.5));
    const CPoint p3(t.x + static_cast<int>(r * std::cos(b2) + 0.5), t.y - static_cast<int>(r * std::sin(b2) + 0.5));
    m_PointerShapeArray.Add(t);
    m_PointerShapeArray.Add(p1);
    m_PointerShapeArray.Add(c);
    m_PointerShapeArray.Add(p3);
    const POINT ring[5] = {t, p1, c, p3, t};
    dc->Polygon(ring, 5);
  }
  restore();
}

void CMapManage::DrawPointer_OnPaint(CDC* dc) {
  m_PointerShapeArray.RemoveAll();
  if (m_PointerCoordArray.GetSize() == 2) DrawPointer(dc, m_PointerCoordArray[1], 1);
}

void CMapManage::ClearPointer() { m_PointerShapeArray.RemoveAll(); }

namespace {

// The ring of DrawCircle: 2πr chords from the east point counter-clockwise.
std::vector<POINT> RingPoints(CPoint centre, int radius) {
  const int n = static_cast<int>(2 * radius * kPi);
  std::vector<POINT> ring;
  ring.reserve(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const double angle = 2 * (i % n) * kPi / n;
    ring.push_back(POINT{centre.x + static_cast<int>(radius * std::cos(angle)),
                         centre.y - static_cast<int>(radius * std::sin(angle))});
  }
  return ring;
}

// One polyline, not a line per step: in exclusive-or each shape costs a
// layer of its own.
void StrokeRing(CDC* dc, CPoint centre, int radius) {
  const std::vector<POINT> ring = RingPoints(centre, radius);
  dc->Polyline(ring.data(), static_cast<int>(ring.size()));
}

// A wide ring drawn in an exclusive-or mode, kept as a stamp. Stroking a
// wide pen's ring with its round joins costs most of a position update,
// and the pointer's rings are drawn and erased on every fix. In these modes
// a pixel the ring covers becomes its old value xor a constant (the pen,
// its inverse, or white), and the ring's pixels depend on the centre only
// by a whole-pixel shift; so the ring is drawn once, in the same mode onto
// black, which leaves that constant where the ring lies and black
// elsewhere, and later laid on in source-xor at the centre: the same pixels
// change, to the same values, as if it had been stroked there.
struct RingStamp {
  CDC dc;
  CBitmap bitmap;
  int reach = 0;  // half the stamp's side, beyond the centre pixel
};

using RingKey = std::tuple<int, int, COLORREF, int>;  // radius, pen width, pen colour, mode

std::shared_ptr<const RingStamp> MakeRingStamp(const RingKey& key) {
  const auto [radius, width, colour, mode] = key;
  auto stamp = std::make_shared<RingStamp>();
  // As far as the layer of a stroked shape reaches around its points.
  stamp->reach = radius + width + 2;
  const int side = 2 * stamp->reach + 1;
  if (!stamp->dc.CreateCompatibleDC(nullptr) || !stamp->bitmap.CreateCompatibleBitmap(&stamp->dc, side, side))
    return nullptr;
  stamp->dc.SelectObject(&stamp->bitmap);
  CPen pen(PS_SOLID, width, colour);
  CPen* oldPen = stamp->dc.SelectObject(&pen);
  stamp->dc.SetROP2(mode);
  StrokeRing(&stamp->dc, CPoint(stamp->reach, stamp->reach), radius);
  stamp->dc.SelectObject(oldPen);
  return stamp;
}

std::shared_ptr<const RingStamp> FindRingStamp(const RingKey& key) {
  static std::mutex lock;
  // Reachable for the program's life, so never torn down after the GUI.
  static auto* stamps = new std::map<RingKey, std::shared_ptr<const RingStamp>>;
  std::lock_guard<std::mutex> hold(lock);
  auto found = stamps->find(key);
  if (found != stamps->end()) return found->second;
  if (stamps->size() >= 32) stamps->clear();
  auto stamp = MakeRingStamp(key);
  if (stamp) (*stamps)[key] = stamp;
  return stamp;
}

// False when the ring must be stroked: a copying mode, a thin pen (cheap,
// and its dash pattern runs on along the line), or a ring too large to keep.
bool StampRing(CDC* dc, CPoint centre, int radius) {
  constexpr int kLargestStamped = 200;
  const int mode = dc->GetROP2();
  if (mode != R2_NOTXORPEN && mode != R2_XORPEN && mode != R2_NOT) return false;
  const CPen* pen = dc->GetCurrentPen();
  if (!pen || pen->style == PS_NULL || pen->width < 2 || radius > kLargestStamped) return false;
  const std::shared_ptr<const RingStamp> stamp = FindRingStamp(RingKey{radius, pen->width, pen->color & 0xFFFFFF, mode});
  if (!stamp) return false;
  const int reach = stamp->reach;
  const CRect box(centre.x - reach, centre.y - reach, centre.x + reach + 1, centre.y + reach + 1);
  CRect clip, visible;
  dc->GetClipBox(&clip);
  if (visible.IntersectRect(&box, &clip))
    dc->BitBlt(visible.left, visible.top, visible.Width(), visible.Height(), const_cast<CDC*>(&stamp->dc),
               visible.left - box.left, visible.top - box.top, SRCINVERT);
  return true;
}

}  // namespace

void CMapManage::DrawCircle(CDC* dc, CPoint centre, int radius) {
  if (!dc || radius < 1) return;
  if (!StampRing(dc, centre, radius)) StrokeRing(dc, centre, radius);
  dc->MoveTo(centre.x + radius, centre.y);
}

void CMapManage::EnCode(long x, long y, int* code, long left, long right, long top, long bottom) {
  if (!code) return;
  int c = 0;
  if (x < left)
    c |= 1;
  else if (x > right)
    c |= 2;
  if (y < top)
    c |= 4;
  else if (y > bottom)
    c |= 8;
  *code = c;
}

int CMapManage::JudgeLineInRect(CPoint p1, CPoint p2, CPoint& out1, CPoint& out2) {
  const CRect r = m_MapConvert.GetClientRect();
  const double k = static_cast<double>(p2.y - p1.y) / static_cast<double>(p2.x - p1.x);
  const double m = static_cast<double>(p2.x - p1.x) / static_cast<double>(p2.y - p1.y);
  long x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
  int c1 = 0, c2 = 0;
  EnCode(x1, y1, &c1, r.left, r.right, r.top, r.bottom);
  EnCode(x2, y2, &c2, r.left, r.right, r.top, r.bottom);
  // Each step puts one end on an edge line; a few rounds always settle it.
  for (int round = 0; round < 16; ++round) {
    if (c1 == 0 && c2 == 0) {
      out1 = CPoint(static_cast<int>(x1), static_cast<int>(y1));
      out2 = CPoint(static_cast<int>(x2), static_cast<int>(y2));
      return 1;
    }
    if (c1 & c2) break;
    const bool first = c1 != 0;
    const int code = first ? c1 : c2;
    long x = 0, y = 0;
    if (code & 1) {
      x = r.left;
      y = y1 + Trunc((r.left - x1) * k);
    } else if (code & 2) {
      x = r.right;
      y = y1 + Trunc((r.right - x1) * k);
    } else if (code & 4) {
      x = x1 + Trunc((r.top - y1) * m);
      y = r.top;
    } else {
      x = x1 + Trunc((r.bottom - y1) * m);
      y = r.bottom;
    }
    if (first) {
      x1 = x;
      y1 = y;
      EnCode(x1, y1, &c1, r.left, r.right, r.top, r.bottom);
    } else {
      x2 = x;
      y2 = y;
      EnCode(x2, y2, &c2, r.left, r.right, r.top, r.bottom);
    }
  }
  out1 = CPoint(-1000, -1000);
  out2 = CPoint(-1000, -1000);
  return 0;
}

void CMapManage::DrawLine(CDC* dc, CPoint p1, CPoint p2) {
  if (!dc) return;
  CPoint a, b;
  if (!JudgeLineInRect(p1, p2, a, b)) return;
  dc->MoveTo(a);
  dc->LineTo(b);
}

int CMapManage::GetDistance(CPoint p1, CPoint p2) {
  const double dx = static_cast<double>(p1.x) - p2.x, dy = static_cast<double>(p1.y) - p2.y;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}
