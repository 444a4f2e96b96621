/*
 * Circular-curve entry: shared fields come from ReadCommon, then the curve is marked type 2 with
 * input mode 0 and computed.
 */
#include "design/InputCurveNewCircleDlg.h"

#include "res/CurveDialogs.h"

CInputCurveNewCircleDlg::CInputCurveNewCircleDlg(CWnd* parent)
    : CInputCurveTurnDlg(IDD_INPUT_CURVE_NEW_CIRCLE, parent) {}

void CInputCurveNewCircleDlg::OnOK() {
  if (!ReadCommon()) return;
  m_Curve.Type = 2;
  m_Curve.InputMode = 0;
  Compute(u"圆曲计算错误，请检查!");
}
