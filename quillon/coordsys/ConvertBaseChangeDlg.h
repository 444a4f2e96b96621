// The station-calibration wizard: calibrate from the base point or from a
// marked point, or view the calibration parameters.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CConvertBaseChangeDlg : public CDialog {
 public:
  explicit CConvertBaseChangeDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnBase();
  void OnSign();
  void OnParameter();

  // The base point can be used only while a base position is received.
  static BOOL HasBasePosition();

  CIconButton m_btnBase;
  CIconButton m_btnSign;
  CIconButton m_btnParameter;
  CIconButton m_btnClose;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};
