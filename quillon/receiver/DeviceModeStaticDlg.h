// The static set-up of the maker's receivers (135): the parameter page and
// the satellite systems. The static antenna is part of the static record.
#pragma once

#include "receiver/DeviceModeSatelliteSystemDlg.h"
#include "receiver/DeviceModeStaticParDlg.h"
#include "receiver/DeviceModeTabDlg.h"

class CDeviceModeStaticDlg : public CDeviceModeTabDlg {
 public:
  explicit CDeviceModeStaticDlg(CWnd* parent = nullptr);
  CDeviceModeStaticDlg(const ReceiverLinkContext& context, CWnd* parent);

  BOOL SavePages() override;

  CDeviceModeStaticParDlg m_pagePar;
  CDeviceModeSatelliteSystemDlg m_pageSatellite;

 protected:
  void PreparePages() override;
  ConfigSetKind SetKind() const override;
};
