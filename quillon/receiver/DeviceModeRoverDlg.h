// The rover set-up of the maker's receivers (30333): options, data link,
// antenna height and satellite systems. After IDOK the caller reads the
// working mode and the rover antenna.
#pragma once

#include "datalink/DeviceDataLinkDlg.h"
#include "receiver/DeviceModeOptionDlg.h"
#include "receiver/DeviceModeRoverAntennaDlg.h"
#include "receiver/DeviceModeSatelliteSystemDlg.h"
#include "receiver/DeviceModeTabDlg.h"

class CDeviceModeRoverDlg : public CDeviceModeTabDlg {
 public:
  explicit CDeviceModeRoverDlg(CWnd* parent = nullptr);
  CDeviceModeRoverDlg(const ReceiverLinkContext& context, CWnd* parent);

  BOOL SavePages() override;

  Config_Antenna m_RoverAntenna;

  CDeviceModeOptionDlg m_pageOption;
  CDeviceDataLinkDlg m_pageDataLink;
  CDeviceModeRoverAntennaDlg m_pageAntenna;
  CDeviceModeSatelliteSystemDlg m_pageSatellite;

 protected:
  void PreparePages() override;
  ConfigSetKind SetKind() const override;
  const Config_Antenna* SetAntenna() const override { return &m_RoverAntenna; }
};

// The antenna page filled for an antenna record and model, its height
// computed from the stored mode and measured height.
void FillAntennaPage(CDeviceModeRoverAntennaDlg& page, const Config_Antenna& antenna, const AntennaData& model,
                     int instrumentType);
