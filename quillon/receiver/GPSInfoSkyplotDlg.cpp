/*
 * Draws a polar sky plot of the main frame's satellite record. Draw first renders into a bitmap
 * the size of the client area, then copies it to the window in one step. Each draw recomputes the
 * plot rectangle, paints the range rings, the spokes and the legend, and adds the satellite discs
 * only when asked. A paint asks for satellites only while the frame's current position is valid,
 * and Redraw asks for them whenever the window exists. DrawSatellites still draws nothing while
 * the satellite record is invalid. Sizes are multiplied by Scale(), so both screens share one
 * layout.
 */
#include "receiver/GPSInfoSkyplotDlg.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "res/GPSInfoDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CGPSInfoSkyplotDlg, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// Degrees to radians, for the sin and cos of azimuths and spokes.
constexpr double kRad = std::numbers::pi / 180.0;

// The display scale: 1 on the small screen, 2 on the large one.
int Scale() { return g_ScreenMetrics[1]; }

// Truncates toward zero, so callers add 0.5 to round positive values: 37.17 + 0.5 gives 37. A
// negative value only moves toward zero: -3.7 + 0.5 gives -3.
int Trunc(double v) { return static_cast<int>(v); }

// Each caller owns the CFont it fills and must select the previous font back before that CFont
// goes out of scope.
void MakeFont(CFont& font, int height, int weight) {
  font.CreateFont(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH, u"system");
}

}  // namespace

CGPSInfoSkyplotDlg::CGPSInfoSkyplotDlg(CWnd* parent) : CDialog(IDD_GPSINFO_SKYPLOT, parent) {
  RegisterGPSInfoDialogs();
}

// Draws with satellites straight away, without waiting for the first paint.
BOOL CGPSInfoSkyplotDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  Redraw();
  return TRUE;
}

// Returning TRUE tells Windows the background is already erased. Draw repaints the whole client
// area anyway.
BOOL CGPSInfoSkyplotDlg::OnEraseBkgnd(CDC* dc) {
  CRect rc;
  dc->GetClipBox(&rc);
  dc->FillSolidRect(&rc, RGB(255, 255, 255));
  return TRUE;
}

void CGPSInfoSkyplotDlg::OnPaint() {
  CPaintDC dc(this);
  // A repaint shows the satellites only while the fix is valid; a new
  // satellite message redraws them.
  Draw(&dc, g_pMainFrame && g_pMainFrame->m_CurrentPosition.Valid);
}

// Does nothing before the window exists, so the page may be asked to redraw before it opens.
void CGPSInfoSkyplotDlg::Redraw() {
  if (!GetSafeHwnd()) return;
  CClientDC dc(this);
  Draw(&dc, true);
}

void CGPSInfoSkyplotDlg::Draw(CDC* target, bool satellites) {
  CRect client;
  GetClientRect(&client);
  // A zero-sized client area would need a zero-sized bitmap, so nothing is drawn.
  if (client.Width() <= 0 || client.Height() <= 0) return;
  CDC mem;
  mem.CreateCompatibleDC(target);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(target, client.Width(), client.Height());
  CBitmap* old = mem.SelectObject(&bmp);
  // A new compatible bitmap has undefined content, so it is cleared to white first.
  mem.FillSolidRect(&client, RGB(255, 255, 255));
  // The plot rectangle is recomputed on every draw, so a resized window is picked up.
  CalcPlotRect();
  DrawSkyGrid(&mem, m_rcPlot);
  if (satellites) DrawSatellites(&mem, m_rcPlot);
  target->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  // The old bitmap is selected back, so bmp is not left selected in mem when both are destroyed.
  mem.SelectObject(old);
}

// Example with a 240x320 client at scale 1: the plot runs from y 1 to y 300, leaving a 20-pixel
// strip at the bottom.
void CGPSInfoSkyplotDlg::CalcPlotRect() {
  GetClientRect(&m_rcPlot);
  m_rcPlot.top += Scale();
  m_rcPlot.bottom -= 20 * Scale();
}

void CGPSInfoSkyplotDlg::DrawSkyGrid(CDC* dc, const CRect& rc) {
  const int s = Scale();
  const int w = rc.Width(), h = rc.Height();
  dc->FillSolidRect(&rc, RGB(255, 255, 255));
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush white(RGB(255, 255, 255));
  CBrush* oldBrush = dc->SelectObject(&white);

  // d is an even diameter. With w 240, h 299 and s 1: min 240, half 120, minus 10 gives 110, so d
  // is 220 and the plot is centred in the rectangle.
  const int d = 2 * (std::min(w, h) / 2 - 10 * s);
  const int left0 = rc.left + (w - d) / 2, top0 = rc.top + (h - d) / 2;
  CFont font;
  MakeFont(font, 13 * s, FW_MEDIUM);
  CFont* oldFont = dc->SelectObject(&font);

  // With left0 10 and d 220, cx is (20 + 221) * 0.5, which is 120.5 truncated to 120. R is 110,
  // and J is 110 / 3 + 0.5, truncated to 37.
  const int cx = Trunc((2 * left0 + d + 1) * 0.5), cy = Trunc((2 * top0 + d + 1) * 0.5);
  const int R = Trunc((d + 1) * 0.5);
  const int J = Trunc(R / 3.0 + 0.5);
  // The rings are the horizon, about 30 degrees and about 60 degrees of elevation. Each is filled
  // with the white brush, so they are drawn largest first to keep the inner rings visible.
  for (int r : {R, 2 * J, J}) dc->Ellipse(cx - r, cy - r, cx + r, cy + r);

  // Each label box sits just above the top of its ring, right of the north spoke.
  CRect r30(cx, cy - 2 * J - 14 * s, cx + 20 * s, cy - 2 * J);
  dc->DrawText(u"30", -1, &r30, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  CRect r60(cx, cy - J - 14 * s, cx + 20 * s, cy - J);
  dc->DrawText(u"60", -1, &r60, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

  // Twelve spokes every 30 degrees, north up and clockwise. For i = 3 the end is (cx + R, cy), due
  // east.
  for (int i = 0; i < 12; ++i) {
    const double a = i * 30 * kRad;
    dc->MoveTo(cx, cy);
    dc->LineTo(cx + Trunc(R * std::sin(a) + 0.5), cy - Trunc(R * std::cos(a) + 0.5));
    // The labels stand 12 pixels beyond the horizon on both screens.
    const int x = Trunc((R + 12) * std::sin(a) + 0.5), y = Trunc((R + 12) * std::cos(a) + 0.5);
    CString text;
    text.Format(_T("%.0f"), i * 30.0);
    // The box is 22 by 20 pixels (times the scale), centred on the label point.
    CRect box(cx + x - 11 * s, cy - y - 10 * s, cx + x + 11 * s, cy - y + 10 * s);
    dc->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }

  // The legend hangs from the window's corner, not the plot's.
  CRect client;
  GetClientRect(&client);
  // Transparent mode keeps the legend words from painting over the coloured fill.
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const struct {
    const char16_t* word;
    COLORREF colour;
  } legend[] = {{u"GPS", m_clrGPS}, {u"SBAS", m_clrSBAS}, {u"GLN", m_clrGLONASS}, {u"BD", m_clrBeiDou}};
  // Boxes are 30 by 13 pixels, with 2-pixel gaps, 3 pixels from the top-right corner. At scale 1
  // the first box spans y 3 to 16 and the next starts at 18.
  int top = client.top + 3 * s;
  for (const auto& item : legend) {
    CRect box(client.right - 33 * s, top, client.right - 3 * s, top + 13 * s);
    CBrush fill(item.colour);
    // The white brush is selected back before fill is destroyed at the end of the iteration.
    dc->SelectObject(&fill);
    dc->Rectangle(&box);
    dc->SelectObject(&white);
    dc->DrawText(item.word, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    top = box.bottom + 2 * s;
  }
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldFont);
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

// m matches the grid's radius, d / 2, and left0 + m, top0 + m is the plot centre.
void CGPSInfoSkyplotDlg::DrawSatellites(CDC* dc, const CRect& rc) {
  if (!g_pMainFrame || !g_pMainFrame->m_SatelliteData.Valid) return;
  const CGPSSatelliteData& data = g_pMainFrame->m_SatelliteData;
  const int s = Scale();
  const int w = rc.Width(), h = rc.Height();
  const int m = std::min(w, h) / 2 - 10 * s;
  const int left0 = rc.left + (w - 2 * m) / 2, top0 = rc.top + (h - 2 * m) / 2;

  CFont font;
  MakeFont(font, 13 * s, FW_LIGHT);
  CFont* oldFont = dc->SelectObject(&font);
  // With no pen, the discs have no outline. The previous pen is restored only when one was
  // returned.
  CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
  CBrush* oldBrush = dc->GetCurrentBrush();
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->GetTextColor();

  const struct {
    int group;
    COLORREF colour;
    const char16_t* label;
  } systems[] = {{CGPSSatelliteData::GPS, m_clrGPS, u"G%d"},
                 {CGPSSatelliteData::SBAS, m_clrSBAS, u"S%d"},
                 {CGPSSatelliteData::GLONASS, m_clrGLONASS, u"R%d"},
                 {CGPSSatelliteData::BEIDOU, m_clrBeiDou, u"B%d"}};
  for (const auto& sys : systems) {
    const SatelliteGroup& g = data.Systems[sys.group];
    // Clamping keeps a bad count from reading past Sat.
    const int count = std::clamp(g.Count, 0, static_cast<int>(CGPSSatelliteData::MAX_SATS));
    for (int i = 0; i < count; ++i) {
      const SatInfo& sat = g.Sat[i];
      if (sat.Prn <= 0) continue;
      // Only GPS reports an unknown position as (0, 0); an SBAS satellite
      // there is drawn due north on the horizon.
      if (sys.group == CGPSSatelliteData::GPS && sat.Azimuth <= 0 && sat.Elevation <= 0) continue;
      // Distance from the centre falls linearly with elevation. With elevation 30 and m 110, r is
      // 73.3; at azimuth 90 that gives x 73, y 0.
      const double r = (1 - sat.Elevation / 90.0) * m;
      const int x = Trunc(r * std::sin(sat.Azimuth * kRad)), y = Trunc(r * std::cos(sat.Azimuth * kRad));
      // Points more than 3 pixels beyond the horizon are dropped. At elevation -5, r is 116.1,
      // past 113, so it is skipped; at -2, r is 112.4, so it is drawn.
      if (std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y) > m + 3) continue;
      const int px = left0 + m + x, py = top0 + m - y;
      CRect disc(px - 9 * s, py - 9 * s, px + 9 * s, py + 9 * s);
      // A used satellite is filled with its system's colour and labelled in black. An unused one
      // is grey, labelled in the system's colour.
      const bool used = sat.Used >= 1;
      CBrush fill(used ? sys.colour : m_clrNotUsed);
      dc->SelectObject(&fill);
      dc->Ellipse(&disc);
      dc->SelectObject(oldBrush);
      dc->SetTextColor(used ? RGB(0, 0, 0) : sys.colour);
      CString label;
      label.Format(sys.label, sat.Prn);
      CRect box = disc;
      // The label is centred horizontally only and pushed 2 pixels below the disc's top.
      box.top += 2;
      dc->DrawText(label, &box, DT_CENTER);
    }
  }
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldFont);
  if (oldPen) dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}
