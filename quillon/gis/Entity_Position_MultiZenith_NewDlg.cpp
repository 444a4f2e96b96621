/*
 * Edits one shot in three text boxes. The caller presets the numeric distance, azimuth and height
 * difference, and OnInitDialog formats them into the boxes. OnOK parses the boxes back into the
 * same members, which the caller reads after IDOK.
 */
#include "gis/Entity_Position_MultiZenith_NewDlg.h"

#include "common/AngleText.h"
#include "res/EntityPositionDialogs.h"
#include "shell/FrameServices.h"

CEntity_Position_MultiZenith_NewDlg::CEntity_Position_MultiZenith_NewDlg(CWnd* parent)
    : CDialog(IDD_ENTITY_POSITION_MULTIZENITH_NEW, parent) {
  RegisterEntityPositionDialogs();
}

void CEntity_Position_MultiZenith_NewDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, 1312, m_strDistance);
  DDX_Text(dx, 1126, m_strAzimuth);
  DDX_Text(dx, 1036, m_strHeight);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1312, m_editDistance);
  DDX_Control(dx, 1126, m_editAzimuth);
  DDX_Control(dx, 1036, m_editHeight);
}

BOOL CEntity_Position_MultiZenith_NewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_strDistance.Format(u"%.4f", m_dDistance);
  // The azimuth is shown in packed d.mmss form with six decimals and parsed back in the same form
  // in OnOK. The member itself stays in decimal degrees.
  m_strAzimuth = AngleToString(m_dAzimuth, ANGLE_FORMAT_PACKED_DMS, 6);
  m_strHeight.Format(u"%.4f", m_dHeight);
  UpdateData(FALSE);
  return TRUE;
}

// No range applies; text that is not a number counts as 0.
void CEntity_Position_MultiZenith_NewDlg::OnOK() {
  UpdateData(TRUE);
  m_dDistance = _tstof(m_strDistance);
  m_dAzimuth = StringToAngle(m_strAzimuth, ANGLE_FORMAT_PACKED_DMS);
  m_dHeight = _tstof(m_strHeight);
  CDialog::OnOK();
}
