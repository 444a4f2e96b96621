// Choosing, among the points found under a tap on the map, the one to
// stake out (dialog 30321); the last candidate is the tap position itself.
// A candidate can also be stored in the coordinate point library.
#pragma once

#include <vector>

#include "common/ColorListCtrl.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "shell/FrameRecords.h"

class CWork_Stakeout_ScreenPointDlg : public CDialog {
 public:
  explicit CWork_Stakeout_ScreenPointDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  CComboBox m_comboLayer;
  CColorListCtrl m_List;
  CIconButton m_btnOK, m_btnCancel;
  CImageList m_RowImages;
  std::vector<CatchPointData> Candidates;
  CatchPointData Chosen;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnLayerChange();
  void OnStore();
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
};
