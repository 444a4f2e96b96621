// The electronic bubble level of the tilt-sensor dialog: a dial with two
// rings and a bubble icon placed from two inclination angles and a direction.
#pragma once

#include <memory>

#include "platform/ui.h"

class CGraphBlister : public CWnd {
  DECLARE_DYNAMIC(CGraphBlister)
 public:
  CGraphBlister();
  ~CGraphBlister() override;

  void SetTilt(double tiltA, double tiltB, double direction);
  void PreSubclassWindow() override;
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);

  // Where the bubble goes and which icon shows it (for the drawing and the tests).
  struct Bubble {
    UINT iconId;
    int x, y;         // bubble centre
    double distance;  // from the dial's centre, pixels
  };
  Bubble PlaceBubble() const;

  CRect m_rcClient;
  std::unique_ptr<CDC> m_dcBackground;
  std::unique_ptr<CBitmap> m_bmpBackground;
  int m_nCentreX = 0;
  int m_nCentreY = 0;
  int m_nRadius = 0;
  int m_nOuterRadius = 10;
  int m_nMiddleRadius = 10;
  int m_nInnerRadius = 10;
  double m_dTiltA = 0;
  double m_dTiltB = 0;
  double m_dDirection = 0;
  HICON m_hLevel = nullptr;   // icon 319
  HICON m_hTilted = nullptr;  // icon 318
  HICON m_hBeyond = nullptr;  // icon 317

 protected:
  void DrawBackground(CDC* dc, const CRect& client);
  void DrawBubble(CDC* dc);
  void Compose(CDC* target);
  DECLARE_MESSAGE_MAP()
};
