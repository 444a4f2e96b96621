// The road's design height (dialog 30242): either a height typed in, or the
// vertical profile chosen from the library ("竖曲线计算"). The two check
// boxes work as a pair of which one is always ticked. OK hands the frame's
// current profile to the road task, or empties both when the height is
// entered directly; the caller reads the height back.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CStakeoutTask_Road;

class CWork_Stakeout_Road_InputHeightDlg : public CDialog {
 public:
  explicit CWork_Stakeout_Road_InputHeightDlg(CWnd* parent = nullptr);

  // The road task whose profile OK replaces, and the project's data folder
  // where the vertical-curve library lies.
  void SetRoadTask(CStakeoutTask_Road* road) { m_pRoadTask = road; }
  void SetDataPath(CString folder) { m_strDataPath = folder; }

  BOOL OnInitDialog() override;
  void OnOK() override;

  double m_dDesignHeight = 0.0;
  BOOL m_bUseProfile = FALSE;  // 1042
  BOOL m_bDirect = TRUE;       // 1065
  CEditInput_Number m_editHeight;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnUseProfile();
  void OnDirect();
  DECLARE_MESSAGE_MAP()

 private:
  CStakeoutTask_Road* m_pRoadTask = nullptr;
  CString m_strDataPath;
};
