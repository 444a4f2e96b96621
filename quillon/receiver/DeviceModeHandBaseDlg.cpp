/*
 * Builds the built-in board's working-mode editor on the shared tab dialog. PreparePages adds the
 * pages for the form chosen by m_nForm and seeds them from m_WorkingMode and the antenna records.
 * SavePages copies each page back once that page's own save succeeds, and selects a page that
 * fails. m_nForm must be set before the pages are prepared, because IsRover decides both the page
 * list and which records are read and written.
 */
#include "receiver/DeviceModeHandBaseDlg.h"

#include "receiver/ConfigurationSets.h"
#include "receiver/DeviceModeRoverDlg.h"
#include "res/WorkingModeDialogs.h"

namespace {
// These boards list "SBAS" at position 7; choosing it turns SBAS tracking on.
constexpr int kSbasEntry = 7;
}  // namespace

CDeviceModeHandBaseDlg::CDeviceModeHandBaseDlg(CWnd* parent)
    : CDeviceModeHandBaseDlg(FrameReceiverLinkContext(), parent) {}

CDeviceModeHandBaseDlg::CDeviceModeHandBaseDlg(const ReceiverLinkContext& context, CWnd* parent)
    : CDeviceModeTabDlg(IDD_DEVICE_MODE_HANDBASE, context, parent) {}

// The rover form loads and saves rover configuration sets; the base form uses base sets.
ConfigSetKind CDeviceModeHandBaseDlg::SetKind() const { return IsRover() ? ConfigSetKind::Rover : ConfigSetKind::Base; }

void CDeviceModeHandBaseDlg::PreparePages() {
  if (IsRover()) {
    m_tab.AddPage(u"选项", &m_pageOption, IDD_DEVICE_MODE_OPTION);
    m_tab.AddPage(u"卫星系统", &m_pageSatellite, IDD_DEVICE_MODE_SATELLITE);
    m_tab.AddPage(u"天线高", &m_pageAntenna, IDD_DEVICE_MODE_ROVER_ANTENNA);
  } else {
    m_tab.AddPage(u"启动参数", &m_pageStart, IDD_DEVICE_MODE_HANDBASE_PAR);
    m_tab.AddPage(u"选项", &m_pageOption, IDD_DEVICE_MODE_OPTION);
    m_tab.AddPage(u"卫星系统", &m_pageSatellite, IDD_DEVICE_MODE_SATELLITE);
  }
  // Base in both forms: the rover's caller sets the mode itself.
  m_WorkingMode.Mode = 1;
  // The start page is filled in both forms, though only the base form adds it as a tab.
  m_pageStart.m_AntennaModel = m_AntennaModel;
  m_pageStart.m_Option = m_WorkingMode.Option;
  if (IsRover()) {
    // The rover antenna page gets its height recomputed from the stored measure mode and measured
    // height.
    FillAntennaPage(m_pageAntenna, m_RoverAntenna, m_AntennaModel, InstrumentType());
  } else {
    m_pageStart.m_Base = m_WorkingMode.Base;
    m_pageStart.m_BaseAntenna = m_BaseAntenna;
  }
  m_pageOption.m_Option = m_WorkingMode.Option;
  m_pageOption.m_SBAS = m_WorkingMode.SBAS;
  m_pageOption.m_nInstrumentType = InstrumentType();
  m_pageSatellite.m_Systems = m_WorkingMode.SatelliteSystem;
}

void CDeviceModeHandBaseDlg::OnPageSelected(int page) {
  // When the options tab is the selected one and its values pass, the start page receives the
  // current options.
  if (page == PositionOf(m_pageOption) && m_pageOption.SaveToConfig()) m_pageStart.m_Option = m_pageOption.m_Option;
}

void CDeviceModeHandBaseDlg::SaveOptionAndSatellites() {
  if (m_pageOption.SaveToConfig()) {
    m_WorkingMode.Option = m_pageOption.m_Option;
    m_WorkingMode.SBAS = m_pageOption.m_SBAS;
  } else {
    // A failing page is brought to the front. If a later page also fails, it takes the selection
    // instead.
    m_tab.SelectPage(PositionOf(m_pageOption));
  }
  if (m_pageSatellite.SaveToConfig()) {
    // The SBAS box of the satellite page is overridden after the user's ticks are read, so it
    // cannot stay off while that entry is chosen.
    if (m_pageOption.m_nFormat == kSbasEntry) m_pageSatellite.m_Systems.UseSBAS = 1;
    m_WorkingMode.SatelliteSystem = m_pageSatellite.m_Systems;
  } else {
    m_tab.SelectPage(PositionOf(m_pageSatellite));
  }
}

BOOL CDeviceModeHandBaseDlg::SavePages() {
  if (!IsRover() && m_pageStart.SaveToConfig()) {
    m_WorkingMode.Base = m_pageStart.m_Base;
    m_BaseAntenna = m_pageStart.m_BaseAntenna;
  }
  SaveOptionAndSatellites();
  if (IsRover()) {
    // In the rover form the antenna tab is the third one (options 0, satellites 1, antenna 2),
    // hence index 2.
    if (m_pageAntenna.SaveToConfig())
      m_RoverAntenna = m_pageAntenna.m_Antenna;
    else
      m_tab.SelectPage(2);
  }
  // Returns TRUE whatever the pages reported; a failing page was only brought to the front.
  return TRUE;
}
