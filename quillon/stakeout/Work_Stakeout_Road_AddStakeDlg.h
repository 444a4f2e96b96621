// A peg on the road (dialog 30241): the line's add-stake on the road's
// template, whose mileage must also lie on the loaded road (the range the
// view presets in Values).
#pragma once

#include "stakeout/Work_Stakeout_Line_AddStakeDlg.h"

class CWork_Stakeout_Road_AddStakeDlg : public CWork_Stakeout_Line_AddStakeDlg {
 public:
  explicit CWork_Stakeout_Road_AddStakeDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
};
