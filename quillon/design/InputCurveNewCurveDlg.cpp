/*
 * Transition-curve entry: like the circle, but type 3, and it also reads the spiral length, which
 * is 0 for text that is not a number.
 */
#include "design/InputCurveNewCurveDlg.h"

#include "platform/Numbers.h"
#include "res/CurveDialogs.h"

CInputCurveNewCurveDlg::CInputCurveNewCurveDlg(CWnd* parent) : CInputCurveTurnDlg(IDD_INPUT_CURVE_NEW_CURVE, parent) {}

void CInputCurveNewCurveDlg::OnOK() {
  if (!ReadCommon()) return;
  m_Curve.Type = 3;
  m_Curve.SpiralLength = _tstof(m_strSpiral);
  Compute(u"缓曲计算错误，请检查!");
}
