/*
 * Edits a CurveReference: radio 0 takes an azimuth typed in box 1126, and radio 1 takes a point
 * picked with button 1019. EnableByMode enables only the control for the chosen mode. OnMode
 * handles both radios and OnSetPoint writes the picked point straight into m_Reference. OnOK
 * checks the chosen input, then stores the mode and the parsed azimuth.
 */
#include "design/InputCurveNewReferenceDlg.h"

#include "design/DesignDialogHelpers.h"
#include "res/CurveDialogs.h"

BEGIN_MESSAGE_MAP(CInputCurveNewReferenceDlg, CDialog)
  ON_BN_CLICKED(1027, OnMode)
  ON_BN_CLICKED(1134, OnMode)
  ON_BN_CLICKED(1019, OnSetPoint)
END_MESSAGE_MAP()

CInputCurveNewReferenceDlg::CInputCurveNewReferenceDlg(CWnd* parent)
    : CDialog(IDD_INPUT_CURVE_NEW_REFERENCE, parent) {
  RegisterCurveDialogs();
}

void CInputCurveNewReferenceDlg::SetReference(CurveReference reference) {
  m_Reference = reference;
  // A preset reference counts as having its point, so switching to point mode does not force a new
  // pick.
  m_bPointSet = TRUE;
}

void CInputCurveNewReferenceDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1126, m_editAzimuth);
  DDX_Control(dx, 1019, m_btnPoint);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Radio(dx, 1027, m_nMode);
  DDX_Text(dx, 1126, m_strAzimuth);
}

BOOL CInputCurveNewReferenceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  design::ShowPointButton(m_btnPoint, m_Reference.ReferencePoint, m_bPointSet, u"设置参考坐标");
  m_strAzimuth = design::AngleText(m_Reference.ReferenceAzimuth);
  m_nMode = m_Reference.ReferenceMode;
  UpdateData(FALSE);
  // Runs after the fields are filled so the enabled control matches the stored mode.
  EnableByMode();
  return TRUE;
}

void CInputCurveNewReferenceDlg::EnableByMode() {
  GetDlgItem(1126)->EnableWindow(m_nMode == 0);
  GetDlgItem(1019)->EnableWindow(m_nMode == 1);
}

void CInputCurveNewReferenceDlg::OnMode() {
  UpdateData(TRUE);
  EnableByMode();
}

void CInputCurveNewReferenceDlg::OnSetPoint() {
  UpdateData(TRUE);
  if (!design::PickPlanePoint(this, m_Reference.ReferencePoint, m_bPointSet)) return;
  m_bPointSet = TRUE;
  design::ShowPointButton(m_btnPoint, m_Reference.ReferencePoint, TRUE, u"设置参考坐标");
  UpdateData(FALSE);
}

void CInputCurveNewReferenceDlg::OnOK() {
  UpdateData(TRUE);
  // The check trims a copy, so m_strAzimuth keeps its text.
  if (m_nMode == 0 && CString(m_strAzimuth).TrimLeft().IsEmpty()) {
    design::Warn(this, u"请先输入方位角！");
    return;
  }
  if (m_nMode == 1 && !m_bPointSet) {
    design::Warn(this, u"请先设置参考坐标！");
    return;
  }
  m_Reference.ReferenceMode = m_nMode;
  // The azimuth is parsed in both modes, so in point mode any text left in the box is stored too.
  m_Reference.ReferenceAzimuth = design::AngleFromText(m_strAzimuth);
  EndDialog(IDOK);
}
