// Dialog templates of Linkdial: the main dialog (102), its landscape
// template (103) and the status list (130).
#pragma once

#include "platform/Types.h"

#define IDD_LINKDIAL_DIALOG 102
#define IDD_LINKDIAL_DIALOG_WIDE 103
#define IDD_CMDTIP 130
#define IDR_LINKDIAL_ICON 131

// Registers the templates with the platform; safe to call more than once.
void RegisterLinkdialDialogs();
