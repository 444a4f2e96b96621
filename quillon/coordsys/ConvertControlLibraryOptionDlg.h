// The localisation's calculation options (114): the conversion method, the
// seven- and four-parameter models, the height fitting and the two residual
// limits that mark a pair as exceeded.
#pragma once

#include "cartwell/CoordinateCalculate.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CConvertControlLibraryOptionDlg : public CDialog {
 public:
  explicit CConvertControlLibraryOptionDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnConvertModeChanged();

  // Given before DoModal, read back after OK.
  CoordinateSystem_ConvertCalculateParameter m_Parameter;

  int m_nConvertMode = 0;
  int m_nSevenMode = 0;
  int m_nFourMode = 0;
  int m_nHeightFittingMode = 0;
  double m_dLimitH = 0.0;
  double m_dLimitV = 0.0;
  CEditInput_Number m_editLimitH;
  CEditInput_Number m_editLimitV;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Height fitting only where a plane step follows, the seven-parameter
  // model only where seven parameters are solved.
  void ApplyEnabling();
  DECLARE_MESSAGE_MAP()
};
