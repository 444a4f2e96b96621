// One shot entered by hand (30302): distance, azimuth (d.mmss) and height
// difference.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CEntity_Position_MultiZenith_NewDlg : public CDialog {
 public:
  explicit CEntity_Position_MultiZenith_NewDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  CString m_strDistance;
  CString m_strAzimuth;
  CString m_strHeight;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  // Preset by the caller, read after IDOK.
  double m_dDistance = 0.0;
  double m_dAzimuth = 0.0;  // decimal degrees
  double m_dHeight = 0.0;
  CEditInput_Number m_editDistance;
  CEditInput_Number m_editAzimuth;
  CEditInput_Number m_editHeight;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
