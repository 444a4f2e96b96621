/*
 * Builds the rover set-up on the shared tab dialog with four pages in a fixed order: options, data
 * link, antenna and satellites. Each page is seeded from m_WorkingMode, m_RoverAntenna and the
 * antenna model. SavePages copies each page back after that page's own check and selects a failing
 * page by its index in that order. FillAntennaPage is also used by the built-in board's rover
 * form.
 */
#include "receiver/DeviceModeRoverDlg.h"

#include "common/GeometryHelpers.h"
#include "receiver/ConfigurationSets.h"
#include "res/RadioLinkDialogs.h"
#include "res/WorkingModeDialogs.h"

namespace {
constexpr int kRover = 2;
}

void FillAntennaPage(CDeviceModeRoverAntennaDlg& page, const Config_Antenna& antenna, const AntennaData& model,
                     int instrumentType) {
  page.m_Antenna = antenna;
  page.m_AntennaModel = model;
  // Replaces the stored AntennaHeight with one computed from the mode and measured height using
  // the current model.
  page.m_Antenna.AntennaHeight = CalcAntennaHeight(model, antenna.MeasureMode, antenna.MeasureHeight);
  page.m_nInstrumentType = instrumentType;
}

CDeviceModeRoverDlg::CDeviceModeRoverDlg(CWnd* parent) : CDeviceModeRoverDlg(FrameReceiverLinkContext(), parent) {}

CDeviceModeRoverDlg::CDeviceModeRoverDlg(const ReceiverLinkContext& context, CWnd* parent)
    : CDeviceModeTabDlg(IDD_DEVICE_MODE_ROVER, context, parent), m_pageDataLink(context, nullptr) {}

ConfigSetKind CDeviceModeRoverDlg::SetKind() const { return ConfigSetKind::Rover; }

void CDeviceModeRoverDlg::PreparePages() {
  // This order sets the indices 0 to 3 that SavePages selects when a page fails.
  m_tab.AddPage(u"选项", &m_pageOption, IDD_DEVICE_MODE_OPTION);
  m_tab.AddPage(u"数据链", &m_pageDataLink, IDD_DATALINK_PAGE);
  m_tab.AddPage(u"天线高", &m_pageAntenna, IDD_DEVICE_MODE_ROVER_ANTENNA);
  m_tab.AddPage(u"卫星系统", &m_pageSatellite, IDD_DEVICE_MODE_SATELLITE);
  m_WorkingMode.Mode = kRover;
  m_pageOption.m_Option = m_WorkingMode.Option;
  m_pageOption.m_SBAS = m_WorkingMode.SBAS;
  m_pageOption.m_nInstrumentType = InstrumentType();
  m_pageDataLink.m_DataLink = m_WorkingMode.DataLink;
  // Tells the data-link page that it edits a rover link.
  m_pageDataLink.m_nWorkingMode = kRover;
  FillAntennaPage(m_pageAntenna, m_RoverAntenna, m_AntennaModel, InstrumentType());
  m_pageSatellite.m_Systems = m_WorkingMode.SatelliteSystem;
}

BOOL CDeviceModeRoverDlg::SavePages() {
  if (m_pageOption.SaveToConfig()) {
    m_WorkingMode.Option = m_pageOption.m_Option;
    m_WorkingMode.SBAS = m_pageOption.m_SBAS;
  } else {
    m_tab.SelectPage(0);
  }
  if (m_pageDataLink.SaveToConfig())
    m_WorkingMode.DataLink = m_pageDataLink.m_DataLink;
  else
    m_tab.SelectPage(1);
  if (m_pageAntenna.SaveToConfig())
    m_RoverAntenna = m_pageAntenna.m_Antenna;
  else
    m_tab.SelectPage(2);
  if (m_pageSatellite.SaveToConfig())
    m_WorkingMode.SatelliteSystem = m_pageSatellite.m_Systems;
  else
    m_tab.SelectPage(3);
  // Returns TRUE whatever the pages reported. A failing page is only selected, and a later failure
  // takes the selection.
  return TRUE;
}
