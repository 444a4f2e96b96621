/*
 * Fills the base-station working-mode dialog. PreparePages builds four tabbed pages and copies the
 * working mode, the antenna data and the instrument type into them before they are shown.
 * OnPageSelected passes the options page's current correction format to the start page. SavePages
 * reads each page back into m_WorkingMode and m_BaseAntenna. The order in which pages are added
 * fixes the indices 0 to 3 that SavePages selects on failure.
 */
#include "receiver/DeviceModeBaseDlg.h"

#include "receiver/ConfigurationSets.h"
#include "res/RadioLinkDialogs.h"
#include "res/WorkingModeDialogs.h"

namespace {
// The working-mode value written both to m_WorkingMode.Mode and to the data link page's
// m_nWorkingMode.
constexpr int kBase = 1;
}

// Delegates to the two-argument constructor with the frame's link context, which the data link
// page also receives.
CDeviceModeBaseDlg::CDeviceModeBaseDlg(CWnd* parent) : CDeviceModeBaseDlg(FrameReceiverLinkContext(), parent) {}

CDeviceModeBaseDlg::CDeviceModeBaseDlg(const ReceiverLinkContext& context, CWnd* parent)
    : CDeviceModeTabDlg(IDD_DEVICE_MODE_BASE, context, parent), m_pageDataLink(context, nullptr) {}

ConfigSetKind CDeviceModeBaseDlg::SetKind() const { return ConfigSetKind::Base; }

// The start page gets a copy of the options as well, so that its base ID check follows the current
// correction format.
void CDeviceModeBaseDlg::PreparePages() {
  m_tab.AddPage(u"启动参数", &m_pageStart, IDD_DEVICE_MODE_BASE_PAR);
  m_tab.AddPage(u"数据链", &m_pageDataLink, IDD_DATALINK_PAGE);
  m_tab.AddPage(u"选项", &m_pageOption, IDD_DEVICE_MODE_OPTION);
  m_tab.AddPage(u"卫星系统", &m_pageSatellite, IDD_DEVICE_MODE_SATELLITE);
  m_WorkingMode.Mode = kBase;
  m_pageStart.m_Base = m_WorkingMode.Base;
  m_pageStart.m_AntennaModel = m_AntennaModel;
  m_pageStart.m_BaseAntenna = m_BaseAntenna;
  m_pageStart.m_Option = m_WorkingMode.Option;
  m_pageOption.m_Option = m_WorkingMode.Option;
  m_pageOption.m_SBAS = m_WorkingMode.SBAS;
  m_pageOption.m_nInstrumentType = InstrumentType();
  m_pageDataLink.m_DataLink = m_WorkingMode.DataLink;
  m_pageDataLink.m_nWorkingMode = kBase;
  m_pageSatellite.m_Systems = m_WorkingMode.SatelliteSystem;
}

// The base ID's range follows the format as it stood when the options page
// was last chosen.
void CDeviceModeBaseDlg::OnPageSelected(int page) {
  if (page == PositionOf(m_pageOption) && m_pageOption.SaveToConfig()) m_pageStart.m_Option = m_pageOption.m_Option;
}

// Pages are saved in order, and a page that fails selects its own tab. When several pages fail,
// the last one stays selected. A failing page leaves its part of m_WorkingMode unchanged, and TRUE
// is returned even then.
BOOL CDeviceModeBaseDlg::SavePages() {
  if (m_pageStart.SaveToConfig()) {
    m_WorkingMode.Base = m_pageStart.m_Base;
    m_BaseAntenna = m_pageStart.m_BaseAntenna;
  } else {
    m_tab.SelectPage(0);
  }
  if (m_pageDataLink.SaveToConfig())
    m_WorkingMode.DataLink = m_pageDataLink.m_DataLink;
  else
    m_tab.SelectPage(1);
  if (m_pageOption.SaveToConfig()) {
    m_WorkingMode.Option = m_pageOption.m_Option;
    m_WorkingMode.SBAS = m_pageOption.m_SBAS;
  } else {
    m_tab.SelectPage(2);
  }
  if (m_pageSatellite.SaveToConfig())
    m_WorkingMode.SatelliteSystem = m_pageSatellite.m_Systems;
  else
    m_tab.SelectPage(3);
  return TRUE;
}
