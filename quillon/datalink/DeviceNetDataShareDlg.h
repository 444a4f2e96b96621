// The data share dialog (30390): writes the file that the file service's
// upload sends: chosen parts of the project's coordinate system as a ".par"
// file (kind 3), chosen points of the open data file as a ".pnt" file
// (kind 5), or only a name for the control-point list (kind 1).
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "datalink/ShareContext.h"
#include "platform/afx.h"
#include "project/PointData.h"



class CDeviceNetDataShareDlg : public CDialog {
 public:
  explicit CDeviceNetDataShareDlg(CWnd* parent = nullptr);
  CDeviceNetDataShareDlg(const ShareContext& context, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnAllParameters();
  void OnSelectAll();
  void OnSelectNone();
  void OnSelectInvert();

  // Writes the ticked parts of m_Parameter as a parameter file; TRUE when saved.
  BOOL WriteParameterFile(const CString& path) const;
  // The parameter file's text (declaration, CR LF, then HEAD).
  CString ParameterDocument() const;
  // One line of the point file, before its conversion to the ANSI code page.
  static CString PointLine(const PointData& point);

  ShareContext m_Context;
  int m_nShareKind = 0;
  CString m_strName;
  CString m_strSharePath;
  CoordinateSystem_Parameter m_Parameter;
  BOOL m_bAllParameters = FALSE;
  BOOL m_bProjection = FALSE;
  BOOL m_bFourParameter = FALSE;
  BOOL m_bHeightFitting = FALSE;
  BOOL m_bSevenParameter = FALSE;
  BOOL m_bCorrectParameter = FALSE;
  BOOL m_bVertical = FALSE;
  BOOL m_bSelectAll = FALSE;
  BOOL m_bSelectNone = FALSE;
  BOOL m_bSelectInvert = FALSE;

  CListCtrl m_list;
  CEditInput_Char m_editName;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void UpdateControls();
  void EnableParameterBoxes(BOOL enable);
  // Each row's tick through f(row, ticked); the button's own tick toggles
  // and the other two are cleared.
  void SelectRows(BOOL& own, BOOL (*f)(BOOL));
  BOOL WritePointFile(const CString& path);
  // The points behind the rows, in list order.
  CArray<PointData, const PointData&> m_Points;
  DECLARE_MESSAGE_MAP()
};
