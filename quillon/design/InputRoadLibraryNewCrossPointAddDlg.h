// One intersection point of a road (dialog 30200): its coordinates through
// the point entry dialog, its spiral lengths, radius and station.
#pragma once

#include "cartwell/RoadDesign_CrossPoint.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CInputRoadLibraryNewCrossPointAddDlg : public CDialog {
 public:
  explicit CInputRoadLibraryNewCrossPointAddDlg(CWnd* parent = nullptr);

  // An existing point: its coordinates count as set.
  void SetCrossPoint(Road_CrossPoint point);
  Road_CrossPoint GetCrossPoint() { return m_CrossPoint; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSetCoordinate();

  Road_CrossPoint m_CrossPoint;
  BOOL m_bCoordinateSet = FALSE;
  double m_dLeftSpiralLength = 0.0;
  double m_dRightSpiralLength = 0.0;
  double m_dRadius = 0.0;
  double m_dMileage = 0.0;
  CIconButton m_btnCoordinate;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CEditInput_Number m_editLeftSpiral;
  CEditInput_Number m_editRadius;
  CEditInput_Number m_editRightSpiral;
  CEditInput_Number m_editMileage;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};
