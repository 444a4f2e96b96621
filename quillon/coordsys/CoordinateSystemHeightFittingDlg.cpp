/*
 * Shows the six coefficients and the origin of a CoordinateSystem_HeightFittingParameter as
 * trimmed texts, and parses all eight back on OK together with the in-use flag. The coefficients
 * are printed with sixteen decimals and the origin with six. The caller sets m_Parameter and
 * m_bReadOnly before DoModal and reads m_Parameter after IDOK.
 */
#include "coordsys/CoordinateSystemHeightFittingDlg.h"

#include "coordsys/CoordinateSystemDialogSetup.h"
#include "coordsys/ParameterPage.h"
#include "res/CoordinateSystemEditDialogs.h"

CCoordinateSystemHeightFittingDlg::CCoordinateSystemHeightFittingDlg(CWnd* parent)
    : CDialog(IDD_COORDINATE_SYSTEM_HEIGHT_FITTING, parent) {
  RegisterCoordinateSystemEditDialogs();
}

void CCoordinateSystemHeightFittingDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // m_edit follows kEditIds: a0 to a5, then x0 and y0.
  for (int i = 0; i < 8; ++i) DDX_Control(dx, kEditIds[i], m_edit[i]);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CCoordinateSystemHeightFittingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  const CoordinateSystem_HeightFittingParameter& p = m_Parameter;
  // Sixteen decimals: a coefficient confirmed unchanged keeps its value.
  const CString texts[8] = {PageNumberText(u"%.16f", p.a0), PageNumberText(u"%.16f", p.a1),
                            PageNumberText(u"%.16f", p.a2), PageNumberText(u"%.16f", p.a3),
                            PageNumberText(u"%.16f", p.a4), PageNumberText(u"%.16f", p.a5),
                            PageNumberText(u"%.6f", p.x0),  PageNumberText(u"%.6f", p.y0)};
  parameter_page::Show(*this, p.Use, kEditIds, texts, 8, m_bReadOnly);
  return TRUE;
}

void CCoordinateSystemHeightFittingDlg::OnOK() {
  CString texts[8];
  CoordinateSystem_HeightFittingParameter& p = m_Parameter;
  parameter_page::Read(*this, p.Use, kEditIds, texts, 8);
  // The pointers are in kEditIds order, so texts[i] lands in the field its edit shows; reordering
  // one list without the other would swap values.
  double* const fields[8] = {&p.a0, &p.a1, &p.a2, &p.a3, &p.a4, &p.a5, &p.x0, &p.y0};
  // Each box is parsed by _tstof, so an empty box stores 0.0.
  for (int i = 0; i < 8; ++i) *fields[i] = _tstof(texts[i]);
  EndDialog(IDOK);
}
