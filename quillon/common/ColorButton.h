// An owner-drawn push button whose face colour the dialog sets: red while a
// required point is missing, green once it is set.
#pragma once

#include "platform/ui.h"

class CColorButton : public CButton {
 public:
  CColorButton();
  void SetFaceColor(COLORREF colour);
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  COLORREF m_crText;
  COLORREF m_crFace;
  COLORREF m_crFaceDisabled;
  COLORREF m_crLight;
  COLORREF m_crHighlight;
  COLORREF m_crShadow;
  COLORREF m_crDarkShadow;

 protected:
  // flags: 1 sunken, 2 raised, 4 black frame, applied in the order 4, 2, 1.
  void DrawFrame(CDC* dc, CRect r, int flags);
  void DrawCaption(CDC* dc, CRect r, const CString& caption, COLORREF colour);
  void DrawRing(CDC* dc, CRect& r, COLORREF topLeft, COLORREF bottomRight);
};
