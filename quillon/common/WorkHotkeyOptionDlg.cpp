/*
 * A dialog that edits the six main hardware-key bindings for one controller model, working on
 * m_HotkeyData, a copy of the frame's key table. The combos hold indices; m_KeyList, rebuilt for
 * each model, turns them into key codes (ValueAt) and back (IndexOf). The Advanced button passes
 * the copy to the stakeout dialog and takes it back on OK there. OK checks all twelve codes for
 * duplicates, then replaces the frame's table and saves it. Scrolling moves the children by hand,
 * because the dialog can be taller than its window.
 */
#include "common/WorkHotkeyOptionDlg.h"

#include "common/WorkHotkeyStakeoutOptionDlg.h"
#include "res/HotkeyDialogs.h"
#include "shell/FrameServices.h"

namespace {
// The same order as the six key indices bound in DoDataExchange.
const int kComboIds[6] = {1151, 1156, 1157, 1158, 1152, 1155};
constexpr int kModelList = 1150;
// Pixels per step, used both for the scroll position and for moving the children.
constexpr int kScrollStep = 5;
}  // namespace

BEGIN_MESSAGE_MAP(CWorkHotkeyOptionDlg, CDialog)
ON_BN_CLICKED(1013, OnAdvanced)
ON_BN_CLICKED(1000, OnRestoreDefault)
ON_CBN_SELCHANGE(1150, OnModelChanged)
ON_WM_VSCROLL()
END_MESSAGE_MAP()

CWorkHotkeyOptionDlg::CWorkHotkeyOptionDlg(CWnd* parent) : CDialog(IDD_WORK_HOTKEY_OPTION, parent) {
  RegisterHotkeyDialogs();
}

void CWorkHotkeyOptionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // DDX_CBIndex moves selection indices, not key codes; m_KeyList translates between the two.
  DDX_CBIndex(dx, kModelList, m_nModel);
  DDX_CBIndex(dx, 1151, m_nSavelandform);
  DDX_CBIndex(dx, 1156, m_nSavecontrol);
  DDX_CBIndex(dx, 1157, m_nSavequick);
  DDX_CBIndex(dx, 1158, m_nSavecontinum);
  DDX_CBIndex(dx, 1152, m_nLook);
  DDX_CBIndex(dx, 1155, m_nBoard);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

// Rebuilds m_KeyList and the six combos for the model. Indices stored earlier may point at other
// keys afterwards.
void CWorkHotkeyOptionDlg::FillKeyList(int model) { CHotkeyConfig::FillKeyCombos(this, kComboIds, model, m_KeyList); }

void CWorkHotkeyOptionDlg::SelectKeys() {
  // The second argument is the index used when the code is not in the list. Here the current
  // selection stays.
  m_nSavelandform = m_KeyList.IndexOf(m_HotkeyData.SavelandformHotkey, m_nSavelandform);
  m_nSavecontrol = m_KeyList.IndexOf(m_HotkeyData.SavecontrolHotkey, m_nSavecontrol);
  m_nSavequick = m_KeyList.IndexOf(m_HotkeyData.SavequickHotkey, m_nSavequick);
  m_nSavecontinum = m_KeyList.IndexOf(m_HotkeyData.SavecontinumHotkey, m_nSavecontinum);
  m_nLook = m_KeyList.IndexOf(m_HotkeyData.LookHotkey, m_nLook);
  m_nBoard = m_KeyList.IndexOf(m_HotkeyData.BoardHotkey, m_nBoard);
}

// Only the model and the six main keys are written back; the stakeout keys in the copy stay as
// they are.
void CWorkHotkeyOptionDlg::StoreSelectedKeys() {
  m_HotkeyData.PDAType = m_nModel;
  m_HotkeyData.SavelandformHotkey = m_KeyList.ValueAt(m_nSavelandform);
  m_HotkeyData.SavecontrolHotkey = m_KeyList.ValueAt(m_nSavecontrol);
  m_HotkeyData.SavequickHotkey = m_KeyList.ValueAt(m_nSavequick);
  m_HotkeyData.SavecontinumHotkey = m_KeyList.ValueAt(m_nSavecontinum);
  m_HotkeyData.LookHotkey = m_KeyList.ValueAt(m_nLook);
  m_HotkeyData.BoardHotkey = m_KeyList.ValueAt(m_nBoard);
}

BOOL CWorkHotkeyOptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);

  // Scroll only when the OK button lies below the window's bottom edge.
  CRect window, ok;
  GetWindowRect(&window);
  m_btnOK.GetWindowRect(&ok);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  si.nMin = 0;
  si.nPos = 0;
  // The page is the window height. nMax is the OK button's bottom, or 0, which leaves no range to
  // scroll.
  si.nPage = static_cast<UINT>(window.Height());
  si.nMax = ok.bottom > window.bottom ? ok.bottom : 0;
  SetScrollInfo(SB_VERT, &si, TRUE);

  // May be null if the template lacks the control, so every use below is guarded.
  auto* models = static_cast<CComboBox*>(GetDlgItem(kModelList));
  if (models)
    for (const char16_t* name : CHotkeyConfig::kModelNames) models->AddString(name);

  // A copy: the frame's table stays untouched until OK.
  m_HotkeyData = FrameHotkeyConfig().GetData();
  m_nModel = m_HotkeyData.PDAType;
  // These controllers are recognised by the program; their model stays.
  if (models && m_nModel >= 1 && m_nModel <= 3) models->EnableWindow(FALSE);
  // The list must be filled before SelectKeys, since indices depend on it. UpdateData(FALSE) then
  // pushes the result to the controls.
  FillKeyList(m_nModel);
  SelectKeys();
  UpdateData(FALSE);
  return TRUE;
}

void CWorkHotkeyOptionDlg::OnModelChanged() {
  // Reads the newly chosen model index from its combo.
  UpdateData(TRUE);
  FillKeyList(m_nModel);
  // Every key, the stakeout keys of "高级" included, becomes the model's default.
  CHotkeyConfig defaults;
  defaults.SetDefault(m_nModel);
  // The whole working copy is replaced, so keys changed earlier in this dialog, including through
  // Advanced, are lost.
  m_HotkeyData = defaults.GetData();
  SelectKeys();
  UpdateData(FALSE);
}

// Restores the defaults of the model currently selected, through the same path as a model change.
void CWorkHotkeyOptionDlg::OnRestoreDefault() { OnModelChanged(); }

void CWorkHotkeyOptionDlg::OnAdvanced() {
  UpdateData(TRUE);
  // The main keys are stored first so that the stakeout dialog checks its keys against the current
  // ones.
  StoreSelectedKeys();
  CWorkHotkeyStakeoutOptionDlg dlg(nullptr);
  dlg.m_HotkeyData = m_HotkeyData;
  // On Cancel the copy keeps the main keys stored above, but its stakeout keys are unchanged.
  if (dlg.DoModal() == IDOK) m_HotkeyData = dlg.m_HotkeyData;
}

void CWorkHotkeyOptionDlg::OnOK() {
  UpdateData(TRUE);
  const HotkeyConfigData& d = m_HotkeyData;
  // Six codes come from the combos and six stakeout codes from the working copy.
  const int codes[12] = {m_KeyList.ValueAt(m_nSavelandform),
                         m_KeyList.ValueAt(m_nSavecontrol),
                         m_KeyList.ValueAt(m_nSavequick),
                         m_KeyList.ValueAt(m_nSavecontinum),
                         m_KeyList.ValueAt(m_nLook),
                         m_KeyList.ValueAt(m_nBoard),
                         d.UpHotkey,
                         d.DownHotkey,
                         d.Up10Hotkey,
                         d.Down10Hotkey,
                         d.NearHotkey,
                         d.FarHotkey};
  // All 66 pairs are compared. Codes of 0 or less are exempt, so several unused keys may share a
  // value.
  for (int i = 0; i < 12; ++i)
    for (int j = i + 1; j < 12; ++j)
      if (codes[i] > 0 && codes[i] == codes[j]) {
        MessageBox(u"快捷键不能重复设置.", nullptr, MB_OK);
        return;
      }
  // The codes are stored only after the check, so a refused OK leaves the copy as it was.
  StoreSelectedKeys();
  CHotkeyConfig& table = FrameHotkeyConfig();
  table.SetData(m_HotkeyData);
  // The keys hold for this session either way; say so when they will not
  // survive the next project.
  if (!table.Save()) MessageBox(u"快捷键设置保存失败!", nullptr, MB_OK | MB_ICONWARNING);
  EndDialog(IDOK);
}

// Child rectangles are read in screen coordinates and converted to client coordinates before
// moving.
void CWorkHotkeyOptionDlg::ScrollContents(int dy) {
  for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
    CRect r;
    child->GetWindowRect(&r);
    ScreenToClient(&r);
    child->SetWindowPos(nullptr, r.left, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CWorkHotkeyOptionDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(SB_VERT, &si);
  switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
      // Moving the position up moves the children down by the same step.
      if (si.nPos > si.nMin) {
        SetScrollPos(SB_VERT, si.nPos - kScrollStep);
        ScrollContents(kScrollStep);
      }
      break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
      // Moving down is allowed while the page's bottom is still short of nMax.
      if (si.nPos + static_cast<int>(si.nPage) < si.nMax) {
        SetScrollPos(SB_VERT, si.nPos + kScrollStep);
        ScrollContents(-kScrollStep);
      }
      break;
    case SB_THUMBPOSITION:
      SetScrollPos(SB_VERT, static_cast<int>(pos));
      // The children move by old minus new position: from 10 to 30 they move up 20 pixels.
      ScrollContents(si.nPos - static_cast<int>(pos));
      break;
    default:
      break;
  }
  CDialog::OnVScroll(code, pos, bar);
}
