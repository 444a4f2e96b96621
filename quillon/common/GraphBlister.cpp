/*
 * A double-buffered bubble-level window. The first paint with a non-empty client area renders the
 * dial once into m_dcBackground. Every later paint, and every SetTilt once that cache exists,
 * copies the cache into a fresh bitmap, draws the bubble icon, and copies the result to the
 * screen. The three icons are loaded in the constructor and destroyed in the destructor.
 */
#include "common/GraphBlister.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CGraphBlister, CWnd)

BEGIN_MESSAGE_MAP(CGraphBlister, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr double kPi = 3.14159265358979323846;

// The stakeout tasks' circle: a polyline of about 2 pi r segments in the
// DC's current pen.
void DrawCircle(CDC* dc, int cx, int cy, int r) {
  if (r <= 0) return;
  // There are at least 8 segments. n+1 points let the last point repeat the first and close the
  // ring; r=20 gives 125 segments.
  int n = std::max(8, static_cast<int>(2 * kPi * r));
  std::vector<POINT> pts(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    double a = 2 * kPi * i / n;
    pts[static_cast<size_t>(i)] =
        POINT{cx + static_cast<int>(std::lround(r * std::cos(a))), cy + static_cast<int>(std::lround(r * std::sin(a)))};
  }
  dc->Polyline(pts.data(), n + 1);
}

int Round(double v) { return static_cast<int>(v + 0.5); }

}  // namespace

CGraphBlister::CGraphBlister() {
  m_hLevel = LoadIconResource(319, 0, 0);
  m_hTilted = LoadIconResource(318, 0, 0);
  m_hBeyond = LoadIconResource(317, 0, 0);
}

CGraphBlister::~CGraphBlister() {
  for (HICON h : {m_hLevel, m_hTilted, m_hBeyond})
    if (h) DestroyIcon(h);
}

void CGraphBlister::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  ModifyStyle(0, 0x4000);
}

// The whole client area is painted from the buffer, so skipping the erase avoids a white flash.
BOOL CGraphBlister::OnEraseBkgnd(CDC*) { return TRUE; }

void CGraphBlister::DrawBackground(CDC* dc, const CRect& client) {
  m_nCentreX = (client.left + client.right) / 2;
  m_nCentreY = (client.top + client.bottom) / 2;
  // The ring radii derive from this value. For a 240x240 client it is 235, which gives outer 102,
  // middle 78 and inner 20.
  m_nRadius = std::min(client.Height(), client.Width()) - 5;
  dc->FillSolidRect(&client, RGB(255, 255, 255));
  const double r = m_nRadius;
  m_nOuterRadius = Round(r / 2 - r / 15);
  m_nMiddleRadius = Round(r / 2 - r / 6);
  m_nInnerRadius = Round(r / 12);
  CBitmap dial;
  // If the dial bitmap does not load, the white fill and the two circles still form the dial.
  if (dial.LoadBitmap(136)) {
    CDC mem;
    mem.CreateCompatibleDC(dc);
    CBitmap* old = mem.SelectObject(&dial);
    int s = std::min(client.Width(), client.Height());
    int m = static_cast<int>((s + 1) * 0.5);
    BITMAP info{};
    dial.GetBitmap(&info);
    // The bitmap is stretched to a square with side equal to the client's shorter side, centred on
    // the dial's centre.
    dc->StretchBlt(m_nCentreX - m, m_nCentreY - m, s, s, &mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    mem.SelectObject(old);
  }
  CPen blue(PS_SOLID, 2, RGB(61, 46, 186));
  CPen green(PS_SOLID, 2, RGB(0, 255, 0));
  CPen* oldPen = dc->SelectObject(&blue);
  DrawCircle(dc, m_nCentreX - 1, m_nCentreY - 1, m_nMiddleRadius);
  dc->SelectObject(&green);
  DrawCircle(dc, m_nCentreX - 1, m_nCentreY - 1, m_nInnerRadius);
  dc->SelectObject(oldPen);
}

CGraphBlister::Bubble CGraphBlister::PlaceBubble() const {
  int hx = 48, hy = 48;
  ICONINFO info{};
  if (m_hLevel && GetIconInfo(m_hLevel, &info)) {
    hx = static_cast<int>(info.xHotspot);
    hy = static_cast<int>(info.yHotspot);
  }
  (void)hy;
  const double a = m_dTiltA * kPi / 180, b = m_dTiltB * kPi / 180;
  // The two tilts combine into one angle from the vertical, in degrees. A sine sum above 1 makes
  // asin give NaN, and every later comparison with t is then false.
  const double t = std::fabs(std::asin(std::sqrt(std::sin(a) * std::sin(a) + std::sin(b) * std::sin(b)))) * 180 / kPi;
  double d;
  if (t < 15) {
    // On a small dial (inner ring under 24 pixels) the bubble still moves
    // outward with the tilt, reaching the inner ring at 15 degrees.
    d = m_nInnerRadius >= 24 ? (m_nInnerRadius - 24) * t : m_nInnerRadius * t / 15;
  } else {
    // Beyond the scale, or no arcsine at all: on the outer ring.
    d = m_nOuterRadius - 0.5 * hx;
  }
  const double dir = m_dDirection * kPi / 180;
  Bubble bubble;
  // Under 1 degree shows the level icon, under 15 the tilted one, and anything else, NaN included,
  // the beyond icon.
  bubble.iconId = t < 1 ? 319u : (t < 15 ? 318u : 317u);
  // Direction 0 points straight up and grows clockwise: 90 degrees puts the bubble d pixels to the
  // right of centre.
  bubble.x = static_cast<int>(m_nCentreX + std::sin(dir) * d);
  bubble.y = static_cast<int>(m_nCentreY - std::cos(dir) * d);
  bubble.distance = d;
  return bubble;
}

void CGraphBlister::DrawBubble(CDC* dc) {
  Bubble bubble = PlaceBubble();
  HICON icon = bubble.iconId == 319 ? m_hLevel : (bubble.iconId == 318 ? m_hTilted : m_hBeyond);
  // The level icon's hotspot, or 48 when it is missing, anchors all three icons, so the bubble
  // centre lands on that point.
  int hx = 48, hy = 48;
  ICONINFO info{};
  if (m_hLevel && GetIconInfo(m_hLevel, &info)) {
    hx = static_cast<int>(info.xHotspot);
    hy = static_cast<int>(info.yHotspot);
  }
  if (icon) dc->DrawIcon(bubble.x - hx, bubble.y - hy, icon);
}

// The dial is drawn once into the background DC; each drawing copies it,
// adds the bubble and copies the result to the window.
void CGraphBlister::Compose(CDC* target) {
  // A new frame bitmap is built on each call, so the cached dial is never drawn over.
  CDC frame;
  frame.CreateCompatibleDC(target);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(target, m_rcClient.Width(), m_rcClient.Height());
  CBitmap* old = frame.SelectObject(&bmp);
  frame.BitBlt(0, 0, m_rcClient.Width(), m_rcClient.Height(), m_dcBackground.get(), 0, 0, SRCCOPY);
  DrawBubble(&frame);
  target->BitBlt(0, 0, m_rcClient.Width(), m_rcClient.Height(), &frame, 0, 0, SRCCOPY);
  frame.SelectObject(old);
}

void CGraphBlister::OnPaint() {
  CPaintDC dc(this);
  GetClientRect(&m_rcClient);
  // The CPaintDC already validated the area. A zero-size window draws nothing and builds no cache.
  if (m_rcClient.Width() <= 0 || m_rcClient.Height() <= 0) return;
  // The cache takes its size from the first paint and is not rebuilt afterwards.
  if (!m_dcBackground) {
    m_dcBackground = std::make_unique<CDC>();
    m_dcBackground->CreateCompatibleDC(&dc);
    m_bmpBackground = std::make_unique<CBitmap>();
    m_bmpBackground->CreateCompatibleBitmap(&dc, m_rcClient.Width(), m_rcClient.Height());
    m_dcBackground->SelectObject(m_bmpBackground.get());
    DrawBackground(m_dcBackground.get(), m_rcClient);
  }
  Compose(&dc);
}

void CGraphBlister::SetTilt(double tiltA, double tiltB, double direction) {
  m_dTiltA = tiltA;
  m_dTiltB = tiltB;
  m_dDirection = direction;
  // Before the first paint or window creation, only the values are stored. The next OnPaint draws
  // with them.
  if (m_dcBackground && m_rcClient.Width() > 0 && GetSafeHwnd()) {
    CClientDC dc(this);
    Compose(&dc);
  }
}
