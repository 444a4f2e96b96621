// The towers of the power line (dialog 30326): centre stakes from
// "\ElectricLineLibrary.SL", footings computed or cleared, and a corner
// chosen for point or line stakeout.
#pragma once

#include "common/ColorListCtrl.h"
#include "common/IconButton.h"
#include "design/TowerLibrary.h"
#include "platform/ui.h"

class CInputTowerLibraryDlg : public CDialog {
 public:
  explicit CInputTowerLibraryDlg(CWnd* parent = nullptr);

  void SetDataPath(CString folder) { m_strDataPath = folder; }
  void SetConfigPath(CString folder);

  BOOL OnInitDialog() override;
  void OnEditLines();
  void OnCalculate();
  void OnClear();
  void OnPointStake();
  void OnLineStake();
  void OnTowerChanged(NMHDR* hdr, LRESULT* result);
  void OnCornerChanged(NMHDR* hdr, LRESULT* result);

  int m_nStakeMode = 0;  // 1 points, 2 lines from the centre
  int m_nSelectedTower = -1;
  int m_nSelectedCorner = -1;
  TowerLibraryItem m_SelectedTower;
  CString m_strFileName = u"\\ElectricLineLibrary.SL";
  CString m_strDataPath;
  CString m_strConfigPath;
  CTowerLibrary m_TowerLibrary;
  CColorListCtrl m_TowerList;
  CListCtrl m_CornerList;
  CIconButton m_btnClose;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  CString TowerFilePath() const;
  void BuildTowers();
  void FillCorners();
  void ColourRow(int row);
  int FirstSelected(const CListCtrl& list) const;
  void Stake(int mode);
  DECLARE_MESSAGE_MAP()
};
