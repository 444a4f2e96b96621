/*
 * Fills a list from the ellipsoid table and selects the entry that matches the incoming ellipsoid,
 * or else the last, user-defined entry; only that entry's axis and inverse-flattening boxes can be
 * edited. OnSelChange copies a named entry's values into m_Parameter and the boxes. OnOK checks
 * the boxes and writes the name, axis and inverse flattening back. The boxes are tied to m_strAxis
 * and m_strReciprocal, so each change passes through UpdateData.
 */
#include "coordsys/CoordinateSystemDatumDlg.h"

#include "common/AngleText.h"
#include "coordsys/CoordinateSystemDialogSetup.h"
#include "res/CoordinateSystemEditDialogs.h"

BEGIN_MESSAGE_MAP(CCoordinateSystemDatumDlg, CDialog)
  ON_CBN_SELCHANGE(1107, OnSelChange)
END_MESSAGE_MAP()

namespace {

// Four decimals, so an axis of 6378137 prints as "6378137.0000".
CString AxisText(double axis) {
  CString s;
  s.Format(_T("%.4f"), axis);
  return s;
}

CString ReciprocalText(double rf) {
  CString s;
  s.Format(_T("%.10f"), rf);
  return s;
}

}  // namespace

CCoordinateSystemDatumDlg::CCoordinateSystemDatumDlg(CWnd* parent) : CDialog(IDD_COORDINATE_SYSTEM_DATUM, parent) {
  RegisterCoordinateSystemEditDialogs();
}

void CCoordinateSystemDatumDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1107, m_listEllipsoid);
  DDX_Control(dx, 1108, m_editAxis);
  DDX_Control(dx, 1109, m_editReciprocal);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1108, m_strAxis);
  DDX_Text(dx, 1109, m_strReciprocal);
}

void CCoordinateSystemDatumDlg::EnableEdits(BOOL enable) {
  m_editAxis.EnableWindow(enable);
  m_editReciprocal.EnableWindow(enable);
}

BOOL CCoordinateSystemDatumDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  BuildEllipsoidTable(m_Table);
  // List rows follow table rows, so a list index also indexes m_Table.
  for (INT_PTR i = 0; i < m_Table.GetSize(); ++i) m_listEllipsoid.AddString(m_Table[i].Name);
  m_Parameter.Name = ShownEllipsoidName(m_Parameter.Name);
  const int row = FindEllipsoid(m_Table, m_Parameter);
  // An ellipsoid that is not in the table falls to the last, user-defined row, and only in that
  // case are its edits enabled.
  m_listEllipsoid.SetCurSel(row >= 0 ? row : kEllipsoidCount - 1);
  EnableEdits(row < 0);
  m_strAxis = TrimTrailingZeros(AxisText(m_Parameter.Axis));
  m_strReciprocal = TrimTrailingZeros(ReciprocalText(m_Parameter.ReciprocalofFlatRate));
  UpdateData(FALSE);
  if (m_bReadOnly) {
    m_listEllipsoid.EnableWindow(FALSE);
    EnableEdits(FALSE);
  }
  return TRUE;
}

void CCoordinateSystemDatumDlg::OnSelChange() {
  const int row = m_listEllipsoid.GetCurSel();
  // Ignores an empty selection and any row past the end of the table.
  if (row < 0 || row >= m_Table.GetSize()) return;
  m_Parameter = m_Table[row];
  if (row == kEllipsoidCount - 1) {
    // The user-defined entry keeps the numbers shown, to be edited.
    EnableEdits(TRUE);
    return;
  }
  EnableEdits(FALSE);
  m_strAxis = AxisText(m_Parameter.Axis);
  m_strReciprocal = ReciprocalText(m_Parameter.ReciprocalofFlatRate);
  UpdateData(FALSE);
}

void CCoordinateSystemDatumDlg::OnOK() {
  UpdateData(TRUE);
  const int row = m_listEllipsoid.GetCurSel();
  // With no row selected, the dialog closes as accepted and leaves m_Parameter untouched.
  if (row < 0) {
    EndDialog(IDOK);
    return;
  }
  // What is stored is what the boxes say.
  const double axis = _tstof(m_strAxis);
  const double rf = _tstof(m_strReciprocal);
  // Any value below 0.01, including an empty box read as 0, shows a warning and keeps the dialog
  // open. For example, axis 6378137 with rf 298.257223563 passes.
  if (axis < 0.01 || rf < 0.01) {
    MessageBox(_T("椭球参数错误，请重新设置!"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The name is taken from the list text, so the user-defined row stores that row's own name.
  m_listEllipsoid.GetLBText(row, m_Parameter.Name);
  m_Parameter.Axis = axis;
  m_Parameter.ReciprocalofFlatRate = rf;
  EndDialog(IDOK);
}
