// The data-link dialogs the frame opens.
#include "datalink/DeviceDataLinkExtendSourceNtripDlg.h"
#include "datalink/DeviceDataLinkExtendSourceSerialPortDlg.h"
#include "datalink/DeviceDataLinkExtendSourceUDPCorsDlg.h"
#include "datalink/DeviceDataLinkExtendSourceUDPDlg.h"
#include "datalink/DeviceDataLinkGGACallbackSetingDlg.h"
#include "datalink/DeviceNetFileDownloadDlg.h"
#include "datalink/DeviceNetFileUploadDlg.h"
#include "shell/DialogPorts.h"

INT_PTR RunDataLinkUDPCorsDlg() {
  CDeviceDataLinkExtendSourceUDPCorsDlg dlg;
  return dlg.DoModal();
}
INT_PTR RunDataLinkGGACallbackDlg() {
  CDeviceDataLinkGGACallbackSetingDlg dlg;
  return dlg.DoModal();
}

INT_PTR RunDataLinkUDPDlg(Config_UDP& par) {
  CDeviceDataLinkExtendSourceUDPDlg dlg;
  dlg.m_UDPPar = par;
  const INT_PTR result = dlg.DoModal();
  par = dlg.m_UDPPar;
  return result;
}

INT_PTR RunDataLinkSerialPortDlg(Config_Communicate& par) {
  CDeviceDataLinkExtendSourceSerialPortDlg dlg;
  dlg.m_CommunicatePar = par;
  const INT_PTR result = dlg.DoModal();
  par = dlg.m_CommunicatePar;
  return result;
}

INT_PTR RunDataLinkNtripDlg(NtripParameter& par) {
  CDeviceDataLinkExtendSourceNtripDlg dlg;
  dlg.m_NtripPar = par;
  const INT_PTR result = dlg.DoModal();
  par = dlg.m_NtripPar;
  return result;
}

// Both with all files (type -1); nothing is done with the result.
INT_PTR RunNetFileDownloadDlg() {
  CDeviceNetFileDownloadDlg dlg;
  return dlg.DoModal();
}

INT_PTR RunNetFileUploadDlg() {
  CDeviceNetFileUploadDlg dlg;
  return dlg.DoModal();
}
