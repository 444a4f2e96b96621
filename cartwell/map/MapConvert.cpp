#include "cartwell/MapConvert.h"

#include <cmath>

void CMapConvert::SetStartCor(xyhCoord start) {
  if (std::fabs(start.x) > 1e11 || std::fabs(start.y) > 1e11) return;
  m_GraphPar.StartCor = start;
}

void CMapConvert::SetScale(double scale) {
  if (scale < 1e-6 || scale > 1e6) return;
  m_GraphPar.Scale = scale;
}

int CMapConvert::PtInClientRect(CPoint point) const {
  const CRect& r = m_GraphPar.ClientRect;
  return (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) ? 1 : 0;
}

long CMapConvert::GetScreenLength(double metres) const {
  if (m_GraphPar.Scale < 1e-7) return 0;
  return static_cast<long>(metres / m_GraphPar.Scale + 0.5);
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
  px = static_cast<long>(r.left + (y - m_GraphPar.StartCor.y) / s + 0.5);
  py = static_cast<long>(r.bottom - (x - m_GraphPar.StartCor.x) / s + 0.5);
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
  ClientToWorld(static_cast<long>(a), static_cast<long>(b), x, y);
  a = x;
  b = y;
}
