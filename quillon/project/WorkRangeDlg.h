// Edits the survey-area range. The edits act on the range at once (the map
// shows them); "取消" puts back the range the dialog was opened with.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/WorkRange.h"

class CWorkRangeDlg : public CDialog {
 public:
  // The range edited; the frame's when null.
  explicit CWorkRangeDlg(CWorkRange* range = nullptr, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void FillList();
  int SelectedRow() const;
  void OnImport();
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnDblClkList(NMHDR* hdr, LRESULT* result);

  CWorkRange* m_pRange;
  CWorkRange m_Original;
  CListCtrl m_List;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

  DECLARE_MESSAGE_MAP()
};
