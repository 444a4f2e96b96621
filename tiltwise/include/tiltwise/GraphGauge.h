// The common design of the three angle gauges: a static control that keeps
// its drawn scale in a memory DC, and composes scale, pointer and fix marks
// in a second memory DC for every paint and every new value.
#pragma once

#include <vector>

#include "platform/Controls.h"
#include "platform/Gdi.h"
#include "platform/Geometry.h"

class CGraphGauge : public CStatic {
  DECLARE_DYNAMIC(CGraphGauge)
 public:
  CGraphGauge();
  ~CGraphGauge() override;

  void SetValue(double angle);
  double GetValue() const { return m_dValue; }
  void SetMeterBackColor(COLORREF color);
  COLORREF GetMeterBackColor() const { return m_crMeterBack; }
  // Throws the drawn scale away; the next paint rebuilds it at the size of
  // that moment (a resized control needs this call).
  void ReconstructControl();

  virtual void DrawBackground(CDC* dc, CRect& rect) = 0;
  virtual void DrawPointer(CDC* dc, double angle) = 0;
  void SetFix(int angle);
  void DrawFixSign(CDC* dc);
  void ClearFix();
  const std::vector<int>& GetFixes() const { return m_fixes; }

 protected:
  void PreSubclassWindow() override;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);

  // Range of the values and fix angles the gauge takes.
  virtual bool AcceptsValue(double angle) const = 0;
  virtual bool AcceptsFix(int angle) const = 0;
  virtual void DrawFixMark(CDC* dc, int angle) = 0;

  // What every scale starts with: the filled control, the centre, D and unit.
  void BeginBackground(CDC* dc, const CRect& rect);
  void DrawScaleNumber(CDC* dc, int centreX, int centreY, const CString& text);
  bool HasBackground() const;

  CRect m_rectClient;
  CDC m_dcBackground;
  CBitmap m_bmpBackground;
  CBitmap* m_pOldBitmap = nullptr;
  CPoint m_ptCenter;
  int m_nDiameter = 0;
  COLORREF m_crFix = RGB(0, 255, 0);
  COLORREF m_crMeterBack = RGB(102, 255, 255);
  COLORREF m_crNeedle = RGB(255, 0, 0);
  COLORREF m_crNeedleShadow = 0;
  COLORREF m_crNeedleEdge = RGB(233, 87, 50);
  double m_dValue = 0.0;
  int m_nUnit = 0;
  std::vector<int> m_fixes;

  DECLARE_MESSAGE_MAP()

 private:
  // Background, pointer and fix marks into a frame, copied to dc.
  void ComposeTo(CDC* dc);
};

// Colours and sizes every scale shares.
namespace tiltgauge {
constexpr COLORREF kRingBrush = RGB(204, 255, 102);
constexpr COLORREF kBlueRing = RGB(0, 153, 255);
constexpr COLORREF kYellowRing = RGB(255, 204, 0);
constexpr COLORREF kMarkColor = RGB(255, 0, 255);
constexpr COLORREF kNumberColor = RGB(0, 0, 255);
constexpr int kNumberHalfBox = 17;
}  // namespace tiltgauge
