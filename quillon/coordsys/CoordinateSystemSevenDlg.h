// The seven-parameter page: the datum shift in metres, arc seconds and parts
// per million, stored as metres, radians and a scale difference.
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CCoordinateSystemSevenDlg : public CDialog {
 public:
  explicit CCoordinateSystemSevenDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The edits 1143-1149: DX, DY, DZ, RX, RY, RZ, K.
  static constexpr int kEditIds[7] = {1143, 1144, 1145, 1146, 1147, 1148, 1149};

  BOOL m_bReadOnly = FALSE;
  CoordinateSystem_SevenParameter m_Parameter;

  CEditInput_Number m_edit[7];
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
