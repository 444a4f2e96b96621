// The "卫星分布" page of the receiver status dialog: a polar sky plot of the
// frame's satellite record, north up and azimuth clockwise.
#pragma once

#include "platform/afx.h"
#include "satwire/GPSSatelliteData.h"

class CGPSInfoSkyplotDlg : public CDialog {
 public:
  explicit CGPSInfoSkyplotDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  // Draws the grid and the satellites now, through a window DC.
  void Redraw();
  void CalcPlotRect();
  void DrawSkyGrid(CDC* dc, const CRect& rc);
  void DrawSatellites(CDC* dc, const CRect& rc);

  COLORREF m_clrNotUsed = RGB(128, 128, 128);
  COLORREF m_clrGPS = RGB(0, 0, 255);
  COLORREF m_clrSBAS = RGB(0, 128, 0);
  COLORREF m_clrGLONASS = RGB(255, 0, 0);
  COLORREF m_clrBeiDou = RGB(0, 255, 0);
  CRect m_rcPlot;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  // Both drawings: into a bitmap of the client size, then copied at (0, 0).
  void Draw(CDC* target, bool satellites);
  DECLARE_MESSAGE_MAP()
};
