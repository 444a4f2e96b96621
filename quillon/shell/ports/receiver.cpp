// Stand-in until the receiver dialogs exist: each answers as if cancelled.
#include "shell/DialogPorts.h"

INT_PTR RunDeviceBatteryDlg() { return IDCANCEL; }
INT_PTR RunInstrumentInfoDlg() { return IDCANCEL; }
INT_PTR RunGPSInfoDlg() { return IDCANCEL; }
INT_PTR RunGPSSettingCommunicateDlg(Config_GPSParameter&) { return IDCANCEL; }
INT_PTR RunDeviceBlisterDlg() { return IDCANCEL; }
INT_PTR RunDeviceCalibrateDlg() { return IDCANCEL; }
INT_PTR RunDeviceMagneticDeclinationDlg() { return IDCANCEL; }
