/*
 * Shows the power-line towers and lets one footing be computed, cleared or staked out. BuildTowers
 * reads the line library, derives centre stakes, merges them with the towers saved in the ".TWD"
 * file, saves the result and refills the tower list. Choosing a tower copies it into
 * m_SelectedTower and lists its four corners, but only if it has been computed. The stake buttons
 * end the dialog with m_nStakeMode, the tower and the corner index left for the caller.
 */
#include "design/InputTowerLibraryDlg.h"

#include "design/DesignDialogHelpers.h"
#include "design/InputLineLibraryDlg.h"
#include "design/InputTowerLibrary_CalculateDlg.h"
#include "design/TowerCalculate.h"
#include "res/TowerDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CInputTowerLibraryDlg, CDialog)
  ON_BN_CLICKED(1014, OnEditLines)
  ON_BN_CLICKED(1035, OnCalculate)
  ON_BN_CLICKED(1036, OnClear)
  ON_BN_CLICKED(1048, OnPointStake)
  ON_BN_CLICKED(1049, OnLineStake)
  ON_NOTIFY(LVN_ITEMCHANGED, 1059, OnTowerChanged)
  ON_NOTIFY(LVN_ITEMCHANGED, 1081, OnCornerChanged)
END_MESSAGE_MAP()

CInputTowerLibraryDlg::CInputTowerLibraryDlg(CWnd* parent) : CDialog(IDD_INPUT_TOWER_LIBRARY, parent) {
  RegisterTowerDialogs();
}

// The tower library gets the same folder, and OnEditLines hands it on to the line dialog.
void CInputTowerLibraryDlg::SetConfigPath(CString folder) {
  m_strConfigPath = folder;
  m_TowerLibrary.SetConfigPath(folder);
}

void CInputTowerLibraryDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1059, m_TowerList);
  DDX_Control(dx, 1081, m_CornerList);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

CString CInputTowerLibraryDlg::TowerFilePath() const {
  CString path;
  path.Format(u"%s\\%s", m_strDataPath, m_strFileName);
  // The extension follows the full file name, so a name ending in ".SL" gives "….SL.TWD".
  return path + u".TWD";
}

BOOL CInputTowerLibraryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  const int s = g_ScreenMetrics[1];
  const char16_t* towerColumns[] = {u"点名", u"坐标x", u"坐标y", u"坐标h", u"里程"};
  const char16_t* cornerColumns[] = {u"塔基", u"坐标x", u"坐标y", u"坐标h", u"编码"};
  for (int i = 0; i < 5; ++i) {
    // The first column is 80 wide and the others 100, each scaled by screen metric 1.
    m_TowerList.InsertColumn(i, towerColumns[i], LVCFMT_CENTER, (i == 0 ? 80 : 100) * s);
    m_CornerList.InsertColumn(i, cornerColumns[i], LVCFMT_CENTER, (i == 0 ? 80 : 100) * s);
  }
  m_TowerList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  m_CornerList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  BuildTowers();
  return TRUE;
}

void CInputTowerLibraryDlg::BuildTowers() {
  CLineLibrary lines;
  lines.ReadFile(m_strDataPath + u"\\" + m_strFileName);
  const std::vector<SurveyCoord> stakes = BuildTowerStakes(lines.m_LineArray);
  CTowerLibrary old;
  old.ReadFile(TowerFilePath());
  // The tower array is rebuilt from the fresh stakes, the towers saved before and the default
  // footing size, then saved at once so the file follows the line library.
  MergeTowers(stakes, old.m_TowerArray, m_TowerLibrary.GetDefaultSize(), m_TowerLibrary.m_TowerArray);
  m_TowerLibrary.SaveFile(TowerFilePath());
  m_TowerList.DeleteAllItems();
  m_CornerList.DeleteAllItems();
  CString t;
  for (INT_PTR i = 0; i < m_TowerLibrary.m_TowerArray.GetSize(); ++i) {
    const TowerLibraryItem& tower = m_TowerLibrary.m_TowerArray[i];
    const int row = static_cast<int>(i);
    m_TowerList.InsertItem(row, tower.Centre.Name);
    t.Format(u"%.4f", tower.Centre.Coord.x);
    m_TowerList.SetItemText(row, 1, t);
    t.Format(u"%.4f", tower.Centre.Coord.y);
    m_TowerList.SetItemText(row, 2, t);
    t.Format(u"%.4f", tower.Centre.Coord.h);
    m_TowerList.SetItemText(row, 3, t);
    m_TowerList.SetItemText(row, 4, tower.Centre.Code);
    ColourRow(row);
  }
}

void CInputTowerLibraryDlg::ColourRow(int row) {
  if (row < 0 || row >= m_TowerLibrary.m_TowerArray.GetSize()) return;
  // Computed towers are shown green, the rest red.
  m_TowerList.SetItemBkColor(row, m_TowerLibrary.m_TowerArray[row].Computed ? RGB(0, 255, 0) : RGB(255, 0, 0));
}

int CInputTowerLibraryDlg::FirstSelected(const CListCtrl& list) const {
  POSITION pos = list.GetFirstSelectedItemPosition();
  // Only the first selected row counts; -1 when none is selected.
  return pos ? list.GetNextSelectedItem(pos) : -1;
}

void CInputTowerLibraryDlg::FillCorners() {
  m_CornerList.DeleteAllItems();
  // An uncomputed tower leaves the corner list empty.
  if (!m_SelectedTower.Computed) return;
  CString t;
  for (int i = 0; i < 4; ++i) {
    const SurveyCoord& c = m_SelectedTower.Corner[i];
    m_CornerList.InsertItem(i, c.Name);
    t.Format(u"%.4f", c.Coord.x);
    m_CornerList.SetItemText(i, 1, t);
    t.Format(u"%.4f", c.Coord.y);
    m_CornerList.SetItemText(i, 2, t);
    t.Format(u"%.4f", c.Coord.h);
    m_CornerList.SetItemText(i, 3, t);
    m_CornerList.SetItemText(i, 4, c.Code);
  }
}

void CInputTowerLibraryDlg::OnTowerChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  const int i = FirstSelected(m_TowerList);
  // Repeated notifications for the tower already chosen return early, so the chosen corner
  // survives them.
  if (i < 0 || i >= m_TowerLibrary.m_TowerArray.GetSize() || i == m_nSelectedTower) return;
  m_nSelectedTower = i;
  m_nSelectedCorner = -1;
  m_SelectedTower = m_TowerLibrary.m_TowerArray[i];
  FillCorners();
}

void CInputTowerLibraryDlg::OnCornerChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  m_nSelectedCorner = FirstSelected(m_CornerList);
}

void CInputTowerLibraryDlg::OnEditLines() {
  CInputLineLibraryDlg dlg(this);
  dlg.SetDataPath(m_strDataPath);
  dlg.SetConfigPath(m_strConfigPath);
  dlg.DoModal();
  // The tower list is rebuilt, so earlier selections no longer apply.
  m_nSelectedTower = m_nSelectedCorner = -1;
  BuildTowers();
}

void CInputTowerLibraryDlg::OnCalculate() {
  CArray<TowerLibraryItem, TowerLibraryItem>& towers = m_TowerLibrary.m_TowerArray;
  // Fewer than two line end points are refused before TowerAzimuth, which is given the whole array
  // and the index, is used.
  if (towers.GetSize() < 2) {
    design::Warn(this, u"电力线端点不足，不能计算塔基点！");
    return;
  }
  const int i = FirstSelected(m_TowerList);
  if (i < 0 || i >= towers.GetSize()) return;
  m_nSelectedCorner = -1;
  m_nSelectedTower = i;
  m_SelectedTower = towers[i];
  const TowerSize size = m_TowerLibrary.GetDefaultSize();
  // A tower without a footing starts from the default size; a computed one keeps its own size.
  if (!m_SelectedTower.Computed) {
    m_SelectedTower.Length = size.Length;
    m_SelectedTower.Width = size.Width;
  }
  m_SelectedTower.Azimuth = TowerAzimuth(towers, i);
  CInputTowerLibrary_CalculateDlg dlg(this);
  dlg.m_Tower = m_SelectedTower;
  if (dlg.DoModal() == IDOK) {
    m_SelectedTower = dlg.m_Tower;
    FillCorners();
    towers[i] = m_SelectedTower;
    m_TowerLibrary.SaveFile(TowerFilePath());
    // The size entered in the footing dialog becomes the default for the next uncomputed tower.
    m_TowerLibrary.SetDefaultSize(dlg.m_dLength, dlg.m_dWidth);
  }
  ColourRow(i);
}

void CInputTowerLibraryDlg::OnClear() {
  const int i = FirstSelected(m_TowerList);
  if (i < 0 || i >= m_TowerLibrary.m_TowerArray.GetSize()) {
    design::Warn(this, u"没有选择中桩点，请先选择线路的中桩点！");
    return;
  }
  m_nSelectedTower = i;
  if (MessageBox(u"确定要清除该塔基吗?", u"提示", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // Only the flag is cleared; the tower stays in the array and the file, and its corners are no
  // longer listed.
  m_TowerLibrary.m_TowerArray[i].Computed = 0;
  m_SelectedTower = m_TowerLibrary.m_TowerArray[i];
  m_TowerLibrary.SaveFile(TowerFilePath());
  m_CornerList.DeleteAllItems();
  m_nSelectedCorner = -1;
  ColourRow(i);
}

void CInputTowerLibraryDlg::Stake(int mode) {
  // A valid tower and a chosen corner are both required. The tower is re-read from the array so
  // the caller gets the saved version.
  if (m_nSelectedTower < 0 || m_nSelectedTower >= m_TowerLibrary.m_TowerArray.GetSize()) {
    design::Warn(this, u"请选择中桩点！");
    return;
  }
  if (m_nSelectedCorner < 0) {
    MessageBox(u"请选择塔基点，再开始点放样!", u"提示", MB_OK | MB_ICONINFORMATION);
    return;
  }
  m_SelectedTower = m_TowerLibrary.m_TowerArray[m_nSelectedTower];
  m_nStakeMode = mode;
  EndDialog(IDOK);
}

void CInputTowerLibraryDlg::OnPointStake() { Stake(1); }

void CInputTowerLibraryDlg::OnLineStake() { Stake(2); }
