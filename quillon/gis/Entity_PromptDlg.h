// The missing-value prompt (30298): what a feature still lacks before it is
// stored. OK goes back to complete it, Cancel stores it as it is.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CEntity_PromptDlg : public CDialog {
 public:
  explicit CEntity_PromptDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  CStringArray m_arrText;
  CListBox m_listText;
  CIconButton m_btnContinue;
  CIconButton m_btnLater;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
