/*
 * Binds the stake dialog's station and offset edits and computes a stake for the road dialogs.
 * AddRoadStake runs the dialog, asks the computed road for the point at that station and offset,
 * shows its coordinates for confirmation, and only then builds the point and passes it on for
 * storing.
 */
#include "design/InputRoadLibraryNewAddStakeDlg.h"

#include "project/PointData.h"
#include "res/RoadDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"

CInputRoadLibraryNewAddStakeDlg::CInputRoadLibraryNewAddStakeDlg(CWnd* parent)
    : CDialog(IDD_INPUT_ROAD_LIBRARY_NEW_ADD_STAKE, parent) {
  RegisterRoadDialogs();
}

void CInputRoadLibraryNewAddStakeDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1136, m_editMileage);
  DDX_Control(dx, 1126, m_editOffset);
  DDX_Text(dx, 1136, StakeMileage);
  DDX_Text(dx, 1126, StakeOffset);
}

namespace design {

BOOL AddRoadStake(CWnd* parent, CRoadDesign& road, const CString& roadName, BOOL review) {
  CInputRoadLibraryNewAddStakeDlg dlg(parent);
  if (dlg.DoModal() != IDOK) return FALSE;
  double x = 0.0, y = 0.0, azimuth = 0.0;
  // GetAngleAndXY fills x, y and azimuth. Any result other than 1 is treated as a station outside
  // the road and ends with a warning.
  if (road.GetAngleAndXY(dlg.StakeMileage, x, y, azimuth, dlg.StakeOffset) != 1) {
    parent->MessageBox(u"加桩计算错误，不在里程范围内！", u"Warning", MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  CString question;
  question.Format(u"计算结果:\r\n坐标x:%.4f\r\n坐标y:%.4f\r\n\r\n是否将该坐标加入坐标点库？", x, y);
  if (parent->MessageBox(question, u"Prompt", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return FALSE;
  PointData point;
  // Example: road R1 at station 125.5 gives the name R1_125.5000.
  point.NAME.Format(u"%s_%.4f", roadName, dlg.StakeMileage);
  point.CODE = u"AddStake";
  point.North = x;
  point.East = y;
  point.Height = 0.0;
  // Stakes of intersection-point roads are reviewed before they are stored.
  return tools::StoreCalculatedPoint(parent, point, review);
}

}  // namespace design
