// The feature dialog: name, note, type, the two label attributes and, through
// the style dialogs, the display style of the chosen type. It edits a
// working copy that the caller hands in and takes back after OK.
#pragma once

#include "Entity.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CEntityDlg : public CDialog {
 public:
  explicit CEntityDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnStyle();

  CString m_strName;
  CString m_strNote;
  int m_nType = 0;
  CComboBox m_cmbLabel1;
  CComboBox m_cmbLabel2;
  CEntity m_Entity;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  DECLARE_MESSAGE_MAP()
};
