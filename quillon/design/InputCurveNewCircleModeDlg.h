// Which way a circular curve is entered (dialog 30377).
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CInputCurveNewCircleModeDlg : public CDialog {
 public:
  explicit CInputCurveNewCircleModeDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_nInputMode = 0;  // 0 by turn angle and JD, 1 by two points and radius
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
