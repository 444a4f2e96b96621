/*
 * Three small dialogs each enter one element. Their values live in members that the caller sets
 * before DoModal and reads after OK. The line dialog keeps its text and length as typed. The curve
 * and spiral dialogs check the length on OK; when it is refused they stay open with focus on the
 * length edit.
 */
#include "design/InputRoadLibraryNewElementAddDlg.h"

#include "design/DesignDialogHelpers.h"
#include "res/RoadDialogs.h"

namespace {

// A curve or spiral needs a length to carry its turn.
BOOL LengthAccepted(CDialog* dlg, double length) {
  // Any length under 0.0001, including zero and negatives, is refused: 0.00005 is refused and
  // 0.0001 is accepted.
  if (length >= 0.0001) return TRUE;
  design::Warn(dlg, u"长度不能小于0，请重新输入！");
  // The curve and spiral dialogs both bind their length to control 1125, so the focus lands on it
  // in either one.
  dlg->GetDlgItem(1125)->SetFocus();
  return FALSE;
}

}  // namespace

CInputRoadLibraryNewElementAddLineDlg::CInputRoadLibraryNewElementAddLineDlg(CWnd* parent)
    : CDialog(IDD_INPUT_ROAD_LIBRARY_NEW_ELEMENT_ADD_LINE, parent) {
  RegisterRoadDialogs();
}

void CInputRoadLibraryNewElementAddLineDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1126, m_editAzimuth);
  DDX_Control(dx, 1125, m_editLength);
  DDX_Text(dx, 1126, m_strAzimuth);
  // The line dialog has no OnOK of its own, so any length passes, including 0.
  DDX_Text(dx, 1125, m_dLength);
}

BOOL CInputRoadLibraryNewElementAddLineDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  return TRUE;
}

CInputRoadLibraryNewElementAddCurveDlg::CInputRoadLibraryNewElementAddCurveDlg(CWnd* parent)
    : CDialog(IDD_INPUT_ROAD_LIBRARY_NEW_ELEMENT_ADD_CURVE, parent) {
  RegisterRoadDialogs();
}

void CInputRoadLibraryNewElementAddCurveDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1010, m_editRadius);
  DDX_Control(dx, 1125, m_editLength);
  DDX_Text(dx, 1010, m_dRadius);
  DDX_Text(dx, 1125, m_dLength);
}

BOOL CInputRoadLibraryNewElementAddCurveDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  return TRUE;
}

void CInputRoadLibraryNewElementAddCurveDlg::OnOK() {
  // A failed exchange or a refused length keeps the dialog open.
  if (!UpdateData(TRUE) || !LengthAccepted(this, m_dLength)) return;
  EndDialog(IDOK);
}

CInputRoadLibraryNewElementAddSpiralDlg::CInputRoadLibraryNewElementAddSpiralDlg(CWnd* parent)
    : CDialog(IDD_INPUT_ROAD_LIBRARY_NEW_ELEMENT_ADD_SPIRAL, parent) {
  RegisterRoadDialogs();
}

void CInputRoadLibraryNewElementAddSpiralDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1125, m_editLength);
  DDX_Text(dx, 1125, m_dLength);
}

BOOL CInputRoadLibraryNewElementAddSpiralDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  return TRUE;
}

void CInputRoadLibraryNewElementAddSpiralDlg::OnOK() {
  if (!UpdateData(TRUE) || !LengthAccepted(this, m_dLength)) return;
  EndDialog(IDOK);
}
