// The project's horizontal curve library (dialog 132): add, edit, delete,
// import, export and preview curves; in select mode hand one back to the
// curve stakeout with its point file.
#pragma once

#include "common/IconButton.h"
#include "design/CurveLibrary.h"
#include "platform/ui.h"

class CInputCurveDlg : public CDialog {
 public:
  explicit CInputCurveDlg(CWnd* parent = nullptr);

  void SetDataPath(CString folder);
  void SetConfigPath(CString folder);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnAdd();
  void OnAddLine();
  void OnAddCircle();
  void OnAddSpiral();
  void OnEdit();
  void OnDelete();
  void OnMap();
  void OnImport();
  void OnExport();
  void OnDblClkList(NMHDR* hdr, LRESULT* result);

  CurveData m_Curve;
  CImageList m_ImageList;
  BOOL m_bModified = FALSE;
  CString m_strFileName = u"\\CurveLibrary.SC";
  BOOL m_bSelectMode = FALSE;
  CString m_strDataPath;
  CString m_strConfigPath;
  CCurveLibrary m_CurveLibrary;
  CListCtrl m_List;
  CButton m_btnAdd;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void AddRow(const CurveData& curve);
  void ShowRow(int row, const CurveData& curve);
  int SelectedCurve() const;
  void Append(const CurveData& curve);
  void SaveIfModified();
  DECLARE_MESSAGE_MAP()
};
