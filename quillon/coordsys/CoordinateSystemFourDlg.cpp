/*
 * Shows a CoordinateSystem_FourParameter's shifts, rotation, scale and origin as trimmed texts,
 * and parses them back on OK. The rotation is converted from radians to degrees and packed as
 * d.mmss for display, then comes back through ConvertAngleDMS. The other five fields are plain
 * decimals.
 */
#include "coordsys/CoordinateSystemFourDlg.h"

#include "common/AngleText.h"
#include "coordsys/CoordinateSystemDialogSetup.h"
#include "coordsys/ParameterPage.h"
#include "res/CoordinateSystemEditDialogs.h"

CCoordinateSystemFourDlg::CCoordinateSystemFourDlg(CWnd* parent) : CDialog(IDD_COORDINATE_SYSTEM_FOUR, parent) {
  RegisterCoordinateSystemEditDialogs();
}

void CCoordinateSystemFourDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // m_edit follows kEditIds: Cx, Cy, Ca, Ck, Orgx, Orgy.
  for (int i = 0; i < 6; ++i) DDX_Control(dx, kEditIds[i], m_edit[i]);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CCoordinateSystemFourDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  const CoordinateSystem_FourParameter& p = m_Parameter;
  // The rotation as packed degrees with eleven decimals of seconds.
  const CString texts[6] = {PageNumberText(u"%.6f", p.Cx),
                            PageNumberText(u"%.6f", p.Cy),
                            TrimTrailingZeros(AngleToString(p.Ca * 57.29577951308232, ANGLE_FORMAT_PACKED_DMS, 11)),
                            PageNumberText(u"%.15f", p.Ck),
                            PageNumberText(u"%.6f", p.Orgx),
                            PageNumberText(u"%.6f", p.Orgy)};
  parameter_page::Show(*this, p.Use, kEditIds, texts, 6, m_bReadOnly);
  return TRUE;
}

void CCoordinateSystemFourDlg::OnOK() {
  CString texts[6];
  CoordinateSystem_FourParameter& p = m_Parameter;
  parameter_page::Read(*this, p.Use, kEditIds, texts, 6);
  // _tstof stores 0.0 for an empty or non-numeric box.
  p.Cx = _tstof(texts[0]);
  p.Cy = _tstof(texts[1]);
  // ConvertAngleDMS turns the packed d.mmss value back into the stored angle, so 1.3000 typed in
  // means one degree thirty minutes.
  p.Ca = ConvertAngleDMS(_tstof(texts[2]), TRUE);
  p.Ck = _tstof(texts[3]);
  p.Orgx = _tstof(texts[4]);
  p.Orgy = _tstof(texts[5]);
  EndDialog(IDOK);
}
