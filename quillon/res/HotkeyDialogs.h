// Dialog templates of the hardware-key settings and the stakeout
// shortcut-key dialogs.
#pragma once

#include "platform/Types.h"

#define IDD_WORK_HOTKEY_OPTION 30364
#define IDD_WORK_HOTKEY_STAKEOUT 30365

// Registers the templates with the platform; safe to call more than once.
void RegisterHotkeyDialogs();
