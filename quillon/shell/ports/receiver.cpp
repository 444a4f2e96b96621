// The receiver dialogs the frame opens. Those not built yet answer as if
// cancelled.
#include "receiver/DeviceBatteryDlg.h"
#include "receiver/GPSConfig.h"
#include "shell/DialogPorts.h"
#include "shell/MainFrame.h"

INT_PTR RunDeviceBatteryDlg() {
  CDeviceBatteryDlg dlg;
  if (g_pMainFrame) {
    dlg.m_DeviceInfo = g_pMainFrame->m_GPSManage.m_ReplyParser.deviceInfo;
    dlg.m_nInstrumentType = g_pMainFrame->m_GPSConfig.GetGPSParameter().InstrumentType;
  }
  return dlg.DoModal();
}
INT_PTR RunInstrumentInfoDlg() { return IDCANCEL; }
INT_PTR RunGPSInfoDlg() { return IDCANCEL; }
INT_PTR RunGPSSettingCommunicateDlg(Config_GPSParameter&) { return IDCANCEL; }
INT_PTR RunDeviceBlisterDlg() { return IDCANCEL; }
INT_PTR RunDeviceCalibrateDlg() { return IDCANCEL; }
INT_PTR RunDeviceMagneticDeclinationDlg() { return IDCANCEL; }
