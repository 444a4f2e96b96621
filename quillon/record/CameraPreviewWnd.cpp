/*
 * Shows the camera's live frames in a child window. CreatePreview stores the capture pointer and
 * starts a timer. On each tick Refresh copies the latest frame into m_Pixels and invalidates, and
 * OnPaint stretches that frame over the client area. The capture object must outlive the window;
 * OnDestroy kills the timer.
 */
#include "record/CameraPreviewWnd.h"

#include "record/CameraCapture.h"

namespace {
constexpr UINT_PTR kFrameTimer = 1;
}  // namespace

BEGIN_MESSAGE_MAP(CCameraPreviewWnd, CWnd)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CCameraPreviewWnd::CreatePreview(CWnd* parent, const RECT& rect, CCameraCapture* capture) {
  m_pCapture = capture;
  // The window class is registered once for the whole run.
  static const CString className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, nullptr, nullptr, nullptr);
  if (!CreateEx(0, className, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, 0))
    return FALSE;
  SetTimer(kFrameTimer, kFrameTimerMs, nullptr);
  return TRUE;
}

BOOL CCameraPreviewWnd::Refresh() {
  if (!m_pCapture || !m_pCapture->IsBuilt()) return FALSE;
  if (!m_pCapture->GetPreviewFrame(m_Pixels, m_nWidth, m_nHeight)) return FALSE;
  // FALSE skips erasing, since the frame covers the whole client area.
  Invalidate(FALSE);
  return TRUE;
}

void CCameraPreviewWnd::OnTimer(UINT_PTR id) {
  if (id == kFrameTimer) Refresh();
}

void CCameraPreviewWnd::OnDestroy() {
  KillTimer(kFrameTimer);
  CWnd::OnDestroy();
}

void CCameraPreviewWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // Before the first frame arrives, the window is painted black.
  if (m_nWidth <= 0 || m_nHeight <= 0) {
    dc.FillSolidRect(&client, RGB(0, 0, 0));
    return;
  }
  CBitmap frame;
  // The pixels are read as a 32-bit bitmap of m_nWidth by m_nHeight, so four bytes per pixel; if
  // creation fails, nothing is painted.
  if (!frame.CreateBitmap(m_nWidth, m_nHeight, 1, 32, m_Pixels.data())) return;
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* old = memory.SelectObject(&frame);
  dc.StretchBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, m_nWidth, m_nHeight, SRCCOPY);
  // The old bitmap is put back before frame and memory go out of scope.
  memory.SelectObject(old);
}
