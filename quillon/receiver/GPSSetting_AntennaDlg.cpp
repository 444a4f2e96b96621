/*
 * Runs the rover antenna page as a captionless modal dialog with icon OK and Cancel buttons. OK
 * copies the fields into m_Antenna and derives the antenna height from the model.
 */
#include "receiver/GPSSetting_AntennaDlg.h"

#include "common/GeometryHelpers.h"
#include "res/WorkingModeDialogs.h"
#include "shell/FrameServices.h"

CGPSSetting_AntennaDlg::CGPSSetting_AntennaDlg(CWnd* parent)
    : CDeviceModeRoverAntennaDlg(parent, IDD_GPS_SETTING_ANTENNA) {}

void CGPSSetting_AntennaDlg::DoDataExchange(CDataExchange* dx) {
  CDeviceModeRoverAntennaDlg::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CGPSSetting_AntennaDlg::OnInitDialog() {
  CDeviceModeRoverAntennaDlg::OnInitDialog();
  // The style change comes before the icons are set.
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  return TRUE;
}

// The height comes from the model as the list last applied it; OK itself
// applies nothing and bounds nothing.
void CGPSSetting_AntennaDlg::OnOK() {
  UpdateData(TRUE);
  m_Antenna.MeasureMode = m_nMeasureMode;
  // Text that does not parse reads as 0.0. A leading number wins, so "1.5m" gives 1.5.
  m_Antenna.MeasureHeight = _tstof(m_strMeasureHeight);
  m_Antenna.AntennaHeight = CalcAntennaHeight(m_AntennaModel, m_nMeasureMode, m_Antenna.MeasureHeight);
  EndDialog(IDOK);
}
