// The status list of a write: one row for every acknowledged or timed-out
// item. Modeless and without a parent; it clears the main dialog's pointer
// to it when it goes.
#pragma once

#include "platform/ui.h"

class CCmdTipDlg : public CDialog {
  DECLARE_DYNAMIC(CCmdTipDlg)

 public:
  CCmdTipDlg();
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  LRESULT OnStatusLine(WPARAM wParam, LPARAM lParam);

  CListCtrl m_list;

 protected:
  DECLARE_MESSAGE_MAP()
};
