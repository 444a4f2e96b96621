// The height-fitting page: the six coefficients of the fitted height surface
// and its origin.
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CCoordinateSystemHeightFittingDlg : public CDialog {
 public:
  explicit CCoordinateSystemHeightFittingDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The edits: a0 to a5, x0, y0.
  static constexpr int kEditIds[8] = {1133, 1134, 1135, 1136, 1137, 1138, 1139, 1140};

  BOOL m_bReadOnly = FALSE;
  CoordinateSystem_HeightFittingParameter m_Parameter;

  CEditInput_Number m_edit[8];
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
