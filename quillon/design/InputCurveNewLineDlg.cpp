/*
 * Enters a straight line from a name, a mileage, a start point and an end point. The caller can
 * preset the line with SetCurve before the dialog opens. Each point button calls PickPlanePoint
 * and leaves the point unchanged if the pick fails. OnOK validates, sets type 1, and runs
 * CCurveDesign. It replaces m_Curve with the computed data, which GetCurve returns after IDOK.
 */
#include "design/InputCurveNewLineDlg.h"

#include "common/NameCheck.h"
#include "design/CurveDesign.h"
#include "design/DesignDialogHelpers.h"
#include "platform/Numbers.h"
#include "res/CurveDialogs.h"

BEGIN_MESSAGE_MAP(CInputCurveNewLineDlg, CDialog)
  ON_BN_CLICKED(1028, OnSetStart)
  ON_BN_CLICKED(1029, OnSetEnd)
END_MESSAGE_MAP()

CInputCurveNewLineDlg::CInputCurveNewLineDlg(CWnd* parent) : CDialog(IDD_INPUT_CURVE_NEW_LINE, parent) {
  RegisterCurveDialogs();
  // With no SetCurve call, the dialog shows the reset defaults and both points count as unset.
  m_Curve.Reset();
}

void CInputCurveNewLineDlg::SetCurve(CurveData curve) {
  m_Curve = curve;
  // An edited curve already has both points, so OK works without picking them again.
  m_bStartSet = m_bEndSet = TRUE;
}

void CInputCurveNewLineDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1006, m_editName);
  DDX_Control(dx, 1136, m_editMileage);
  DDX_Control(dx, 1028, m_btnStart);
  DDX_Control(dx, 1029, m_btnEnd);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1006, m_strName);
  DDX_Text(dx, 1136, m_strMileage);
  DDX_Radio(dx, 1026, m_nMileageAt);
}

BOOL CInputCurveNewLineDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  design::ShowPointButton(m_btnStart, m_Curve.StartPoint, m_bStartSet, u"设置起点");
  design::ShowPointButton(m_btnEnd, m_Curve.SecondPoint, m_bEndSet, u"设置终点");
  m_strName = m_Curve.Name;
  m_strMileage = design::Number4(m_Curve.Mileage);
  m_nMileageAt = m_Curve.MileageAt;
  UpdateData(FALSE);
  return TRUE;
}

void CInputCurveNewLineDlg::OnSetStart() {
  UpdateData(TRUE);
  // The current point and its set flag are passed in so the picker can start from them.
  if (!design::PickPlanePoint(this, m_Curve.StartPoint, m_bStartSet)) return;
  m_bStartSet = TRUE;
  design::ShowPointButton(m_btnStart, m_Curve.StartPoint, TRUE, u"设置起点");
  UpdateData(FALSE);
}

void CInputCurveNewLineDlg::OnSetEnd() {
  UpdateData(TRUE);
  if (!design::PickPlanePoint(this, m_Curve.SecondPoint, m_bEndSet)) return;
  m_bEndSet = TRUE;
  design::ShowPointButton(m_btnEnd, m_Curve.SecondPoint, TRUE, u"设置终点");
  UpdateData(FALSE);
}

void CInputCurveNewLineDlg::OnOK() {
  UpdateData(TRUE);
  // Only leading blanks are trimmed, so a name of spaces alone counts as empty.
  m_strName.TrimLeft();
  if (m_strName.IsEmpty()) {
    design::Warn(this, u"名称不能为空，请重新设置！");
    return;
  }
  if (!CheckNameOrWarn(this, m_strName)) return;
  if (!m_bStartSet) {
    design::Warn(this, u"没有设置起点，请先设置！");
    return;
  }
  if (!m_bEndSet) {
    design::Warn(this, u"没有设置终点，请先设置！");
    return;
  }
  m_Curve.Type = 1;
  m_Curve.Name = m_strName;
  // Mileage text that is not a number becomes 0.
  m_Curve.Mileage = _tstof(m_strMileage);
  m_Curve.MileageAt = m_nMileageAt;
  CCurveDesign design;
  if (!design.SetCurveData(m_Curve)) {
    design::Warn(this, u"直线计算错误，请检查!");
    return;
  }
  // The stored curve becomes the design's output, not just the fields entered.
  m_Curve = design.GetCurveData();
  EndDialog(IDOK);
}
