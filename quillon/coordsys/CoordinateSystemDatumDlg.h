// The ellipsoid page: one of the named ellipsoids, whose values are fixed, or
// "自定义" with the semi-major axis and inverse flattening typed.
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "coordsys/EllipsoidTable.h"
#include "platform/ui.h"

class CCoordinateSystemDatumDlg : public CDialog {
 public:
  explicit CCoordinateSystemDatumDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSelChange();

  CComboBox m_listEllipsoid;
  CString m_strAxis;
  CString m_strReciprocal;
  BOOL m_bReadOnly = FALSE;
  EllipsoidTable m_Table;
  // Set before showing; after IDOK the chosen ellipsoid.
  CoordinateSystem_EllipsoidParameter m_Parameter;
  CEditInput_Number m_editAxis;
  CEditInput_Number m_editReciprocal;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void EnableEdits(BOOL enable);
  DECLARE_MESSAGE_MAP()
};
