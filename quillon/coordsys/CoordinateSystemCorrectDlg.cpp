/*
 * Shows the three shift values of a CoordinateSystem_CorrectParameter as trimmed five-decimal
 * texts and, on OK, parses the edited texts back into the same record. The caller sets m_Parameter
 * and m_bReadOnly before DoModal. parameter_page::Show and parameter_page::Read carry the in-use
 * flag and the edit texts between the record and the controls.
 */
#include "coordsys/CoordinateSystemCorrectDlg.h"

#include "coordsys/CoordinateSystemDialogSetup.h"
#include "coordsys/ParameterPage.h"
#include "res/CoordinateSystemEditDialogs.h"

CCoordinateSystemCorrectDlg::CCoordinateSystemCorrectDlg(CWnd* parent) : CDialog(IDD_COORDINATE_SYSTEM_CORRECT, parent) {
  RegisterCoordinateSystemEditDialogs();
}

void CCoordinateSystemCorrectDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // Binds each edit in kEditIds order, so m_edit[0], m_edit[1] and m_edit[2] are Dx, Dy and Dh.
  for (int i = 0; i < 3; ++i) DDX_Control(dx, kEditIds[i], m_edit[i]);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CCoordinateSystemCorrectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  const CoordinateSystem_CorrectParameter& p = m_Parameter;
  const CString texts[3] = {PageNumberText(u"%.5f", p.Dx), PageNumberText(u"%.5f", p.Dy),
                            PageNumberText(u"%.5f", p.Dh)};
  parameter_page::Show(*this, p.Use, kEditIds, texts, 3, m_bReadOnly);
  return TRUE;
}

void CCoordinateSystemCorrectDlg::OnOK() {
  CString texts[3];
  CoordinateSystem_CorrectParameter& p = m_Parameter;
  parameter_page::Read(*this, p.Use, kEditIds, texts, 3);
  // What the user saw is what is kept: the shown decimals, not the doubles
  // a caller preset.
  p.Dx = _tstof(texts[0]);
  p.Dy = _tstof(texts[1]);
  p.Dh = _tstof(texts[2]);
  EndDialog(IDOK);
}
