// Entry of a symmetric transition curve (dialog 30216).
#pragma once

#include "design/InputCurveTurnDlg.h"

class CInputCurveNewCurveDlg : public CInputCurveTurnDlg {
 public:
  explicit CInputCurveNewCurveDlg(CWnd* parent = nullptr);
  void OnOK() override;
};
