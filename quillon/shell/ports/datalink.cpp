// The data-link dialogs the frame opens.
#include "datalink/DeviceDataLinkDlg.h"
#include "datalink/DeviceDataLinkExtendSourceNtripDlg.h"
#include "datalink/DeviceDataLinkExtendSourceSerialPortDlg.h"
#include "datalink/DeviceDataLinkExtendSourceUDPCorsDlg.h"
#include "datalink/DeviceDataLinkExtendSourceUDPDlg.h"
#include "datalink/DeviceDataLinkGGACallbackSetingDlg.h"
#include "datalink/DeviceDataLinkStatusDlg.h"
#include "datalink/DeviceDatalinkExtendsourceNtripHandDlg.h"
#include "datalink/DeviceDataLinkUHFDefaultSetDlg.h"
#include "datalink/DeviceNetFileDownloadDlg.h"
#include "datalink/DeviceNetFileUploadDlg.h"
#include "shell/DialogPorts.h"

// These two dialogs get no record from the caller, and only their close result comes back.
INT_PTR RunDataLinkUDPCorsDlg() {
  CDeviceDataLinkExtendSourceUDPCorsDlg dlg;
  return dlg.DoModal();
}
INT_PTR RunDataLinkGGACallbackDlg() {
  CDeviceDataLinkGGACallbackSetingDlg dlg;
  return dlg.DoModal();
}

namespace {

// Runs a source dialog on a copy of the caller's record and gives the record
// back however the dialog closed.
template <class Dialog, class Record>
INT_PTR RunWithRecord(Record& par, Record Dialog::*member) {
  // The member pointer picks which field of the dialog carries the record. For example,
  // &CDeviceDataLinkExtendSourceUDPDlg::m_UDPPar makes the dialog and the record Config_UDP, so
  // one template serves every source dialog with a matching field.
  Dialog dlg;
  dlg.*member = par;
  const INT_PTR result = dlg.DoModal();
  // This copy-back runs on cancel as well, unlike the OK-only ports, so edits made before
  // cancelling still reach the caller's record.
  par = dlg.*member;
  return result;
}

}  // namespace

// The UDP, serial, Ntrip and hand Ntrip ports all pass through RunWithRecord, so each of them
// returns the dialog's record however it closed.
INT_PTR RunDataLinkUDPDlg(Config_UDP& par) {
  return RunWithRecord(par, &CDeviceDataLinkExtendSourceUDPDlg::m_UDPPar);
}

INT_PTR RunDataLinkSerialPortDlg(Config_Communicate& par) {
  return RunWithRecord(par, &CDeviceDataLinkExtendSourceSerialPortDlg::m_CommunicatePar);
}

INT_PTR RunDataLinkNtripDlg(NtripParameter& par) {
  return RunWithRecord(par, &CDeviceDataLinkExtendSourceNtripDlg::m_NtripPar);
}

// networkSwitch becomes the dialog's test-allowed flag and role becomes its working mode; both go
// one way only, and dataLink changes only on IDOK.
INT_PTR RunDataLink2Dlg(Config_DataLink& dataLink, int networkSwitch, int role) {
  CDeviceDataLink2Dlg dlg;
  dlg.m_DataLink = dataLink;
  dlg.m_bTestAllowed = networkSwitch;
  dlg.m_nWorkingMode = role;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) dataLink = dlg.m_DataLink;
  return result;
}

// The UHF record is seeded into the dialog and taken back only on IDOK.
INT_PTR RunDataLinkUHFDefaultSetDlg(Config_DataLink_UHF& uhf) {
  CDeviceDataLinkUHFDefaultSetDlg dlg;
  dlg.m_UHF = uhf;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) uhf = dlg.m_UHF;
  return result;
}

INT_PTR RunDataLinkStatusDlg() {
  CDeviceDataLinkStatusDlg dlg;
  return dlg.DoModal();
}

// The hand variant shares the NtripParameter record type with the plain Ntrip port and goes
// through the same write-back-always path.
INT_PTR RunDatalinkExtendsourceNtripHandDlg(NtripParameter& par) {
  return RunWithRecord(par, &CDeviceDatalinkExtendsourceNtripHandDlg::m_NtripPar);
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
