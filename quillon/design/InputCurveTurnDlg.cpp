/*
 * Shared base for the circle and transition dialogs: both use the same fields and differ only in
 * template and OnOK. A subclass OnOK calls ReadCommon to check and copy the shared fields, sets
 * its own type fields, then calls Compute. Compute either ends with IDOK and the design's output
 * in m_Curve, or warns and keeps the dialog open. The JD point is picked in place, and the
 * reference is edited in a nested CInputCurveNewReferenceDlg.
 */
#include "design/InputCurveTurnDlg.h"

#include "common/NameCheck.h"
#include "design/CurveDesign.h"
#include "design/DesignDialogHelpers.h"
#include "design/InputCurveNewReferenceDlg.h"
#include "platform/Numbers.h"
#include "res/CurveDialogs.h"

BEGIN_MESSAGE_MAP(CInputCurveTurnDlg, CDialog)
  ON_BN_CLICKED(1033, OnSetJD)
  ON_BN_CLICKED(1032, OnSetReference)
END_MESSAGE_MAP()

CInputCurveTurnDlg::CInputCurveTurnDlg(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_nTemplate(templateId) {
  RegisterCurveDialogs();
  // Without SetCurve the dialog shows reset values, and both the JD and the reference count as
  // unset.
  m_Curve.Reset();
}

void CInputCurveTurnDlg::SetCurve(CurveData curve) {
  m_Curve = curve;
  // Call before DoModal to edit; it marks both the JD and the reference as set.
  m_bJDSet = m_bReferenceSet = TRUE;
}

void CInputCurveTurnDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1006, m_editName);
  DDX_Control(dx, 1010, m_editRadius);
  // The spiral box is bound only when HasSpiral() is true for this template.
  if (HasSpiral()) DDX_Control(dx, 1021, m_editSpiral);
  DDX_Control(dx, 1136, m_editMileage);
  DDX_Control(dx, 1007, m_editTurnAngle);
  DDX_Control(dx, 1033, m_btnJD);
  DDX_Control(dx, 1032, m_btnReference);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1006, m_strName);
  DDX_Text(dx, 1010, m_strRadius);
  if (HasSpiral()) DDX_Text(dx, 1021, m_strSpiral);
  DDX_Text(dx, 1136, m_strMileage);
  DDX_Text(dx, 1007, m_strTurnAngle);
  DDX_Radio(dx, 1026, m_nMileageAt);
  DDX_Radio(dx, 1025, m_nTurnDirection);
}

// Three cases: unset; point mode with the point shown; azimuth mode, where the point styling is
// applied and then the caption is replaced with the angle text.
void CInputCurveTurnDlg::ShowReference() {
  if (!m_bReferenceSet) {
    design::ShowPointButton(m_btnReference, m_Curve.ReferencePoint, FALSE, u"设置参考");
  } else if (m_Curve.ReferenceMode == 1) {
    design::ShowPointButton(m_btnReference, m_Curve.ReferencePoint, TRUE, u"设置参考");
  } else {
    design::ShowPointButton(m_btnReference, m_Curve.ReferencePoint, TRUE, u"设置参考");
    m_btnReference.SetWindowText(design::AngleText(m_Curve.ReferenceAzimuth));
  }
}

BOOL CInputCurveTurnDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  design::ShowPointButton(m_btnJD, m_Curve.SecondPoint, m_bJDSet, u"设置交点");
  ShowReference();
  m_strName = m_Curve.Name;
  m_strRadius = design::Number4(m_Curve.Radius);
  m_strSpiral = design::Number4(m_Curve.SpiralLength);
  m_strMileage = design::Number4(m_Curve.Mileage);
  m_strTurnAngle = design::AngleText(m_Curve.TurnAngle);
  m_nMileageAt = m_Curve.MileageAt;
  m_nTurnDirection = m_Curve.TurnDirection;
  UpdateData(FALSE);
  return TRUE;
}

void CInputCurveTurnDlg::OnSetJD() {
  UpdateData(TRUE);
  if (!design::PickPlanePoint(this, m_Curve.SecondPoint, m_bJDSet)) return;
  m_bJDSet = TRUE;
  design::ShowPointButton(m_btnJD, m_Curve.SecondPoint, TRUE, u"设置交点");
  UpdateData(FALSE);
}

void CInputCurveTurnDlg::OnSetReference() {
  CInputCurveNewReferenceDlg dlg(this);
  // The nested dialog is seeded only when a reference exists; otherwise it opens with its own
  // defaults.
  if (m_bReferenceSet) {
    CurveReference r;
    r.ReferenceMode = m_Curve.ReferenceMode;
    r.ReferenceAzimuth = m_Curve.ReferenceAzimuth;
    r.ReferencePoint = m_Curve.ReferencePoint;
    dlg.SetReference(r);
  }
  // Cancelling leaves the current reference unchanged.
  if (dlg.DoModal() != IDOK) return;
  const CurveReference r = dlg.GetReference();
  m_bReferenceSet = TRUE;
  m_Curve.ReferenceMode = r.ReferenceMode;
  m_Curve.ReferenceAzimuth = r.ReferenceAzimuth;
  m_Curve.ReferencePoint = r.ReferencePoint;
  ShowReference();
}

// Checks run in order: the name, with leading blanks trimmed, must be non-empty and pass
// CheckNameOrWarn; then the JD must be set, then the reference. The shared fields are copied only
// after every check passes. The spiral length is not read here.
BOOL CInputCurveTurnDlg::ReadCommon() {
  UpdateData(TRUE);
  m_strName.TrimLeft();
  if (m_strName.IsEmpty()) {
    design::Warn(this, u"名称不能为空，请重新设置！");
    return FALSE;
  }
  if (!CheckNameOrWarn(this, m_strName)) return FALSE;
  if (!m_bJDSet) {
    design::Warn(this, u"没有设置起点，请先设置！");
    return FALSE;
  }
  if (!m_bReferenceSet) {
    design::Warn(this, u"没有设置参考选项，请先设置！");
    return FALSE;
  }
  m_Curve.Name = m_strName;
  m_Curve.MileageAt = m_nMileageAt;
  // Number text that is not a number becomes 0.
  m_Curve.Mileage = _tstof(m_strMileage);
  m_Curve.Radius = _tstof(m_strRadius);
  m_Curve.TurnAngle = design::AngleFromText(m_strTurnAngle);
  m_Curve.TurnDirection = m_nTurnDirection;
  return TRUE;
}

// The caller passes the warning text for its curve type. On failure m_Curve keeps the entered
// values and the dialog stays open.
void CInputCurveTurnDlg::Compute(const char16_t* failure) {
  CCurveDesign design;
  if (!design.SetCurveData(m_Curve)) {
    design::Warn(this, failure);
    return;
  }
  m_Curve = design.GetCurveData();
  EndDialog(IDOK);
}
