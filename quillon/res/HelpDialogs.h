// Dialog templates of the help and display-settings dialogs.
#pragma once

#include "platform/Types.h"

#define IDD_VIEW_SETTING 30258
#define IDD_HELP 30266
#define IDD_HELP_TOWER 30328
// The tower footing picture of the tower help.
#define IDB_HELP_TOWER 307

// Registers the templates with the platform; safe to call more than once.
void RegisterHelpDialogs();
