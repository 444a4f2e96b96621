/*
 * Shows a modeless progress window during a map load. Create disables the owner, which is the
 * parent's top-level window or else the main window. A failed Create, DestroyWindow and the
 * destructor all re-enable it through EnableOwner. Progress arrives through SetPos or
 * WM_MAP_PROGRESS, which also carries the current file name. SetPos pumps waiting messages so the
 * window paints while loading runs on the same thread.
 */
#include "gis/MapProgressDlg.h"

#include "cartwell/MapLayer.h"
#include "res/MapLayerDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CMapProgressDlg, CDialog)
ON_MESSAGE(WM_MAP_PROGRESS, OnMapProgress)
END_MESSAGE_MAP()

CMapProgressDlg::CMapProgressDlg() { RegisterMapLayerDialogs(); }

CMapProgressDlg::~CMapProgressDlg() {
  // The destructor re-enables the owner even if the window was never created or was already
  // destroyed.
  if (GetSafeHwnd()) DestroyWindow();
  EnableOwner();
}

void CMapProgressDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1190, m_Progress);
  DDX_Control(dx, IDCANCEL, m_btnHide);
  DDX_Text(dx, 1081, m_strFileName);
}

BOOL CMapProgressDlg::Create(CWnd* parent) {
  CWnd* top = parent ? parent->GetTopLevelParent() : nullptr;
  m_pOwner = top ? top : AfxGetMainWnd();
  // Only an owner this dialog disabled is re-enabled later; one that was already disabled stays
  // so.
  if (m_pOwner && m_pOwner->IsWindowEnabled()) {
    m_pOwner->EnableWindow(FALSE);
    m_bOwnerDisabled = TRUE;
  }
  if (CDialog::Create(IDD_MAP_PROGRESS, m_pOwner)) return TRUE;
  EnableOwner();
  return FALSE;
}

void CMapProgressDlg::EnableOwner() {
  // Clearing the flag makes later calls do nothing, as when DestroyWindow and then the destructor
  // both call this. IsWindow skips an owner that is already gone.
  if (m_bOwnerDisabled && m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd())) m_pOwner->EnableWindow(TRUE);
  m_bOwnerDisabled = FALSE;
}

BOOL CMapProgressDlg::DestroyWindow() {
  EnableOwner();
  return CDialog::DestroyWindow();
}

BOOL CMapProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000, SWP_FRAMECHANGED);
  SHDoneButton(GetSafeHwnd(), 2);
  m_btnHide.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // A range set before Create reaches the control only here, since SetRange skips a control
  // without a window.
  m_Progress.SetRange32(m_nLower, m_nUpper);
  m_Progress.SetStep(m_nStep);
  m_Progress.SetPos(m_nLower);
  return TRUE;
}

void CMapProgressDlg::SetRange(int lower, int upper) {
  m_nLower = lower;
  m_nUpper = upper;
  if (m_Progress.GetSafeHwnd()) m_Progress.SetRange32(lower, upper);
}

void CMapProgressDlg::SetPos(int pos) {
  // The window repaints and 隐藏 works while the caller goes on loading.
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // While the window exists, messages pass through PreTranslateMessage first so dialog keys
    // work; after that they are dispatched directly.
    if (!GetSafeHwnd() || !PreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
  if (!GetSafeHwnd()) return;
  const int span = m_nUpper - m_nLower;
  if (span != 0) {
    // Examples: range 0..200 at pos 74 gives 37%, and at pos 200 gives 100%. p % 100 folds values
    // past 100, so pos 250 gives 125, shown as 25%.
    const int p = (pos - m_nLower) * 100 / span;
    const int shown = p == 100 ? p : p % 100;
    CString text;
    text.Format(u"%d%c", shown, u'%');
    CString old;
    GetDlgItemText(1191, old);
    // The label is set only when its text changes.
    if (old != text) SetDlgItemText(1191, text);
  }
  m_Progress.SetPos(pos);
}

LRESULT CMapProgressDlg::OnMapProgress(WPARAM wParam, LPARAM lParam) {
  // lParam 1 means wParam points to a file name, possibly null. Any other lParam means wParam is a
  // position.
  if (lParam == 1) {
    const auto* name = reinterpret_cast<const char16_t*>(wParam);
    m_strFileName = name ? CString(name) : CString();
    SetDlgItemText(1081, m_strFileName);
  } else {
    SetPos(static_cast<int>(wParam));
  }
  return 0;
}

// Enter does nothing; 隐藏 only hides: the load goes on.
void CMapProgressDlg::OnOK() {}
void CMapProgressDlg::OnCancel() { ShowWindow(SW_HIDE); }
