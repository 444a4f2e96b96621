// Vertical bar scale of an inclination: the left bar shows 0 to 180
// degrees from the bottom up, the right bar 180 to 360 from the top down.
#pragma once

#include "tiltwise/GraphGauge.h"

class CGraphInclineBar : public CGraphGauge {
  DECLARE_DYNAMIC(CGraphInclineBar)
 public:
  void DrawBackground(CDC* dc, CRect& rect) override;
  void DrawPointer(CDC* dc, double angle) override;
  const CRect& GetInnerFrame() const { return m_rectInner; }
  const CRect& GetMiddleFrame() const { return m_rectMiddle; }
  // Height of a value and of a fix angle inside the inner frame.
  virtual int ValueY(double v) const = 0;
  virtual int FixY(int f) const = 0;

 protected:
  void DrawFixMark(CDC* dc, int angle) override;
  virtual CString NumberText(int i) const = 0;

  CRect m_rectOuter;
  CRect m_rectMiddle;
  CRect m_rectInner;
};

class CGraphIncline_Left : public CGraphInclineBar {
  DECLARE_DYNAMIC(CGraphIncline_Left)
 public:
  int ValueY(double v) const override;
  int FixY(int f) const override;

 protected:
  bool AcceptsValue(double v) const override { return v >= 0.0 && v <= 180.0; }
  bool AcceptsFix(int f) const override { return f >= 0 && f <= 180; }
  CString NumberText(int i) const override;
};

class CGraphIncline_Right : public CGraphInclineBar {
  DECLARE_DYNAMIC(CGraphIncline_Right)
 public:
  int ValueY(double v) const override;
  int FixY(int f) const override;

 protected:
  bool AcceptsValue(double v) const override { return v >= 180.0 && v <= 360.0; }
  bool AcceptsFix(int f) const override { return f >= 180 && f <= 360; }
  CString NumberText(int i) const override;
};
