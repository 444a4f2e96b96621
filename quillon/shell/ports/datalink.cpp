// The data-link dialogs the frame opens. The UDP correction service, the
// GGA call-back settings and the serial and UDP sources are not built yet:
// each answers as if cancelled.
#include "datalink/DeviceDataLinkExtendSourceNtripDlg.h"
#include "datalink/DeviceNetFileDownloadDlg.h"
#include "datalink/DeviceNetFileUploadDlg.h"
#include "shell/DialogPorts.h"

INT_PTR RunDataLinkUDPCorsDlg() { return IDCANCEL; }
INT_PTR RunDataLinkGGACallbackDlg() { return IDCANCEL; }
INT_PTR RunDataLinkUDPDlg(Config_UDP&) { return IDCANCEL; }
INT_PTR RunDataLinkSerialPortDlg(Config_Communicate&) { return IDCANCEL; }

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
