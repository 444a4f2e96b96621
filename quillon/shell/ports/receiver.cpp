// The receiver dialogs the frame opens. A port handed settings fills its
// dialog with them and takes back the chosen ones only on OK; the battery
// and instrument dialogs show what the receiver last reported.
#include "receiver/DeviceBatteryDlg.h"
#include "receiver/DeviceBlisterDlg.h"
#include "receiver/DeviceCalibrateDlg.h"
#include "receiver/DeviceMagneticDeclinationDlg.h"
#include "receiver/DeviceModeDlg.h"
#include "receiver/DeviceModeOptionDlg.h"
#include "receiver/GPSConfig.h"
#include "receiver/GPSInfoDlg.h"
#include "receiver/GPSSetting_AntennaDlg.h"
#include "receiver/GPSSetting_CommunicateDlg.h"
#include "receiver/HandDeviceModeDlg.h"
#include "receiver/InstrumentInfoDlg.h"
#include "shell/DialogPorts.h"
#include "shell/MainFrame.h"

// When a main frame exists, the dialog is seeded with the last device info parsed from receiver
// replies and with the configured instrument type; otherwise it opens with its own defaults.
INT_PTR RunDeviceBatteryDlg() {
  CDeviceBatteryDlg dlg;
  if (g_pMainFrame) {
    dlg.m_DeviceInfo = g_pMainFrame->m_GPSManage.m_ReplyParser.deviceInfo;
    dlg.m_nInstrumentType = g_pMainFrame->m_GPSConfig.GetGPSParameter().InstrumentType;
  }
  return dlg.DoModal();
}
// This shows the same parsed device info as the battery port, without the instrument type.
INT_PTR RunInstrumentInfoDlg() {
  CInstrumentInfoDlg dlg;
  if (g_pMainFrame) dlg.m_DeviceInfo = g_pMainFrame->m_GPSManage.m_ReplyParser.deviceInfo;
  return dlg.DoModal();
}
// startPage is passed straight to the dialog, and nothing comes back but the close result.
INT_PTR RunGPSInfoDlg(int startPage) {
  CGPSInfoDlg dlg;
  dlg.m_nStartPage = startPage;
  return dlg.DoModal();
}
// The GPS parameters seed the dialog and are replaced only on IDOK.
INT_PTR RunGPSSettingCommunicateDlg(Config_GPSParameter& par) {
  CGPSSetting_CommunicateDlg dlg;
  dlg.m_GPSParameter = par;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) par = dlg.m_GPSParameter;
  return result;
}
// autoAccept is folded to 0 or 1. accepted is written only when the result is IDOK and the pointer
// is non-null, so callers may pass null.
INT_PTR RunDeviceBlisterDlg(BOOL autoAccept, CGPSPositionData* accepted) {
  CDeviceBlisterDlg dlg;
  dlg.m_bAutoAccept = autoAccept ? 1 : 0;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK && accepted) *accepted = dlg.m_AcceptedPosition;
  return result;
}
INT_PTR RunDeviceCalibrateDlg() {
  CDeviceCalibrateDlg dlg;
  return dlg.DoModal();
}
INT_PTR RunDeviceMagneticDeclinationDlg() {
  CDeviceMagneticDeclinationDlg dlg;
  return dlg.DoModal();
}

// model is input only and is never copied back; antenna is replaced only on IDOK.
INT_PTR RunGPSSettingAntennaDlg(Config_Antenna& antenna, AntennaData model) {
  CGPSSetting_AntennaDlg dlg;
  dlg.m_Antenna = antenna;
  dlg.m_AntennaModel = model;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) antenna = dlg.m_Antenna;
  return result;
}

INT_PTR RunDeviceModeDlg() {
  CDeviceModeDlg dlg;
  return dlg.DoModal();
}
INT_PTR RunHandDeviceModeDlg() {
  CHandDeviceModeDlg dlg;
  return dlg.DoModal();
}
// option and sbas are seeded together and are written back together only on IDOK, so the caller
// never gets one without the other.
INT_PTR RunDeviceModeOption2Dlg(Config_WorkingMode_Option& option, Config_SBAS& sbas) {
  CDeviceModeOption2Dlg dlg;
  dlg.m_Option = option;
  dlg.m_SBAS = sbas;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) {
    option = dlg.m_Option;
    sbas = dlg.m_SBAS;
  }
  return result;
}
