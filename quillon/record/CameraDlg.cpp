/*
 * Runs a full-screen, captionless camera dialog that takes one picture. OnInitDialog makes this
 * window the main frame's key-forward target, starts the capture object, loads the picture-text
 * settings from the program folder and puts a preview child above the menu bar. OK, the snap
 * command and a forwarded key-up of kCameraKey all go through TakePicture. TakePicture picks a
 * free file name in the save folder and has the capture object store the picture there; it ends
 * the dialog with IDOK on success, or with IDCANCEL after a warning. SetSavePath and SetFilePrefix
 * are read by TakePicture, so they belong before DoModal; GetFileName is only set after IDOK.
 */
#include "record/CameraDlg.h"

#include "platform/DevicePath.h"
#include "record/Camera_SettingDlg.h"
#include "res/CameraDialogs.h"
#include "shell/MainFrame.h"

namespace {
// Handled by OnForwardedKey, which reads wParam as the key message and lParam as the key code.
constexpr UINT kKeyForward = WM_USER + 808;
}  // namespace

BEGIN_MESSAGE_MAP(CCameraDlg, CDialog)
ON_COMMAND(ID_CAMERA_SETTING, OnSetting)
ON_COMMAND(ID_CAMERA_CANCEL, OnCancelCommand)
ON_COMMAND(ID_CAMERA_SNAP, OnSnap)
ON_MESSAGE(kKeyForward, OnForwardedKey)
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CCameraDlg::CCameraDlg(CWnd* parent) : CDialog(IDD_CAMERA, parent) { RegisterCameraDialogs(); }

CCameraDlg::~CCameraDlg() {
  // Clears the target only when it still names this window, so a window that has since taken over
  // forwarding keeps it.
  if (g_pMainFrame && g_pMainFrame->m_hWndKeyForward == GetSafeHwnd()) g_pMainFrame->m_hWndKeyForward = nullptr;
}

void CCameraDlg::SetSavePath(CString folder) {
  m_strSavePath = folder;
  // Any existing entry, even a plain file, counts as present, and nothing is created then.
  if (GetFileAttributes(folder) == INVALID_FILE_ATTRIBUTES) CreateDirectory(folder, nullptr);
}

CString CCameraDlg::ProgramFolder() {
  // Trailing backslashes are stripped so a caller can add exactly one separator; "\Prog\\" becomes
  // "\Prog", and an all-backslash path becomes empty.
  CString folder = g_pMainFrame ? g_pMainFrame->m_strProgramFolder : platform::ProgramFolderDevicePath();
  while (!folder.IsEmpty() && folder[folder.GetLength() - 1] == _T('\\')) folder = folder.Left(folder.GetLength() - 1);
  return folder;
}

BOOL CCameraDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Removing the caption lets the window cover the whole work area set by the next step.
  ModifyStyle(WS_CAPTION, 0x00010000);
  const RECT screen = platform::GetWorkArea();
  MoveWindow(&screen);
  // Undone both in OnDestroy and in the destructor.
  if (g_pMainFrame) g_pMainFrame->m_hWndKeyForward = GetSafeHwnd();
  {
    // The wait cursor lasts only for capture start-up. A failure only warns: the dialog still
    // opens, and the preview stays black because Refresh finds no built graph.
    CWaitCursor wait;
    if (!m_Capture.InitDShow(GetSafeHwnd()))
      ::MessageBox(GetSafeHwnd(), _T("初始化照相机失败!"), _T("Warning"), MB_OK | MB_ICONWARNING);
  }
  m_brBlack.CreateSolidBrush(RGB(0, 0, 0));
  // The settings dialog later writes this same path.
  ReadPictureConfig(PictureConfigPath(ProgramFolder()), m_PictureTextPar);

  SHMENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  bar.hwndParent = GetSafeHwnd();
  bar.dwFlags = SHCMBF_COLORBK;
  bar.nToolBarId = IDR_MENU_CAMERA;
  bar.clrBk = RGB(0, 0, 0);
  // Without a menu bar m_hWndMenuBar stays null and the preview takes the whole client area.
  if (SHCreateMenuBar(&bar)) m_hWndMenuBar = bar.hwndMB;

  // The picture fills what the menu bar leaves.
  CRect client;
  GetClientRect(&client);
  if (CWnd* menu = m_hWndMenuBar ? CWnd::FromHandle(m_hWndMenuBar) : nullptr) {
    CRect r;
    menu->GetWindowRect(&r);
    // std::max keeps the height at zero or more; a 300-pixel client with a 320-pixel bar gives
    // bottom = top.
    client.bottom = std::max(client.top, client.bottom - r.Height());
  }
  // The preview keeps the capture pointer and reads frames from it on its timer.
  m_wndPreview.CreatePreview(this, client, &m_Capture);
  return TRUE;
}

void CCameraDlg::OnDestroy() {
  if (g_pMainFrame && g_pMainFrame->m_hWndKeyForward == GetSafeHwnd()) g_pMainFrame->m_hWndKeyForward = nullptr;
  // The preview is destroyed first, which kills its timer, so no Refresh reaches the capture
  // object while FreeDShow releases it.
  if (m_wndPreview.GetSafeHwnd()) m_wndPreview.DestroyWindow();
  m_Capture.FreeDShow();
  CDialog::OnDestroy();
}

// Every control and the dialog itself get the one black brush, whatever the control kind.
HBRUSH CCameraDlg::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(m_brBlack.GetSafeHandle()); }

BOOL CCameraDlg::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  dc->FillSolidRect(&r, RGB(0, 0, 0));
  // TRUE tells Windows the background is already erased.
  return TRUE;
}

// Enter or OK takes a picture rather than closing the dialog.
void CCameraDlg::OnOK() { TakePicture(); }
void CCameraDlg::OnSnap() { TakePicture(); }
void CCameraDlg::OnCancelCommand() { EndDialog(IDCANCEL); }

LRESULT CCameraDlg::OnForwardedKey(WPARAM wParam, LPARAM lParam) {
  // Only the key-up counts, so holding the key takes one picture, not a burst.
  if (wParam == WM_KEYUP && static_cast<int>(lParam) == kCameraKey) TakePicture();
  return 0;
}

void CCameraDlg::OnSetting() {
  CCamera_SettingDlg dlg(&m_Capture, this);
  dlg.m_PictureTextPar = m_PictureTextPar;
  // On cancel nothing is copied back and nothing is written.
  if (dlg.DoModal() != IDOK) return;
  m_PictureTextPar = dlg.m_PictureTextPar;
  WritePictureConfig(PictureConfigPath(ProgramFolder()), m_PictureTextPar);
}

CString CCameraDlg::PictureFileName(CString prefix, const SYSTEMTIME& t) {
  // Example: " A/B " becomes "A_B", giving "A_B_YYYYMMDD_HHMMSS.jpg"; an all-blank prefix gives
  // the bare time name.
  prefix.Trim();
  // The prefix is an attribute's text: nothing of it may leave the folder.
  for (int i = 0; i < prefix.GetLength(); ++i) {
    const char16_t c = prefix[i];
    if (c < 0x20 || CString(u"\\/:*?\"<>|").Find(c) >= 0) prefix.SetAt(i, u'_');
  }
  // "." or ".." alone would name the folder or its parent, so it becomes "_".
  if (prefix == CString(u".") || prefix == CString(u"..")) prefix = CString(u"_");
  CString name;
  name.Format(_T("%04d%02d%02d_%02d%02d%02d.jpg"), t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  return prefix.IsEmpty() ? name : prefix + _T("_") + name;
}

CString CCameraDlg::FreeFileName(const CString& folder, const CString& name) {
  const auto taken = [&](const CString& n) {
    return GetFileAttributes(folder + _T("\\") + n) != INVALID_FILE_ATTRIBUTES;
  };
  if (!taken(name)) return name;
  // Drops the four characters of ".jpg"; if "P.jpg" and "P_1.jpg" exist, the result is "P_2.jpg".
  const CString stem = name.Left(name.GetLength() - 4);
  CString candidate;
  // The loop ends only when it finds a free name.
  for (int i = 1;; ++i) {
    candidate.Format(_T("%s_%d.jpg"), stem.GetString(), i);
    if (!taken(candidate)) return candidate;
  }
}

void CCameraDlg::TakePicture() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  // The time is read once, so the name and the file match.
  const CString name = FreeFileName(m_strSavePath, PictureFileName(m_strPrefix, now));
  CString path;
  path.Format(_T("%s\\%s"), m_strSavePath.GetString(), name.GetString());
  if (m_Capture.SnapPicture(path)) {
    // Only the bare name is kept; the caller already knows the folder.
    m_strFileName = name;
    EndDialog(IDOK);
    return;
  }
  ::MessageBox(GetSafeHwnd(), _T("存储图片失败!"), _T("Warning"), MB_OK | MB_ICONWARNING);
  // A failed save also ends the dialog, with IDCANCEL, so the caller reads no file name.
  EndDialog(IDCANCEL);
}
