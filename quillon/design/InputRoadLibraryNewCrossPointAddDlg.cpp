/*
 * Edits one intersection point. The numeric fields are copied into the edit-bound members before
 * the dialog opens, and back into the point only on a validated OK. The coordinates are picked
 * separately, and until they are set the OK button stays disabled. SetCrossPoint must come before
 * DoModal so that an existing point opens with its coordinates counted as set.
 */
#include "design/InputRoadLibraryNewCrossPointAddDlg.h"

#include "design/DesignDialogHelpers.h"
#include "res/RoadDialogs.h"

BEGIN_MESSAGE_MAP(CInputRoadLibraryNewCrossPointAddDlg, CDialog)
ON_BN_CLICKED(1000, OnSetCoordinate)
END_MESSAGE_MAP()

CInputRoadLibraryNewCrossPointAddDlg::CInputRoadLibraryNewCrossPointAddDlg(CWnd* parent)
    : CDialog(IDD_INPUT_ROAD_LIBRARY_NEW_CROSSPOINT_ADD, parent) {
  RegisterRoadDialogs();
}

void CInputRoadLibraryNewCrossPointAddDlg::SetCrossPoint(Road_CrossPoint point) {
  m_CrossPoint = point;
  m_bCoordinateSet = TRUE;
}

void CInputRoadLibraryNewCrossPointAddDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1000, m_btnCoordinate);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1123, m_editLeftSpiral);
  DDX_Control(dx, 1010, m_editRadius);
  DDX_Control(dx, 1124, m_editRightSpiral);
  DDX_Control(dx, 1121, m_editMileage);
  DDX_Text(dx, 1123, m_dLeftSpiralLength);
  DDX_Text(dx, 1010, m_dRadius);
  DDX_Text(dx, 1124, m_dRightSpiralLength);
  DDX_Text(dx, 1121, m_dMileage);
}

// These copies must come before CDialog::OnInitDialog, whose data exchange fills the edits from
// them.
BOOL CInputRoadLibraryNewCrossPointAddDlg::OnInitDialog() {
  m_dLeftSpiralLength = m_CrossPoint.LeftSpiralLength;
  m_dRightSpiralLength = m_CrossPoint.RightSpiralLength;
  m_dRadius = m_CrossPoint.Radius;
  m_dMileage = m_CrossPoint.Mileage;
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  design::ShowPointButton(m_btnCoordinate, m_CrossPoint.Point, m_bCoordinateSet, u"请设置交点坐标");
  // A new point starts without coordinates, so OK begins disabled for it.
  m_btnOK.EnableWindow(m_bCoordinateSet);
  return TRUE;
}

void CInputRoadLibraryNewCrossPointAddDlg::OnSetCoordinate() {
  // The current set state is passed along; a cancelled pick leaves the point, the flag and the
  // button as they were.
  if (!design::PickPlanePoint(this, m_CrossPoint.Point, m_bCoordinateSet)) return;
  m_bCoordinateSet = TRUE;
  design::ShowPointButton(m_btnCoordinate, m_CrossPoint.Point, TRUE, u"请设置交点坐标");
  m_btnOK.EnableWindow(TRUE);
}

void CInputRoadLibraryNewCrossPointAddDlg::OnOK() {
  if (!m_bCoordinateSet) {
    design::Warn(this, u"请设置交点坐标！");
    return;
  }
  // A failed exchange, such as a bad number, keeps the dialog open and leaves the point unchanged.
  if (!UpdateData(TRUE)) return;
  m_CrossPoint.LeftSpiralLength = m_dLeftSpiralLength;
  m_CrossPoint.RightSpiralLength = m_dRightSpiralLength;
  m_CrossPoint.Radius = m_dRadius;
  m_CrossPoint.Mileage = m_dMileage;
  EndDialog(IDOK);
}
