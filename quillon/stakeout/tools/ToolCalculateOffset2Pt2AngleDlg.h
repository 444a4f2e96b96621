// Two points and two angles (dialog 30263): the point left of A->B seen under
// angle 1 at A and angle 2 at B (d.mmss).
#pragma once

#include "stakeout/tools/ToolOffset2PtDlg.h"

class CToolCalculateOffset2Pt2AngleDlg : public CToolOffset2PtDlg {
 public:
  explicit CToolCalculateOffset2Pt2AngleDlg(CWnd* parent = nullptr);
  void OnOK() override;
};
