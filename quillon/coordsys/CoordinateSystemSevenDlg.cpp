/*
 * Edits a seven-parameter datum shift held in m_Parameter. The translations show as they are, the
 * rotations show in arc seconds though stored in radians, and the scale shows in parts per
 * million. coordsys_page::Show and Read move the Use and Mode settings and the seven texts between
 * the record and the controls.
 */
#include "coordsys/CoordinateSystemSevenDlg.h"

#include <numbers>

#include "coordsys/CoordinateSystemDialogSetup.h"
#include "res/CoordinateSystemDialogs.h"

namespace {

// Parts per million per unit of scale.
constexpr double kPpm = 1000000.0;

}  // namespace

CCoordinateSystemSevenDlg::CCoordinateSystemSevenDlg(CWnd* parent) : CDialog(IDD_COORDINATE_SYSTEM_SEVEN, parent) {
  RegisterCoordinateSystemDialogs();
}

void CCoordinateSystemSevenDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (int i = 0; i < 7; ++i) DDX_Control(dx, kEditIds[i], m_edit[i]);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CCoordinateSystemSevenDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  const CoordinateSystem_SevenParameter& p = m_Parameter;
  const CString texts[7] = {PageNumberText(u"%.10f", p.DX),
                            PageNumberText(u"%.10f", p.DY),
                            PageNumberText(u"%.10f", p.DZ),
                            PageNumberText(u"%.15f", p.RX * 180.0 * 3600.0 / std::numbers::pi),
                            PageNumberText(u"%.15f", p.RY * 180.0 * 3600.0 / std::numbers::pi),
                            PageNumberText(u"%.15f", p.RZ * 180.0 * 3600.0 / std::numbers::pi),
                            PageNumberText(u"%.15f", p.K * kPpm)};
  coordsys_page::Show(*this, p.Use, p.Mode, kEditIds, texts, 7, m_bReadOnly);
  return TRUE;
}

void CCoordinateSystemSevenDlg::OnOK() {
  CString texts[7];
  CoordinateSystem_SevenParameter& p = m_Parameter;
  coordsys_page::Read(*this, p.Use, p.Mode, kEditIds, texts, 7);
  p.DX = _tstof(texts[0]);
  p.DY = _tstof(texts[1]);
  p.DZ = _tstof(texts[2]);
  // The inverse of the display: 1 arc second becomes pi / 648000, about 4.848e-6 rad.
  p.RX = _tstof(texts[3]) * std::numbers::pi / (180.0 * 3600.0);
  p.RY = _tstof(texts[4]) * std::numbers::pi / (180.0 * 3600.0);
  p.RZ = _tstof(texts[5]) * std::numbers::pi / (180.0 * 3600.0);
  // Divides by a million, the inverse of kPpm: a shown 2.5 is stored as 0.0000025.
  p.K = _tstof(texts[6]) * 0.000001;
  EndDialog(IDOK);
}
