/*
 * Lets the user pick one point, then turns that point's direction from the caller's base point
 * into a crossing angle against the caller's line azimuth. The caller must fill m_dLineAzimuth and
 * m_BasePoint before showing the dialog, because OnPoint reads both. The angle goes into an
 * editable field, and OK returns IDOK only when that field parses.
 */
#include "stakeout/tools/ToolCalculateOffsetAngleDlg.h"

#include "res/ToolDialogs.h"
#include "shell/FrameServices.h"
#include "stakeout/tools/ToolDialogHelpers.h"

BEGIN_MESSAGE_MAP(CToolCalculateOffsetAngleDlg, CDialog)
ON_BN_CLICKED(1117, OnPoint)
END_MESSAGE_MAP()

CToolCalculateOffsetAngleDlg::CToolCalculateOffsetAngleDlg(CWnd* parent) : CDialog(IDD_TOOL_OFFSET_ANGLE, parent) {
  RegisterToolDialogs();
}

double CToolCalculateOffsetAngleDlg::CrossingAngle(double lineAzimuth, double pointAzimuth) {
  double d = pointAzimuth - lineAzimuth;
  if (d < 1e-9) d += 360.0;
  if (d > 180.0) d -= 180.0;
  return d;
}

void CToolCalculateOffsetAngleDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1110, m_Picture);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1117, m_btnPoint);
  DDX_Control(dx, 1422, m_editOffsetAngle);
  DDX_Text(dx, 1422, m_dOffsetAngle);
}

BOOL CToolCalculateOffsetAngleDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (g_ScreenMetrics[2] == 2 && m_Bitmap.LoadBitmap(322))
    m_Picture.SetBitmap(static_cast<HBITMAP>(m_Bitmap.GetSafeHandle()));
  tools::SetUpToolFrame(*this, m_btnOK, m_btnCancel);
  tools::ShowUnsetColorPoint(m_btnPoint);
  UpdateData(FALSE);
  return TRUE;
}

void CToolCalculateOffsetAngleDlg::OnPoint() {
  // A cancelled pick leaves the previous angle in place.
  if (tools::PickColorPoint(*this, m_Point, m_bPointSet, m_btnPoint)) {
    // Decimal degrees: what the power-line record that asks for it keeps.
    m_dOffsetAngle = CrossingAngle(m_dLineAzimuth, tools::Azimuth(m_Point.Coord.x - m_BasePoint.x,
                                                                  m_Point.Coord.y - m_BasePoint.y));
  }
  UpdateData(FALSE);
}

void CToolCalculateOffsetAngleDlg::OnOK() {
  // UpdateData(TRUE) fails on text that is not a number, which keeps the dialog open. EndDialog
  // stands in for CDialog::OnOK.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}
