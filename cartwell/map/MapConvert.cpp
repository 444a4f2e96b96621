/*
 * Converts between world coordinates and client pixels using a start corner, a scale in world
 * units per pixel, and the client rectangle. World x grows up the screen from the client's bottom
 * edge, and y grows rightward from its left edge. The start corner, scale and background colour
 * persist as XML in MapConvert.cfg within the configuration folder. A saved copy of the parameters
 * lets IsGraphParChanged write the file only after a change.
 */
#include "cartwell/MapConvert.h"

#include <cmath>

#include "platform/Markup.h"
#include "platform/Numbers.h"

namespace {

// Pixel values beyond this are far off any screen; saturating before the
// integer conversion keeps huge world offsets (or tiny scales) defined.
constexpr double kPixelLimit = 1073741824.0;  // 2^30

// NaN gives 0, and other values are held to ±2^30 and then truncated toward zero. For example, 3e9
// becomes 1073741824.
long SaturatedTruncate(double v) {
  if (!(v == v)) return 0;  // NaN from a damaged state
  if (v > kPixelLimit) v = kPixelLimit;
  if (v < -kPixelLimit) v = -kPixelLimit;
  return static_cast<long>(v);
}

// The version is written into the file; ConfigRead reads it and ignores it.
const char16_t* const kVersion = u"1.0.1.1";

}  // namespace

// The saved copy starts equal, so a fresh object reports no change.
CMapConvert::CMapConvert() { m_SavedGraphPar = m_GraphPar; }

// Reading happens whenever the folder is set. A missing or unreadable file leaves the current
// parameters.
void CMapConvert::SetConfigPath(CString folder) {
  m_strConfigPath = folder;
  ConfigRead();
}

int CMapConvert::ConfigSave() {
  CMarkup xml;
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  xml.AddElem(u"HEAD");
  xml.IntoElem();
  xml.AddElem(u"MapConfig");
  xml.IntoElem();
  xml.AddElem(u"Ver", kVersion);
  // The coordinate children are written only when the StartCor element itself was added.
  if (xml.AddElem(u"StartCor", u"")) {
    CString text;
    text.Format(u"%.4f", m_GraphPar.StartCor.x);
    xml.AddChildElem(u"Coorx", text);
    text.Format(u"%.4f", m_GraphPar.StartCor.y);
    xml.AddChildElem(u"Coory", text);
    text.Format(u"%.4f", m_GraphPar.StartCor.h);
    xml.AddChildElem(u"Coorh", text);
  }
  CString text;
  text.Format(u"%.8f", m_GraphPar.Scale);
  xml.AddElem(u"Scale", text);
  // The colour is written as a signed long, as the file always had it.
  text.Format(u"%ld", static_cast<long>(static_cast<int32_t>(m_GraphPar.BackGroundColor)));
  xml.AddElem(u"BackGround", text);
  return xml.Save(m_strConfigPath + u"\\MapConvert.cfg") ? 1 : 0;
}

// Returns 0 when the file, HEAD or MapConfig is missing, and each absent element keeps its current
// value. The start corner is read without SetStartCor's checks, so the bounds test at the end is
// what resets it.
int CMapConvert::ConfigRead() {
  CMarkup xml;
  if (!xml.Load(m_strConfigPath + u"\\MapConvert.cfg")) return 0;
  if (!xml.FindElem(u"HEAD")) return 0;
  xml.IntoElem();
  if (!xml.FindElem(u"MapConfig")) return 0;
  xml.IntoElem();
  if (xml.FindElem(u"Ver")) (void)xml.GetData();
  if (xml.FindElem(u"StartCor")) {
    if (xml.FindChildElem(u"Coorx")) m_GraphPar.StartCor.x = _tstof(xml.GetChildData());
    if (xml.FindChildElem(u"Coory")) m_GraphPar.StartCor.y = _tstof(xml.GetChildData());
    if (xml.FindChildElem(u"Coorh")) m_GraphPar.StartCor.h = _tstof(xml.GetChildData());
  }
  if (xml.FindElem(u"Scale")) {
    // A damaged file (0, negative, absurd) would leave a map that can be
    // neither seen nor zoomed: the setter's limits apply, the old scale stays.
    SetScale(_tstof(xml.GetData()));
  }
  if (xml.FindElem(u"BackGround")) {
    // Reads back through int32, matching the save. For example, 0xFFFFFFFF is stored as "-1" and
    // returns as 0xFFFFFFFF.
    m_GraphPar.BackGroundColor = static_cast<COLORREF>(static_cast<int32_t>(_ttol(xml.GetData())));
  }
  if (std::fabs(m_GraphPar.StartCor.x) > 1e11 || std::fabs(m_GraphPar.StartCor.y) > 1e11) {
    m_GraphPar.StartCor.x = 0.0;
    m_GraphPar.StartCor.y = 0.0;
  }
  return 1;
}

// SetStartCor and SetScale do not write the file; this call does, and only once per change, since
// the saved copy is updated first. The colour is compared as a double with a tolerance.
int CMapConvert::IsGraphParChanged() {
  const GraphParameter& a = m_SavedGraphPar;
  const GraphParameter& b = m_GraphPar;
  const double colourDiff = static_cast<double>(a.BackGroundColor) - static_cast<double>(b.BackGroundColor);
  const bool changed = std::fabs(a.StartCor.x - b.StartCor.x) > 1e-7 ||
                       std::fabs(a.StartCor.y - b.StartCor.y) > 1e-7 ||
                       std::fabs(a.StartCor.h - b.StartCor.h) > 1e-4 || std::fabs(a.Scale - b.Scale) > 1e-7 ||
                       std::fabs(colourDiff) > 1e-4;
  if (!changed) return 0;
  m_SavedGraphPar = m_GraphPar;
  ConfigSave();
  return 1;
}

void CMapConvert::SetStartCor(xyhCoord start) {
  // Written as a negated comparison so that NaN coordinates are rejected too.
  if (!(std::fabs(start.x) <= 1e11) || !(std::fabs(start.y) <= 1e11)) return;
  m_GraphPar.StartCor = start;
}

void CMapConvert::SetScale(double scale) {
  // Keeps the scale within 1e-6 to 1e6; NaN fails the test and leaves the old scale.
  if (!(scale >= 1e-6 && scale <= 1e6)) return;
  m_GraphPar.Scale = scale;
}

void CMapConvert::SetBackGroundColor(COLORREF color) {
  m_GraphPar.BackGroundColor = color;
  ConfigSave();
}

void CMapConvert::SetGraphPar(GraphParameter par) {
  m_GraphPar = par;
  ConfigSave();
}

int CMapConvert::PtInClientRect(CPoint point) const {
  const CRect& r = m_GraphPar.ClientRect;
  // The left and top edges are inside the rectangle; the right and bottom edges are not.
  return (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) ? 1 : 0;
}

long CMapConvert::GetScreenLength(double metres) const {
  if (m_GraphPar.Scale < 1e-7) return 0;
  // Adding 0.5 and truncating rounds half up for positive lengths. For example, at scale 0.5, 10
  // metres gives 20.5 and so 20 pixels.
  return SaturatedTruncate(metres / m_GraphPar.Scale + 0.5);
}

double CMapConvert::GetSurveyLength(int pixels) const {
  if (m_GraphPar.Scale < 1e-7) return 0.0;
  return pixels * m_GraphPar.Scale;
}

void CMapConvert::WorldToClient(double x, double y, long& px, long& py) const {
  const double s = m_GraphPar.Scale;
  if (s < 1e-7) {
    px = 0;
    py = 0;
    return;
  }
  const CRect& r = m_GraphPar.ClientRect;
  // For example, with left 0, bottom 600, start (1000,2000) and scale 2, world (1100,2100) maps to
  // px 50 and py 550.
  px = SaturatedTruncate(r.left + (y - m_GraphPar.StartCor.y) / s + 0.5);
  py = SaturatedTruncate(r.bottom - (x - m_GraphPar.StartCor.x) / s + 0.5);
}

void CMapConvert::WorldToClient(xyhCoord coord, CPoint& point) const {
  long px = 0, py = 0;
  WorldToClient(coord.x, coord.y, px, py);
  point.x = static_cast<LONG>(px);
  point.y = static_cast<LONG>(py);
}

void CMapConvert::WorldToClient(double& a, double& b) const {
  long px = 0, py = 0;
  WorldToClient(a, b, px, py);
  a = static_cast<double>(px);
  b = static_cast<double>(py);
}

// The exact inverse of WorldToClient apart from its rounding; there is no scale guard here.
void CMapConvert::ClientToWorld(long px, long py, double& x, double& y) const {
  const CRect& r = m_GraphPar.ClientRect;
  x = m_GraphPar.StartCor.x + (r.bottom - py) * m_GraphPar.Scale;
  y = m_GraphPar.StartCor.y + (px - r.left) * m_GraphPar.Scale;
}

void CMapConvert::ClientToWorld(CPoint point, xyhCoord& coord) const {
  ClientToWorld(point.x, point.y, coord.x, coord.y);
  coord.h = 0.0;
}

void CMapConvert::ClientToWorld(double& a, double& b) const {
  double x, y;
  // The doubles are truncated to whole pixels before converting, as the integer overload requires.
  ClientToWorld(SaturatedTruncate(a), SaturatedTruncate(b), x, y);
  a = x;
  b = y;
}
