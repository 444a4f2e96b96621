// The receiver antenna dialog (205, "天线参数"): the antenna record and the
// receiver's antenna model it measures with, the rover's antenna page as a
// modal dialog. After IDOK the record holds the mode, the measured height and
// the phase-centre height from the model held at that moment.
#pragma once

#include "common/IconButton.h"
#include "receiver/DeviceModeRoverAntennaDlg.h"

class CGPSSetting_AntennaDlg : public CDeviceModeRoverAntennaDlg {
 public:
  explicit CGPSSetting_AntennaDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};
