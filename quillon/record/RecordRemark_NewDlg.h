// One remark preset, its key and the code text it stands for (dialog 30325).
#pragma once

#include "common/EditInput_Char.h"
#include "common/ExtendRemarkList.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CRecordRemark_NewDlg : public CDialog {
 public:
  explicit CRecordRemark_NewDlg(CWnd* parent = nullptr);

  // In before DoModal, out after IDOK.
  ExtendRemarkItem m_Item;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  CString m_strKey;
  CString m_strRemark;
  CEditInput_Char m_editKey;
  CEditInput_Char m_editRemark;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};
