// Perimeter and area (dialog 30259): the gathered points on a small map, a
// polygon tapped on it or made of all points, and its perimeter and area in
// square metres, hectares and mu.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/PointData.h"
#include "stakeout/tools/AreaMap.h"

class CToolCalculateAreaDlg : public CDialog {
 public:
  explicit CToolCalculateAreaDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnImport();
  void OnSelectAllToggle();
  void OnSelect();
  void OnDeselect();
  void OnCalculate();
  void OnZoomIn();
  void OnZoomOut();
  void OnZoomExtent();
  void OnPan();

  CAreaMap m_AreaMap;
  CArray<PointData, PointData&> m_arrPointData;
  int m_bAllSelected = 1;
  CIconButton m_btnZoomIn, m_btnZoomOut, m_btnZoomExtent, m_btnPan;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};
