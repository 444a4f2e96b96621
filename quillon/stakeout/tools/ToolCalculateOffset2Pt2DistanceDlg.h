// Two points and two lengths (dialog 30264): the point left of A->B at
// length 1 from A and length 2 from B.
#pragma once

#include "stakeout/tools/ToolOffset2PtDlg.h"

class CToolCalculateOffset2Pt2DistanceDlg : public CToolOffset2PtDlg {
 public:
  explicit CToolCalculateOffset2Pt2DistanceDlg(CWnd* parent = nullptr);
  void OnOK() override;
};
