/*
 * Plots magnetometer samples of one plane in a child window. The window's view, an origin in world
 * units and a scale in world units per pixel, is loaded from and saved to a settings file in the
 * executable's folder. Each instance is built from one GraphMagneticKind record, which picks the
 * vertical world axis (y or z), the default view, the colours, the refit threshold and the
 * settings key. Samples and centres are kept in two vectors and drawn as crosses into a points
 * layer, a separate axes layer holds arrows and labels, and OnPaint merges both layers. Create
 * sets the client rectangle and builds the layers, so conversions and drawing only mean something
 * after it.
 */
#include "tiltwise/GraphMagnetic.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <system_error>

#include "platform/CodePage.h"
#include "platform/DevicePath.h"
#include "platform/File.h"
#include "platform/Numbers.h"

IMPLEMENT_DYNAMIC(CGraphMagnetic, CWnd)
IMPLEMENT_DYNAMIC(CGraphMagnetic_XY, CGraphMagnetic)
IMPLEMENT_DYNAMIC(CGraphMagnetic_XZ, CGraphMagnetic)

BEGIN_MESSAGE_MAP(CGraphMagnetic, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// XY plot: vertical axis y, view starting at world (-500, -500) with 2.5 units per pixel, white
// crosses, and an automatic fit after more than 10 outside samples.
const GraphMagneticKind kXY{false, -500, -500, 2.5, u"Y", RGB(255, 255, 255), 10, u"\\GraphMagnetic_XY.cfg",
                            "GRAPHMAGNETIC_XY:"};
// XZ plot: vertical axis z, origin (0, -500), 3.0 units per pixel, green crosses, and a refit
// after more than 5 outside samples.
const GraphMagneticKind kXZ{true, 0, -500, 3.0, u"Z", RGB(0, 255, 0), 5, u"\\GraphMagnetic_XZ.cfg",
                            "GRAPHMAGNETIC_XZ:"};
constexpr COLORREF kCenterColor = RGB(255, 0, 0);
// Below kMinScale, WorldToClient puts every point at (0, 0). AddTrackPoint also counts each sample
// taken while the scale lies outside kMinScale to kMaxScale, which pushes the view toward a refit.
constexpr double kMinScale = 1e-6;
constexpr double kMaxScale = 1000.0;
constexpr int kAxisInset = 20;
constexpr int kAxisLength = 50;
constexpr int kArrowHead = 3;
constexpr size_t kMaxSettingsBytes = 999;

// Far samples or a scale near its lower bound give coordinates beyond int:
// such points are simply off the plot instead of an undefined conversion.
long ClampToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  // NaN becomes 0, and the cast truncates toward zero, so the callers' + 0.5 rounds positive
  // values to nearest while negative ones move toward zero: -3.7 + 0.5 gives -3.
  return static_cast<long>(static_cast<int>(v));
}

}  // namespace

CGraphMagnetic_XY::CGraphMagnetic_XY() : CGraphMagnetic(kXY) {}
CGraphMagnetic_XZ::CGraphMagnetic_XZ() : CGraphMagnetic(kXZ) {}

CGraphMagnetic::CGraphMagnetic(const GraphMagneticKind& kind)
    : m_kind(kind), m_nOriginX(kind.originX), m_nOriginY(kind.originY), m_dScale(kind.scale) {
  TCHAR module[MAX_PATH] = {0};
  GetModuleFileName(nullptr, module, MAX_PATH);
  m_strFolder = module;
  const int slash = m_strFolder.ReverseFind(u'\\');
  // Keeps the executable's folder without its trailing backslash; the kind's file name begins with
  // one, giving <folder>\GraphMagnetic_XY.cfg.
  if (slash >= 0) m_strFolder = m_strFolder.Left(slash);
  m_strSettingsPath = m_strFolder + m_kind.fileName;
  ConfigRead();
}

CGraphMagnetic::~CGraphMagnetic() {
  // The layers keep their bitmaps selected until they go.
  m_dcAxes.DeleteDC();
  m_dcPoints.DeleteDC();
}

BOOL CGraphMagnetic::Create(const char16_t*, const char16_t*, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                            void*) {
  // One class per plot kind, registered once.
  static bool registeredXY = false;
  static bool registeredXZ = false;
  // Each kind has its own static flag and class name, so all instances of a kind share one
  // registration. A failed AfxRegisterClass leaves the flag false, and the next Create tries
  // again.
  bool& registered = m_kind.useZ ? registeredXZ : registeredXY;
  const char16_t* className = m_kind.useZ ? u"GraphMagnetic_XZ" : u"GraphMagnetic_XY";
  if (!registered) {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpszClassName = className;
    registered = AfxRegisterClass(&wc) != FALSE;
  }
  CWnd::CreateEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, className, nullptr, style, rect, parent, id);
  // The client rectangle is taken once, here. The layers, the coordinate mapping and OnPaint all
  // use this size, and a later resize does not change it.
  GetClientRect(&m_rectClient);
  if (GetSafeHwnd()) InvalidateCtrl();
  return TRUE;
}

void CGraphMagnetic::WorldToClient(long x, long y, long& cx, long& cy) const {
  if (m_dScale < kMinScale) {
    cx = 0;
    cy = 0;
    return;
  }
  // Example with the XY defaults and a client whose left is 0 and bottom is 200: world (0, 0)
  // gives cx = 0 + 500 / 2.5 + 0.5 = 200 and cy = 200 - 200 + 0.5 = 0, the top edge. A larger
  // world value moves up the screen.
  cx = ClampToInt(m_rectClient.left + (x - m_nOriginX) / m_dScale + 0.5);
  cy = ClampToInt(m_rectClient.bottom - (y - m_nOriginY) / m_dScale + 0.5);
}

void CGraphMagnetic::ClientToWorld(long cx, long cy, long& x, long& y) const {
  // Inverse of WorldToClient, without its rounding step.
  x = ClampToInt(m_nOriginX + (cx - m_rectClient.left) * m_dScale);
  y = ClampToInt(m_nOriginY + (m_rectClient.bottom - cy) * m_dScale);
}

bool CGraphMagnetic::InClient(long cx, long cy) const {
  return cx >= m_rectClient.left && cx < m_rectClient.right && cy >= m_rectClient.top && cy < m_rectClient.bottom;
}

int CGraphMagnetic::GetDistance(CPoint a, CPoint b) const {
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  // The distance is computed in double so large differences cannot overflow, then truncated: (0,
  // 0) to (3, 4) gives 5, and (0, 0) to (1, 1) gives 1.
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

void CGraphMagnetic::ZoomAll() {
  // Fewer than two samples leave both the view and the settings file untouched.
  if (m_track.size() < 2) return;
  long minX = m_track[0].x, maxX = minX;
  long minY = WorldVertical(m_track[0]), maxY = minY;
  for (const MagneticPoint& p : m_track) {
    minX = std::min<long>(minX, p.x);
    maxX = std::max<long>(maxX, p.x);
    minY = std::min(minY, WorldVertical(p));
    maxY = std::max(maxY, WorldVertical(p));
  }
  const double width = m_rectClient.Width();
  const double height = m_rectClient.Height();
  const double scaleX = (maxX - minX) / width;
  const double scaleY = (maxY - minY) / height;
  // The larger units-per-pixel ratio wins so both spans fit, and 1.5 adds a margin. Samples
  // spanning x -100..100 and y -50..50 in a 200 x 100 client give ratios 1 and 1, so the scale
  // becomes 1.5.
  m_dScale = (scaleX > scaleY ? scaleX : scaleY) * 1.5;
  // The origin centres the samples' midpoint: 0 - 200 * 1.5 / 2 + 0.5 truncates to -149, and y
  // gives -74. Identical samples give scale 0, which maps every point to (0, 0).
  m_nOriginX = static_cast<int>(ClampToInt((minX + maxX) / 2.0 - width * m_dScale / 2.0 + 0.5));
  m_nOriginY = static_cast<int>(ClampToInt((minY + maxY) / 2.0 - height * m_dScale / 2.0 + 0.5));
  // Every fit is written to the settings file, so the next construction starts from it.
  ConfigSave();
  if (GetSafeHwnd()) {
    InvalidateCtrl();
    Invalidate(TRUE);
  }
}

void CGraphMagnetic::DrawCross(CDC* dc, const MagneticPoint& p) {
  long cx = 0, cy = 0;
  WorldToClient(p.x, WorldVertical(p), cx, cy);
  const int x = static_cast<int>(cx), y = static_cast<int>(cy);
  dc->MoveTo(x - 3, y);
  dc->LineTo(x + 3, y);
  dc->MoveTo(x, y - 3);
  dc->LineTo(x, y + 3);
}

void CGraphMagnetic::DrawTrackPoints(CDC* dc) {
  if (!dc) return;
  CPen pen(PS_SOLID, 1, m_kind.trackColor);
  CPen* old = dc->SelectObject(&pen);
  for (const MagneticPoint& p : m_track) DrawCross(dc, p);
  dc->SelectObject(old);
}

void CGraphMagnetic::DrawCenterPoints(CDC* dc) {
  if (!dc) return;
  CPen pen(PS_SOLID, 1, kCenterColor);
  CPen* old = dc->SelectObject(&pen);
  for (const MagneticPoint& p : m_centers) DrawCross(dc, p);
  dc->SelectObject(old);
}

void CGraphMagnetic::AddTrackPoint(int x, int y, int z) {
  m_track.push_back(MagneticPoint{x, y, z});
  const MagneticPoint& p = m_track.back();
  long cx = 0, cy = 0;
  WorldToClient(p.x, WorldVertical(p), cx, cy);
  // A visible sample is drawn straight into the points layer and repainted without erasing, so the
  // earlier crosses need no redraw.
  if (InClient(cx, cy)) {
    if (m_dcPoints.GetSafeHdc()) {
      CPen pen(PS_SOLID, 1, m_kind.trackColor);
      CPen* old = m_dcPoints.SelectObject(&pen);
      DrawCross(&m_dcPoints, p);
      m_dcPoints.SelectObject(old);
    }
    if (GetSafeHwnd()) Invalidate(FALSE);
  } else if (++m_nZoomCounter > m_kind.autoZoomAfter) {
    m_nZoomCounter = 0;
    ZoomAll();
  }
  if (std::fabs(m_dScale) < kMinScale || std::fabs(m_dScale) > kMaxScale) ++m_nZoomCounter;
}

void CGraphMagnetic::AddCenterPoint(int x, int y, int z) {
  m_centers.push_back(MagneticPoint{x, y, z});
  const MagneticPoint& p = m_centers.back();
  long cx = 0, cy = 0;
  WorldToClient(p.x, WorldVertical(p), cx, cy);
  // A centre outside the view is stored but neither drawn nor counted toward a refit.
  if (!InClient(cx, cy)) return;
  if (m_dcPoints.GetSafeHdc()) {
    CPen pen(PS_SOLID, 1, kCenterColor);
    CPen* old = m_dcPoints.SelectObject(&pen);
    DrawCross(&m_dcPoints, p);
    m_dcPoints.SelectObject(old);
  }
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CGraphMagnetic::Clear() {
  m_track.clear();
  m_centers.clear();
  m_nZoomCounter = 0;
  if (GetSafeHwnd()) {
    InvalidateCtrl();
    Invalidate(TRUE);
  }
}

void CGraphMagnetic::MakeLayer(CDC& layer, CBitmap& bitmap, CDC* client) {
  // An existing layer is kept, so its bitmap keeps the size of its first build.
  if (layer.GetSafeHdc()) return;
  layer.CreateCompatibleDC(client);
  bitmap.CreateCompatibleBitmap(client, m_rectClient.Width(), m_rectClient.Height());
  layer.SelectObject(&bitmap);
}

void CGraphMagnetic::InvalidateCtrl() {
  CPen axisPen(PS_SOLID, 0, AxisColor);
  CBrush backBrush(BackColor);
  CClientDC client(this);
  MakeLayer(m_dcAxes, m_bmpAxes, &client);
  MakeLayer(m_dcPoints, m_bmpPoints, &client);
  // Both layers are wiped to the background colour; the points layer is refilled from the stored
  // vectors at the end.
  for (CDC* layer : {&m_dcAxes, &m_dcPoints}) {
    layer->SetBkColor(BackColor);
    layer->FillRect(&m_rectClient, &backBrush);
  }

  // The axis origin sits 20 pixels in from the lower-left corner. Each arrow is 50 pixels long,
  // with a 3-pixel triangular head at its tip.
  const CPoint o(m_rectClient.left + kAxisInset, m_rectClient.bottom - kAxisInset);
  CPen* oldPen = m_dcAxes.SelectObject(&axisPen);
  m_dcAxes.MoveTo(o);
  m_dcAxes.LineTo(o.x + kAxisLength, o.y);
  m_dcAxes.LineTo(o.x + kAxisLength - kArrowHead, o.y - kArrowHead);
  m_dcAxes.LineTo(o.x + kAxisLength - kArrowHead, o.y + kArrowHead);
  m_dcAxes.LineTo(o.x + kAxisLength, o.y);
  m_dcAxes.MoveTo(o);
  m_dcAxes.LineTo(o.x, o.y - kAxisLength);
  m_dcAxes.LineTo(o.x - kArrowHead, o.y - kAxisLength + kArrowHead);
  m_dcAxes.LineTo(o.x + kArrowHead, o.y - kAxisLength + kArrowHead);
  m_dcAxes.LineTo(o.x, o.y - kAxisLength);

  // The face is not installed anywhere; the UI layer's fallback face serves.
  CFont font;
  font.CreateFont(14, 0, 0, 0, 150, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0x20, u"Arical");
  CFont* oldFont = m_dcAxes.SelectObject(&font);
  m_dcAxes.SetTextColor(LabelColor);
  // The vertical axis letter goes above the upward arrow and X to the right of the horizontal one;
  // each string is one character.
  m_dcAxes.ExtTextOut(o.x - 3, o.y - 68, ETO_CLIPPED, nullptr, m_kind.letter, 1, nullptr);
  m_dcAxes.ExtTextOut(o.x + 55, o.y - 8, ETO_CLIPPED, nullptr, u"X", 1, nullptr);
  m_dcAxes.SelectObject(oldPen);
  m_dcAxes.SelectObject(oldFont);

  DrawTrackPoints(&m_dcPoints);
  DrawCenterPoints(&m_dcPoints);
}

void CGraphMagnetic::OnPaint() {
  CPaintDC dc(this);
  const int w = m_rectClient.Width(), h = m_rectClient.Height();
  CDC frame;
  frame.CreateCompatibleDC(&dc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, w, h);
  CBitmap* old = frame.SelectObject(&bitmap);
  if (m_dcAxes.GetSafeHdc()) frame.BitBlt(0, 0, w, h, &m_dcAxes, 0, 0, SRCCOPY);
  // The points layer is ORed over the axes, so on the black default background crosses keep their
  // colour, and where a cross meets an axis the two colours mix.
  if (m_dcPoints.GetSafeHdc()) frame.BitBlt(0, 0, w, h, &m_dcPoints, 0, 0, SRCPAINT);
  dc.BitBlt(0, 0, w, h, &frame, 0, 0, SRCCOPY);
  frame.SelectObject(old);
}

int CGraphMagnetic::ConfigSave() {
  CString line;
  // With the XY defaults, the saved line reads GRAPHMAGNETIC_XY:-500, -500, 2.500000, followed by
  // CR LF.
  CString format = CString(m_kind.key) + u"%ld, %ld, %.6f,\r\n";
  line.Format(format, static_cast<long>(m_nOriginX), static_cast<long>(m_nOriginY), m_dScale);
  const std::string bytes = platform::ToMultiByte(std::u16string_view(line.GetString(), line.GetLength()));
  // Through a temporary file, so that an interrupted write keeps the old view.
  const std::filesystem::path target = platform::MapDevicePath(m_strSettingsPath.GetString());
  std::filesystem::path temp = target;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return 0;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return 0;
  }
  std::error_code ec;
  // The method returns 1 only after the rename succeeds. A failed rename removes the temporary
  // file and returns 0.
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return 0;
  }
  return 1;
}

int CGraphMagnetic::ConfigRead() {
  std::ifstream in(platform::MapDevicePath(m_strSettingsPath.GetString()), std::ios::binary);
  // A missing or unreadable file returns 0 and keeps the defaults. A file without the key returns
  // 1 and also keeps them.
  if (!in) return 0;
  std::string text(kMaxSettingsBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(kMaxSettingsBytes));
  text.resize(static_cast<size_t>(in.gcount()));
  const size_t at = text.find(m_kind.key);
  if (at == std::string::npos) return 1;
  std::string rest = text.substr(at + std::char_traits<char>::length(m_kind.key));
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = rest.find(',', start);
    // Each comma-separated piece becomes a field, including the text after the last comma, so the
    // saved line yields origin X, origin Y, scale and the trailing CR LF.
    fields.push_back(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // The origins pass through ClampToInt, so out-of-range numbers stop at the int limits; the scale
  // is taken as parsed, with no range check.
  if (fields.size() > 0) m_nOriginX = static_cast<int>(ClampToInt(static_cast<double>(platform::AtoI64(fields[0].c_str()))));
  if (fields.size() > 1) m_nOriginY = static_cast<int>(ClampToInt(static_cast<double>(platform::AtoI64(fields[1].c_str()))));
  if (fields.size() > 2) m_dScale = platform::AtoF(fields[2].c_str());
  return 1;
}
