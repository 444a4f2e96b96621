// The program's push button with an icon at its left and the caption beside
// it; without an icon it is a plain key (the on-screen keyboard's letters).
#pragma once

#include "platform/ui.h"

class CIconButton : public CButton {
 public:
  CIconButton();
  ~CIconButton() override;

  // Loads icon iconId at cx x cy pixels; FALSE (and no icon) when it cannot.
  BOOL SetIcon(UINT iconId, int cx, int cy);
  // Tool bars that show bare icons pass 0.
  void SetDrawFrame(BOOL drawFrame) { this->drawFrame = drawFrame; }
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  void PreSubclassWindow() override;
  void OnLButtonDown(UINT flags, CPoint point);

  HICON buttonIcon = nullptr;
  int cx = 0;
  int cy = 0;
  BOOL drawFrame = TRUE;

 protected:
  DECLARE_MESSAGE_MAP()
};
