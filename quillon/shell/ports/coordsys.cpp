// Stand-in until the coordinate-system dialogs exist: each answers as if
// cancelled.
#include "shell/DialogPorts.h"

INT_PTR RunConvertControlLibraryDlg() { return IDCANCEL; }
INT_PTR RunConvertCorrectDlg() { return IDCANCEL; }
INT_PTR RunConvertBaseChangeDlg() { return IDCANCEL; }
INT_PTR RunInputCoordinateLibDlg() { return IDCANCEL; }
INT_PTR RunCoordinateSystemProjectDlg(CoordinateSystem_ProjectParameter&) { return IDCANCEL; }
