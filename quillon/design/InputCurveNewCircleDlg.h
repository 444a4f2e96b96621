// Entry of a circular curve by its intersection point, turn angle and
// radius (dialog 30215).
#pragma once

#include "design/InputCurveTurnDlg.h"

class CInputCurveNewCircleDlg : public CInputCurveTurnDlg {
 public:
  explicit CInputCurveNewCircleDlg(CWnd* parent = nullptr);
  void OnOK() override;
};
