// The camera dialog (30319): the live picture over the whole screen and one
// still picture taken into a folder as prefix_YYYYMMDD_HHMMSS.jpg, by OK,
// the snap command or the forwarded camera key; the caller reads the name.
#pragma once

#include "platform/ui.h"
#include "record/CameraCapture.h"
#include "record/CameraPreviewWnd.h"
#include "record/PictureConfig.h"

class CCameraDlg : public CDialog {
 public:
  explicit CCameraDlg(CWnd* parent = nullptr);
  ~CCameraDlg() override;

  // Stores the folder and creates it (one level) when missing.
  void SetSavePath(CString folder);
  void SetFilePrefix(CString prefix) { m_strPrefix = prefix; }
  // The picture's file name, without the folder.
  CString GetFileName() const { return m_strFileName; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSetting();
  void OnCancelCommand();
  void OnSnap();
  LRESULT OnForwardedKey(WPARAM wParam, LPARAM lParam);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnDestroy();

  // prefix_YYYYMMDD_HHMMSS.jpg (no prefix: YYYYMMDD_HHMMSS.jpg); the prefix
  // is trimmed, and separators and characters a file name cannot hold
  // become "_".
  static CString PictureFileName(CString prefix, const SYSTEMTIME& time);
  // The name, or with "_1", "_2", ... before ".jpg" the first that is not
  // taken in the folder.
  static CString FreeFileName(const CString& folder, const CString& name);
  // The folder of "Picture.cfg".
  static CString ProgramFolder();

  // The camera key the frame forwards (WM_KEYUP of it takes the picture).
  static constexpr int kCameraKey = 196;

  CString m_strSavePath;
  CString m_strFileName;
  CString m_strPrefix;
  PictureTextPar m_PictureTextPar;
  CCameraCapture m_Capture;
  CBrush m_brBlack;
  CCameraPreviewWnd m_wndPreview;
  HWND m_hWndMenuBar = nullptr;

 protected:
  void TakePicture();
  DECLARE_MESSAGE_MAP()
};
