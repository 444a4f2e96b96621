// Two points, deflection and length (dialog 30265): the point at the length
// from B, turned by the deflection (d.mmss, right positive) from A->B prolonged.
#pragma once

#include "stakeout/tools/ToolOffset2PtDlg.h"

class CToolCalculateOffset2PtDistanceAngleDlg : public CToolOffset2PtDlg {
 public:
  explicit CToolCalculateOffset2PtDistanceAngleDlg(CWnd* parent = nullptr);
  void OnOK() override;
};
