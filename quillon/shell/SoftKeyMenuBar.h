// The description from which the frame asks the shell for a soft-key menu
// bar: the frame as parent, a menu resource of the program, no input-panel
// button.
#pragma once

#include "platform/Menu.h"

SHMENUBARINFO SoftKeyMenuBarInfo(HWND parent, UINT menuId);
