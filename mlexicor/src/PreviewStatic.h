// The sample field of the line and area style dialogs: paints as a static
// and then asks its owner to draw the sample over it.
#pragma once

#include "platform/ui.h"

// Sent to the owner, synchronously, after every paint.
#define WM_PREVIEW_PAINTED (WM_USER + 10000)

class CPreviewStatic : public CStatic {
 public:
  CPreviewStatic();
  ~CPreviewStatic() override;

  void SetOwnerWnd(CWnd* owner) { m_pOwner = owner; }
  void OnPaint();

 protected:
  CWnd* m_pOwner = nullptr;
  CFont m_Font;
  CBrush m_brFace;
  DECLARE_MESSAGE_MAP()
};
