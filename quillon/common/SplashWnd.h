// The start-up picture: shown full screen for four seconds from the bitmap
// file "Splash.dll" in the program folder, whose 108-byte trailer also
// carries the main window's title. Nothing is shown (and no title taken)
// unless the trailer's checksum fits.
#pragma once

#include "common/DibBitmap.h"
#include "platform/ui.h"

class CSplashWnd : public CWnd {
  DECLARE_DYNAMIC(CSplashWnd)
 public:
  static void SetEnabled(BOOL enabled);
  // Shows the splash when enabled and not already shown.
  static void ShowSplash(CWnd* parent);
  static CString GetTitleText();

  // The splash window while it exists.
  static CSplashWnd* GetSplash() { return s_pSplashWnd; }
  static BOOL CheckSplashFile(const CString& path);
  static BOOL CheckTrailer(const BYTE* text, int count, const char* digits);
  static DWORD SplashChecksum(const BYTE* bytes, int count);

  static constexpr UINT_PTR kTimerId = 2222;
  static constexpr UINT kShowMs = 4000;

 protected:
  CSplashWnd();
  ~CSplashWnd() override;
  using CWnd::Create;
  BOOL Create(CWnd* parent);
  void HideSplash();
  void PostNcDestroy() override;

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR id);

  CDibBitmap m_picture;
  static BOOL s_bEnabled;
  static CSplashWnd* s_pSplashWnd;
  static CString s_strTitle;
  DECLARE_MESSAGE_MAP()
};
