// The "定位信息" dialog: the receiver's fix, base station, sky plot and
// satellites on four tab pages, the shown page refreshed on every position
// or satellite message of the frame.
#pragma once

#include "common/TabPageCtrl.h"
#include "platform/afx.h"
#include "receiver/GPSInfoBaseDlg.h"
#include "receiver/GPSInfoDetailDlg.h"
#include "receiver/GPSInfoSatDetailDlg.h"
#include "receiver/GPSInfoSkyplotDlg.h"

class CGPSInfoDlg : public CDialog {
 public:
  explicit CGPSInfoDlg(CWnd* parent = nullptr);
  ~CGPSInfoDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  // WM_POSITION_UPDATE: lParam 1 a new fix, 99 new satellite data.
  LRESULT OnPositionMessage(WPARAM wParam, LPARAM lParam);
  void OnSelchangeTab(NMHDR* hdr, LRESULT* result);
  void RefreshPage(int page);

  CTabPageCtrl m_tab;
  CGPSInfoDetailDlg m_pageDetail;
  CGPSInfoBaseDlg m_pageBase;
  CGPSInfoSkyplotDlg m_pageSkyplot;
  CGPSInfoSatDetailDlg m_pageSatellites;
  // The page shown first, 0 to 3; set before DoModal.
  int m_nStartPage = 0;

 protected:
  DECLARE_MESSAGE_MAP()
};
