// The surveyed points of the open data file with their running distances
// (dialog 30180): detail, edit and delete of one point.
#pragma once

#include "common/ColorListCtrl.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/PointData.h"

class CPointManage;

class CRecordShowDlg : public CDialog {
 public:
  explicit CRecordShowDlg(CWnd* parent = nullptr);
  ~CRecordShowDlg() override;

  // 1 once a point was edited or deleted.
  int m_bModified = 0;

  BOOL OnInitDialog() override;

  // The preset key of a code equal to a preset's code text, else the code.
  static CString CodeToKey(const CString& code);

  CColorListCtrl m_List;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  afx_msg void OnDetail();
  afx_msg void OnEdit();
  afx_msg void OnDelete();
  void OnListDoubleClick(NMHDR* hdr, LRESULT* result);
  // The selected row and its index in the loaded list; FALSE when none.
  BOOL SelectedPoint(int& row, int& index);
  static CString KeyToCode(const CString& key);
  void ShowPlane(int row, const PointData& p);
  CPointManage& File();

  CIconButton m_btnCancel;
  CImageList m_ImageList;
  DECLARE_MESSAGE_MAP()
};
