// The working-mode editor of the controller's built-in board (30385), in
// its base form (start page, options, satellite systems) or its rover form
// (options, satellite systems, antenna height). No data link and no set
// button: the built-in receiver mode dialog sends what it holds.
#pragma once

#include "receiver/DeviceModeBaseParDlg.h"
#include "receiver/DeviceModeOptionDlg.h"
#include "receiver/DeviceModeRoverAntennaDlg.h"
#include "receiver/DeviceModeSatelliteSystemDlg.h"
#include "receiver/DeviceModeTabDlg.h"

class CDeviceModeHandBaseDlg : public CDeviceModeTabDlg {
 public:
  static constexpr int kBaseForm = 0;
  static constexpr int kRoverForm = 1;

  explicit CDeviceModeHandBaseDlg(CWnd* parent = nullptr);
  CDeviceModeHandBaseDlg(const ReceiverLinkContext& context, CWnd* parent);

  BOOL SavePages() override;

  int m_nForm = kBaseForm;
  Config_Antenna m_BaseAntenna;
  Config_Antenna m_RoverAntenna;

  CDeviceModeHandBaseParDlg m_pageStart;
  CDeviceModeOptionDlg m_pageOption;
  CDeviceModeSatelliteSystemDlg m_pageSatellite;
  CDeviceModeRoverAntennaDlg m_pageAntenna;

 protected:
  void PreparePages() override;
  void OnPageSelected(int page) override;
  ConfigSetKind SetKind() const override;
  BOOL IsRover() const { return m_nForm == kRoverForm; }
  void SaveOptionAndSatellites();
};
