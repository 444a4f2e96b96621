// Stand-in until the data-link dialogs exist: each answers as if cancelled.
#include "shell/DialogPorts.h"

INT_PTR RunDataLinkUDPCorsDlg() { return IDCANCEL; }
INT_PTR RunDataLinkGGACallbackDlg() { return IDCANCEL; }
INT_PTR RunNetFileDownloadDlg() { return IDCANCEL; }
INT_PTR RunNetFileUploadDlg() { return IDCANCEL; }
