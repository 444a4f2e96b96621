// The station-calibration parameter view: the three plane shifts of the
// base-change correction, editable; OK stores them and recomputes the data
// file's points.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CConvertBaseChange_ParameterDlg : public CDialog {
 public:
  explicit CConvertBaseChange_ParameterDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The edits: Dx, Dy, Dh.
  static constexpr int kEditIds[3] = {1034, 1066, 1067};

  CString m_strEdit[3];
  CEditInput_Number m_edit[3];
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
