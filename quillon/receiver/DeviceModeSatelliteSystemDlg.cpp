/*
 * Binds four check boxes directly to m_Systems. OnInitDialog shows the owner's values and
 * SaveToConfig reads them back, so m_Systems must be filled before the page is created.
 */
#include "receiver/DeviceModeSatelliteSystemDlg.h"

#include "res/WorkingModeDialogs.h"

CDeviceModeSatelliteSystemDlg::CDeviceModeSatelliteSystemDlg(CWnd* parent)
    : CDialog(IDD_DEVICE_MODE_SATELLITE, parent) {
  RegisterWorkingModeDialogs();
}

void CDeviceModeSatelliteSystemDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Check(dx, 1042, m_Systems.UseGPS);
  DDX_Check(dx, 1065, m_Systems.UseGlonass);
  DDX_Check(dx, 1078, m_Systems.UseBeiDou);
  DDX_Check(dx, 1079, m_Systems.UseSBAS);
}

BOOL CDeviceModeSatelliteSystemDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  UpdateData(FALSE);
  return TRUE;
}

BOOL CDeviceModeSatelliteSystemDlg::SaveToConfig() {
  UpdateData(TRUE);
  return TRUE;
}
