// The "基站信息" page of the receiver status dialog: the reference station
// the rover hears, placed by the project's system, storable as a point.
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "platform/afx.h"

class CGPSInfoBaseDlg : public CDialog {
 public:
  explicit CGPSInfoBaseDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void RefreshBase();
  void OnSaveBase();

  CListCtrl m_list;

 protected:
  // The base as the rover should take it: less the base antenna and the
  // base-change correction. FALSE when no usable base is received.
  BOOL CorrectedBase(BLHCoord& corrected, double& groundHeight) const;
  DECLARE_MESSAGE_MAP()
};
