// A peg on the road by mileage and offset alone (dialog 30331). The mileage
// must lie in the range the caller presets; the offset may be negative, and
// it cannot be edited when the caller sets the no-offset flag (pegs on the
// normal line of the line sub-mode).
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CWork_Stakeout_Road_AddStake_SimpleDlg : public CDialog {
 public:
  explicit CWork_Stakeout_Road_AddStake_SimpleDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  double m_dMileage = 0.0;
  double m_dOffset = 0.0;
  double m_dMinMileage = 0.0;
  double m_dMaxMileage = 0.0;
  BOOL m_bNoOffset = FALSE;
  CEditInput_Number m_editMileage, m_editOffset;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
