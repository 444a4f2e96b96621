// The area tool's point list (dialog 30363 "面积点库"): points imported from
// files or typed in, each ticked to take part or unticked.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/PointData.h"

class CToolCalculateAreaListDlg : public CDialog {
 public:
  explicit CToolCalculateAreaListDlg(CWnd* parent = nullptr);

  // Appends the file's points; FALSE when it cannot be read.
  BOOL ImportFile(const CString& path);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnImport();
  void OnSelectAll();
  void OnSelectNone();
  void OnAdd();
  void OnItemChanged(NMHDR* hdr, LRESULT* result);

  CListCtrl m_ListCtrl;
  CArray<PointData, PointData&> m_arrPointData;
  int m_bChanged = 0;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void FillList();
  void AddRow(int i);
  // Set while the list is filled by the program, not by taps.
  BOOL m_bFilling = FALSE;
  DECLARE_MESSAGE_MAP()
};
