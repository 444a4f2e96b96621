// The library point editor: one point's name, code and coordinates before it
// is stored, and for a new point its coordinate and point type. The editor
// neither stores the point nor computes its other coordinate side.
#pragma once

#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/PointData.h"

class CInputCoordinateLibNewDlg : public CDialog {
 public:
  explicit CInputCoordinateLibNewDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCoordinateTypeChanged();
  void OnAngleX();
  void OnAngleY();

  // Set before showing; after IDOK the point as confirmed.
  PointData m_Point;
  // The point exists or was prepared by the opener: its types are fixed.
  BOOL m_bFixedType = FALSE;
  // A new point's coordinate types on offer.
  BOOL m_bAllowPlane = FALSE;
  BOOL m_bAllowGeodetic = TRUE;

  CString m_strName, m_strX, m_strY, m_strH, m_strCode;
  int m_nCoordinateType = 0;  // index in 1057
  int m_nPointType = 0;       // index in 1058
  CArray<int, int> m_CoordinateTypeValues;
  CArray<int, int> m_PointTypeValues;

  CEditInput_Char m_editName;
  CEditInput_Char m_editCode;
  CEditInput_Number m_editX, m_editY, m_editH;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ShowLabels(int coordinateType);
  int SelectedValue(const CArray<int, int>& values, int index, int fallback) const;
  DECLARE_MESSAGE_MAP()
};
