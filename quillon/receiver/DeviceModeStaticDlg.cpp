/*
 * The static set-up. PreparePages copies the static record, the antenna model and the satellite
 * systems into the two pages before the base class creates them. SavePages copies each page's
 * values back only when that page accepts them.
 */
#include "receiver/DeviceModeStaticDlg.h"

#include "receiver/ConfigurationSets.h"
#include "res/WorkingModeDialogs.h"

CDeviceModeStaticDlg::CDeviceModeStaticDlg(CWnd* parent) : CDeviceModeStaticDlg(FrameReceiverLinkContext(), parent) {}

CDeviceModeStaticDlg::CDeviceModeStaticDlg(const ReceiverLinkContext& context, CWnd* parent)
    : CDeviceModeTabDlg(IDD_DEVICE_MODE_STATIC, context, parent) {}

ConfigSetKind CDeviceModeStaticDlg::SetKind() const { return ConfigSetKind::Static; }

void CDeviceModeStaticDlg::PreparePages() {
  m_tab.AddPage(u"静态参数", &m_pagePar, IDD_DEVICE_MODE_STATIC_PAR);
  m_tab.AddPage(u"卫星系统", &m_pageSatellite, IDD_DEVICE_MODE_SATELLITE);
  // The working mode is forced to static, so the mode returned to the caller or saved as a set is
  // 0 whatever the caller passed in.
  m_WorkingMode.Mode = 0;
  m_pagePar.m_Static = m_WorkingMode.Static;
  m_pagePar.m_AntennaModel = m_AntennaModel;
  m_pageSatellite.m_Systems = m_WorkingMode.SatelliteSystem;
}

// A page that refuses its values is selected so its message can be seen. When both pages refuse,
// the satellite page ends up selected.
BOOL CDeviceModeStaticDlg::SavePages() {
  if (m_pagePar.SaveToConfig())
    m_WorkingMode.Static = m_pagePar.m_Static;
  else
    m_tab.SelectPage(0);
  if (m_pageSatellite.SaveToConfig())
    m_WorkingMode.SatelliteSystem = m_pageSatellite.m_Systems;
  else
    m_tab.SelectPage(1);
  return TRUE;
}
