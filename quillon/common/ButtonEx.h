// A flat button with a small drop-down arrow at its right and its own face
// and text colours (the buttons of the information bars over the map).
#pragma once

#include "platform/ui.h"

class CButtonEx : public CButton {
  DECLARE_DYNAMIC(CButtonEx)
 public:
  CButtonEx();

  DWORD SetFlat(BOOL flat, BOOL repaintNow = TRUE);
  void SetTextColor(COLORREF colour);
  DWORD SetDefaultColors(BOOL repaintNow = TRUE);
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  void PreSubclassWindow() override;
  virtual DWORD DrawBorder(CDC* dc, CRect& r);
  virtual DWORD DrawFace(CDC* dc, CRect& r);

  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);

  BOOL flatLook = TRUE;
  BOOL hovered = FALSE;
  BOOL lastPressed = FALSE;
  BOOL lastFocused = FALSE;
  BOOL lastDisabled = FALSE;
  BOOL isDefault = FALSE;
  BOOL flatFocus = FALSE;
  COLORREF hoverFace = 0, hoverText = 0;
  COLORREF normalFace = 0, normalText = 0;
  COLORREF focusFace = 0, focusText = 0;

 protected:
  DECLARE_MESSAGE_MAP()
};
