// The design elevation of a profile at a typed station (dialog 30355).
#pragma once

#include "common/EditInput_Number.h"
#include "design/VerCurveElement.h"
#include "platform/ui.h"

class CInputVerCurveLibraryNewCheckDlg : public CDialog {
 public:
  explicit CInputVerCurveLibraryNewCheckDlg(CWnd* parent = nullptr);

  void OnOK() override;

  VerCurveProfile m_Elements;  // set up
  double CheckMileage = 0.0;
  double CheckHeight = 0.0;
  CEditInput_Number m_editMileage;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
