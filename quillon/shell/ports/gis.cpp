// Stand-in until the map and feature dialogs exist: each answers as if
// cancelled.
#include "shell/DialogPorts.h"

INT_PTR RunMapManageDlg(CMapManage&, CoordinateSystem_Parameter) { return IDCANCEL; }
INT_PTR RunEntityShowDlg(BOOL& changed) {
  changed = FALSE;
  return IDCANCEL;
}
INT_PTR RunEntityPositionSettingDlg() { return IDCANCEL; }
INT_PTR RunEntityExportDlg(CString) { return IDCANCEL; }
