// The main frame's modeless status prompt (warnings of its periodic checks).
#pragma once

#include "common/IconButton.h"

#define IDD_PROMPT 30257
#define WM_PROMPT_SETTEXT (WM_USER + 812)

class CPromptDlg : public CDialog {
 public:
  explicit CPromptDlg(CWnd* parent = nullptr);
  void AppendText(const CString& text);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  void PostNcDestroy() override {}

  CIconButton m_ok;
  CString m_strText;

 protected:
  DECLARE_MESSAGE_MAP()
};
