// The data-link dialogs the frame opens. The UDP correction service and the
// GGA call-back settings are not built yet: each answers as if cancelled.
#include "datalink/DeviceNetFileDownloadDlg.h"
#include "datalink/DeviceNetFileUploadDlg.h"
#include "shell/DialogPorts.h"

INT_PTR RunDataLinkUDPCorsDlg() { return IDCANCEL; }
INT_PTR RunDataLinkGGACallbackDlg() { return IDCANCEL; }

// Both with all files (type -1); nothing is done with the result.
INT_PTR RunNetFileDownloadDlg() {
  CDeviceNetFileDownloadDlg dlg;
  return dlg.DoModal();
}

INT_PTR RunNetFileUploadDlg() {
  CDeviceNetFileUploadDlg dlg;
  return dlg.DoModal();
}
