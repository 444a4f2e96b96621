// Stand-in until the calculation tools exist: each answers as if cancelled.
#include "shell/DialogPorts.h"

INT_PTR RunToolDlg(UINT) { return IDCANCEL; }
