// A yes/no box with one question, used while a project is created.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CProjectQuestionDlg : public CDialog {
 public:
  explicit CProjectQuestionDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

  CString m_strQuestion;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};
