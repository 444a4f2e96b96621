/*
 * A dialog that edits the six stakeout key bindings on a HotkeyConfigData copy, which the caller
 * must assign before DoModal. It fills the key list for the model stored in that copy and shows
 * each stored code as its index. OK rejects a code that repeats among the stakeout keys or the
 * copy's main keys, then writes the six codes back into the copy only; reading no file or frame
 * table itself, it leaves it to the caller whether to keep the result.
 */
#include "common/WorkHotkeyStakeoutOptionDlg.h"

#include "res/HotkeyDialogs.h"
#include "shell/FrameServices.h"

namespace {
// The same order as m_nUp, m_nDown, m_nUp10, m_nDown10, m_nNear and m_nFar in DoDataExchange.
const int kComboIds[6] = {1153, 1154, 1159, 1160, 1161, 1162};
}

BEGIN_MESSAGE_MAP(CWorkHotkeyStakeoutOptionDlg, CDialog)
END_MESSAGE_MAP()

CWorkHotkeyStakeoutOptionDlg::CWorkHotkeyStakeoutOptionDlg(CWnd* parent) : CDialog(IDD_WORK_HOTKEY_STAKEOUT, parent) {
  RegisterHotkeyDialogs();
}

void CWorkHotkeyStakeoutOptionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_CBIndex(dx, 1153, m_nUp);
  DDX_CBIndex(dx, 1154, m_nDown);
  DDX_CBIndex(dx, 1159, m_nUp10);
  DDX_CBIndex(dx, 1160, m_nDown10);
  DDX_CBIndex(dx, 1161, m_nNear);
  DDX_CBIndex(dx, 1162, m_nFar);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

void CWorkHotkeyStakeoutOptionDlg::FillKeyList(int model) {
  CHotkeyConfig::FillKeyCombos(this, kComboIds, model, m_KeyList);
}

BOOL CWorkHotkeyStakeoutOptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // The model comes from the copy, so m_HotkeyData must be set before DoModal.
  FillKeyList(m_HotkeyData.PDAType);
  // A key the model's list lacks (-1 included) shows as "不使用".
  m_nUp = m_KeyList.IndexOf(m_HotkeyData.UpHotkey, 0);
  m_nDown = m_KeyList.IndexOf(m_HotkeyData.DownHotkey, 0);
  m_nUp10 = m_KeyList.IndexOf(m_HotkeyData.Up10Hotkey, 0);
  m_nDown10 = m_KeyList.IndexOf(m_HotkeyData.Down10Hotkey, 0);
  m_nNear = m_KeyList.IndexOf(m_HotkeyData.NearHotkey, 0);
  m_nFar = m_KeyList.IndexOf(m_HotkeyData.FarHotkey, 0);
  UpdateData(FALSE);
  return TRUE;
}

void CWorkHotkeyStakeoutOptionDlg::OnOK() {
  UpdateData(TRUE);
  const HotkeyConfigData& d = m_HotkeyData;
  // The last six codes are the main keys as the caller left them in the copy.
  const int codes[12] = {m_KeyList.ValueAt(m_nUp),
                         m_KeyList.ValueAt(m_nDown),
                         m_KeyList.ValueAt(m_nUp10),
                         m_KeyList.ValueAt(m_nDown10),
                         m_KeyList.ValueAt(m_nNear),
                         m_KeyList.ValueAt(m_nFar),
                         d.SavelandformHotkey,
                         d.SavecontrolHotkey,
                         d.SavequickHotkey,
                         d.SavecontinumHotkey,
                         d.LookHotkey,
                         d.BoardHotkey};
  // The same duplicate rule as the main dialog: codes of 0 or less may repeat.
  for (int i = 0; i < 12; ++i)
    for (int j = i + 1; j < 12; ++j)
      if (codes[i] > 0 && codes[i] == codes[j]) {
        MessageBox(u"快捷键不能重复设置.", nullptr, MB_OK);
        return;
      }
  // The values checked above are the ones stored, so no second ValueAt lookup can differ.
  m_HotkeyData.UpHotkey = codes[0];
  m_HotkeyData.DownHotkey = codes[1];
  m_HotkeyData.Up10Hotkey = codes[2];
  m_HotkeyData.Down10Hotkey = codes[3];
  m_HotkeyData.NearHotkey = codes[4];
  m_HotkeyData.FarHotkey = codes[5];
  EndDialog(IDOK);
}
