// A peg on the staked curve (dialog 30225): the caller sets the curve's
// mileage range, and reads the mileage typed after IDOK.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CWork_Stakeout_Curve_AddStakeDlg : public CDialog {
 public:
  explicit CWork_Stakeout_Curve_AddStakeDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  double m_dMileage = 0.0;
  CString m_strRange;
  double m_dMinMileage = 0.0;
  double m_dMaxMileage = 0.0;
  CEditInput_Number m_editMileage;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
