// Dialog templates of Portscrub: the main dialog (102) and its landscape
// template (103).
#pragma once

#include "platform/Types.h"

#define IDD_PORTSCRUB_DIALOG 102
#define IDD_PORTSCRUB_DIALOG_WIDE 103

// Registers the templates with the platform; safe to call more than once.
void RegisterPortscrubDialogs();
