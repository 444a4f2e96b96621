// The live picture of the camera dialog: a child window that shows the
// capture object's latest frame, stretched over its client area.
#pragma once

#include <vector>

#include "platform/ui.h"

class CCameraCapture;

class CCameraPreviewWnd : public CWnd {
 public:
  // Frames are looked for this often.
  static constexpr UINT kFrameTimerMs = 100;

  BOOL CreatePreview(CWnd* parent, const RECT& rect, CCameraCapture* capture);
  // Takes the latest frame when there is one; TRUE when it changed.
  BOOL Refresh();
  BOOL HasFrame() const { return m_nWidth > 0; }

  void OnPaint();
  void OnTimer(UINT_PTR id);
  void OnDestroy();

 protected:
  CCameraCapture* m_pCapture = nullptr;
  std::vector<BYTE> m_Pixels;
  int m_nWidth = 0;
  int m_nHeight = 0;
  DECLARE_MESSAGE_MAP()
};
