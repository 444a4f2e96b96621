// Round compass dial of 0 to 360 degrees with a needle; 0 at the top,
// angles growing clockwise.
#pragma once

#include "tiltwise/GraphGauge.h"

class CGraphCompass : public CGraphGauge {
  DECLARE_DYNAMIC(CGraphCompass)
 public:
  CGraphCompass() = default;
  ~CGraphCompass() override = default;

  void DrawBackground(CDC* dc, CRect& rect) override;
  void DrawPointer(CDC* dc, double angle) override;

  // The dial point at radius r and angle a (degrees), rounded as the dial does.
  CPoint PointAt(double radius, double angle) const;
  // The needle's corners for a value: side, tip, other side, tail.
  void GetNeedle(double angle, POINT corners[4]) const;
  int GetRing(int index) const { return index == 0 ? m_nRadius1 : index == 1 ? m_nRadius2 : m_nRadius3; }

 protected:
  bool AcceptsValue(double) const override { return true; }
  bool AcceptsFix(int) const override { return true; }
  void DrawFixMark(CDC* dc, int angle) override;

 private:
  int m_nRadius1 = 0;
  int m_nRadius2 = 0;
  int m_nRadius3 = 0;
};
