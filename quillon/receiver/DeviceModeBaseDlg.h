// The base station set-up of the maker's receivers (30175): the start page,
// the data link, the options and the satellite systems. After IDOK the
// caller reads the working mode and the base antenna.
#pragma once

#include "datalink/DeviceDataLinkDlg.h"
#include "receiver/DeviceModeBaseParDlg.h"
#include "receiver/DeviceModeOptionDlg.h"
#include "receiver/DeviceModeSatelliteSystemDlg.h"
#include "receiver/DeviceModeTabDlg.h"

class CDeviceModeBaseDlg : public CDeviceModeTabDlg {
 public:
  explicit CDeviceModeBaseDlg(CWnd* parent = nullptr);
  CDeviceModeBaseDlg(const ReceiverLinkContext& context, CWnd* parent);

  BOOL SavePages() override;

  Config_Antenna m_BaseAntenna;

  CDeviceModeBaseParDlg m_pageStart;
  CDeviceDataLinkDlg m_pageDataLink;
  CDeviceModeOptionDlg m_pageOption;
  CDeviceModeSatelliteSystemDlg m_pageSatellite;

 protected:
  void PreparePages() override;
  void OnPageSelected(int page) override;
  ConfigSetKind SetKind() const override;
  const Config_Antenna* SetAntenna() const override { return &m_BaseAntenna; }
};
