// Stand-in until the recording dialogs exist: each answers as if cancelled.
#include "shell/DialogPorts.h"

INT_PTR RunRecordSettingDlg() { return IDCANCEL; }
INT_PTR RunLaserRangerSettingDlg() { return IDCANCEL; }
