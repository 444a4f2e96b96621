/*
 * Computes a new point from a picked start point plus a typed azimuth, plane distance and height
 * difference. The result is then offered through OfferResultPoint, which is passed the start
 * point's name.
 */
#include "stakeout/tools/ToolCalculateDirectionPointDlg.h"

#include <cmath>

#include "common/AngleText.h"
#include "res/ToolDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"

BEGIN_MESSAGE_MAP(CToolCalculateDirectionPointDlg, CDialog)
ON_BN_CLICKED(1114, OnStartPoint)
END_MESSAGE_MAP()

CToolCalculateDirectionPointDlg::CToolCalculateDirectionPointDlg(CWnd* parent)
    : CDialog(IDD_TOOL_DIRECTION_POINT, parent) {
  RegisterToolDialogs();
}

void CToolCalculateDirectionPointDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1114, m_btnStart);
  DDX_Control(dx, 1345, m_editAzimuth);
  DDX_Control(dx, 1312, m_editDistance);
  DDX_Control(dx, 1153, m_editHeightDiff);
  DDX_Text(dx, 1345, m_dAzimuth);
  DDX_Text(dx, 1312, m_dDistance);
  DDX_Text(dx, 1153, m_dHeightDiff);
}

BOOL CToolCalculateDirectionPointDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tools::SetUpPointTool(*this, m_btnOK, m_btnCancel, {&m_btnStart});
  return TRUE;
}

void CToolCalculateDirectionPointDlg::OnStartPoint() {
  tools::PointSlot slots[] = {{1114, &m_StartPoint, &m_bStartSet, &m_btnStart}};
  tools::PickPointOfSlot(*this, 1114, slots, m_btnOK);
}

void CToolCalculateDirectionPointDlg::OnOK() {
  // Nothing is computed when the edits do not hold valid numbers.
  if (!UpdateData(TRUE)) return;
  // With the converted angle a, the point is the start plus distance times (cos a, sin a); a
  // distance of 10 at a = 0 gives x + 10 with y unchanged.
  const double azimuth = ConvertAngleDMS(m_dAzimuth, TRUE);
  const double x = m_StartPoint.Coord.x + m_dDistance * std::cos(azimuth);
  const double y = m_StartPoint.Coord.y + m_dDistance * std::sin(azimuth);
  // The height is the start height plus the typed difference, whatever the distance.
  const double h = m_StartPoint.Coord.h + m_dHeightDiff;
  tools::OfferResultPoint(this, x, y, h, m_StartPoint.Name, u"_DirectionPt", u"DirectionPoint");
}
