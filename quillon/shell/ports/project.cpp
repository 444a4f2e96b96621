// Stand-in until the project dialogs exist: the project manager answers OK
// without opening a project, the others as if cancelled.
#include "shell/DialogPorts.h"

INT_PTR RunProjectManageDlg(CString) { return IDOK; }
INT_PTR RunProjectPropertyDlg() { return IDCANCEL; }
INT_PTR RunWorkRangeDlg() { return IDCANCEL; }
INT_PTR RunWorkOptionDlg(WorkOption&, BOOL) { return IDCANCEL; }
INT_PTR RunRecordFileExportDlg(CString) { return IDCANCEL; }
INT_PTR RunRecordFileExportTransectDlg(CString) { return IDCANCEL; }
