/*
 * Edits the vertical-adjustment record held in m_Parameter. OnInitDialog formats its five numbers
 * into texts and hands them, with the use flag, to the shared page helper. OnOK reads the texts
 * back and parses them into the record before closing. The caller fills m_Parameter and
 * m_bReadOnly before DoModal and reads m_Parameter after IDOK. Index i of the texts always pairs
 * with kEditIds[i], so the field order here and in the header must stay in step.
 */
#include "coordsys/CoordinateSystemVerticalDlg.h"

#include "coordsys/CoordinateSystemDialogSetup.h"
#include "res/CoordinateSystemDialogs.h"

CCoordinateSystemVerticalDlg::CCoordinateSystemVerticalDlg(CWnd* parent)
    : CDialog(IDD_COORDINATE_SYSTEM_VERTICAL, parent) {
  RegisterCoordinateSystemDialogs();
}

void CCoordinateSystemVerticalDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (int i = 0; i < 5; ++i) DDX_Control(dx, kEditIds[i], m_edit[i]);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CCoordinateSystemVerticalDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  const CoordinateSystem_VerticalBalancingParameter& p = m_Parameter;
  // The constant and origin get 6 decimals and the two slopes 10, so small slope values survive
  // the round trip through the edits.
  const CString texts[5] = {PageNumberText(u"%.6f", p.DH), PageNumberText(u"%.10f", p.NorthSlope),
                            PageNumberText(u"%.10f", p.EastSlope), PageNumberText(u"%.6f", p.Orgx),
                            PageNumberText(u"%.6f", p.Orgy)};
  // The one model there is, whatever the record holds.
  coordsys_page::Show(*this, p.Use, 0, kEditIds, texts, 5, m_bReadOnly);
  return TRUE;
}

void CCoordinateSystemVerticalDlg::OnOK() {
  CString texts[5];
  CoordinateSystem_VerticalBalancingParameter& p = m_Parameter;
  // Read fills the use flag, the mode and the five texts in kEditIds order; _tstof turns an empty
  // or non-numeric text into 0.
  coordsys_page::Read(*this, p.Use, p.Mode, kEditIds, texts, 5);
  p.DH = _tstof(texts[0]);
  p.NorthSlope = _tstof(texts[1]);
  p.EastSlope = _tstof(texts[2]);
  p.Orgx = _tstof(texts[3]);
  p.Orgy = _tstof(texts[4]);
  EndDialog(IDOK);
}
