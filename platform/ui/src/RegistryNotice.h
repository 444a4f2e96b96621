// Tells the user about a registry file set aside, once a window is up.
#pragma once

#include "platform/Types.h"

namespace platform {

// Called as a top-level window is shown: any registry file set aside and not
// yet told is named in one message box, from the loop, over the main window
// (else the window shown).
void TellRegistrySetAsideOnShow(HWND shown);

}  // namespace platform
