// Stand-in until the design library dialogs exist: each answers as if
// cancelled.
#include "shell/DialogPorts.h"

INT_PTR RunInputLineLibraryDlg(CString, CString) { return IDCANCEL; }
INT_PTR RunInputCurveDlg(CString, CString) { return IDCANCEL; }
INT_PTR RunInputRoadLibraryDlg(CString, CString) { return IDCANCEL; }
INT_PTR RunInputVerCurveDlg(CString) { return IDCANCEL; }
