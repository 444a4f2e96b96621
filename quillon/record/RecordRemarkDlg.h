// The remark presets of the frame's list (dialog 30324): add, edit, delete
// and import. Every change is saved at once; the dialog closes with the
// window's own OK.
#pragma once

#include "common/ColorListCtrl.h"
#include "platform/ui.h"

class CExtendRemarkList;
struct ExtendRemarkItem;

class CRecordRemarkDlg : public CDialog {
 public:
  explicit CRecordRemarkDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  CColorListCtrl m_List;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  afx_msg void OnImport();
  afx_msg void OnAdd();
  afx_msg void OnEdit();
  afx_msg void OnDelete();
  void OnListDoubleClick(NMHDR* hdr, LRESULT* result);
  // A row numbered as given, showing the item.
  void AddRow(int number, const ExtendRemarkItem& item);
  CExtendRemarkList& Remarks();

  CImageList m_ImageList;
  DECLARE_MESSAGE_MAP()
};
