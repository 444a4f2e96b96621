/*
 * Shows a full-screen popup picture once at start-up, but only when Splash.dll in the program
 * folder ends in a trailer whose eight hex digits match the checksum of its 100 title bytes. A
 * match also stores that title for GetTitleText. ShowSplash creates the single window, OnCreate
 * raises it to topmost and starts the timer, and the timer's HideSplash destroys it. After that,
 * PostNcDestroy deletes the object and the destructor clears s_pSplashWnd.
 */
#include "common/SplashWnd.h"

#include <cstring>

#include "common/SplashChecksum.h"
#include "platform/CodePage.h"
#include "platform/File.h"

IMPLEMENT_DYNAMIC(CSplashWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CSplashWnd::s_bEnabled = FALSE;
CSplashWnd* CSplashWnd::s_pSplashWnd = nullptr;
CString CSplashWnd::s_strTitle;

CSplashWnd::CSplashWnd() = default;

CSplashWnd::~CSplashWnd() {
  if (s_pSplashWnd == this) s_pSplashWnd = nullptr;
}

void CSplashWnd::SetEnabled(BOOL enabled) { s_bEnabled = enabled; }

CString CSplashWnd::GetTitleText() { return s_strTitle; }

DWORD CSplashWnd::SplashChecksum(const BYTE* bytes, int count) {
  // Null or empty input yields the starting value, the same result as checksumming zero bytes.
  if (!bytes || count <= 0) return kSplashStart;
  return SplashChecksumOf(bytes, static_cast<size_t>(count));
}

BOOL CSplashWnd::CheckTrailer(const BYTE* text, int count, const char* digits) {
  if (!text || !digits || count < 0) return FALSE;
  CString computed;
  // Both sides are upper-cased, so the stored digits compare case-insensitively; at most eight
  // stored characters are read, so digits need no terminator.
  computed.Format(u"%08lx", static_cast<unsigned long>(SplashChecksum(text, count)));
  computed.MakeUpper();
  CString stored = CString::FromUtf8(std::string(digits, strnlen(digits, 8)));
  stored.MakeUpper();
  if (computed != stored) return FALSE;
  // The title runs to the first zero byte within count and is converted from the ANSI code page;
  // it is stored only after the checksum matched.
  const size_t length = strnlen(reinterpret_cast<const char*>(text), static_cast<size_t>(count));
  s_strTitle = CString(platform::FromMultiByte(std::string_view(reinterpret_cast<const char*>(text), length), CP_ACP));
  return TRUE;
}

BOOL CSplashWnd::CheckSplashFile(const CString& path) {
  CString p = path;
  p.Trim();
  if (p.IsEmpty()) return FALSE;
  CFile file;
  if (!file.Open(p, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone)) return FALSE;
  try {
    // A file shorter than the 108-byte trailer cannot carry one.
    if (file.GetLength() < static_cast<ULONGLONG>(kSplashTrailerSize)) return FALSE;
    file.Seek(-kSplashTrailerSize, CFile::end);
    // The buffers are zero-filled and larger than what is read, so text and digits stay
    // terminated.
    BYTE text[110] = {};
    char digits[10] = {};
    if (file.Read(text, kSplashTitleBytes) != static_cast<UINT>(kSplashTitleBytes)) return FALSE;
    if (file.Read(digits, 8) != 8u) return FALSE;
    return CheckTrailer(text, kSplashTitleBytes, digits);
  } catch (CFileException* e) {
    e->Delete();
    return FALSE;
  }
}

void CSplashWnd::ShowSplash(CWnd* parent) {
  if (!s_bEnabled || s_pSplashWnd) return;
  s_pSplashWnd = new CSplashWnd;
  if (!s_pSplashWnd->Create(parent))
    delete s_pSplashWnd;  // the destructor clears the pointer
  else
    s_pSplashWnd->UpdateWindow();
}

BOOL CSplashWnd::Create(CWnd* parent) {
  TCHAR module[MAX_PATH + 1] = {};
  GetModuleFileName(nullptr, module, MAX_PATH);
  CString path = module;
  // Splash.dll is looked for next to the executable; the folder is everything up to and including
  // the last backslash.
  path = path.Left(path.ReverseFind(u'\\') + 1) + u"Splash.dll";
  // The trailer is checked before the picture is loaded, so a mismatch shows nothing and takes no
  // title.
  if (!CheckSplashFile(path)) return FALSE;
  if (!m_picture.LoadFile(path)) return FALSE;
  const char16_t* cls = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW));
  return CreateEx(0, cls, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                  GetSystemMetrics(SM_CYSCREEN), parent ? parent->GetSafeHwnd() : nullptr, nullptr);
}

int CSplashWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  CenterWindow();
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // The timer fires once after kShowMs, 4000 ms, and OnTimer hides the splash.
  SetTimer(kTimerId, kShowMs, nullptr);
  return 0;
}

void CSplashWnd::OnPaint() {
  CPaintDC dc(this);
  m_picture.Draw(&dc, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

void CSplashWnd::OnTimer(UINT_PTR) { HideSplash(); }

void CSplashWnd::HideSplash() {
  DestroyWindow();
  // The main window is updated at once, so the area the splash covered redraws without waiting.
  if (CWnd* main = AfxGetMainWnd()) main->UpdateWindow();
}

// The window owns its object: deleting here runs the destructor, which clears s_pSplashWnd.
void CSplashWnd::PostNcDestroy() { delete this; }
