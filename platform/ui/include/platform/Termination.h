// A terminate request (SIGTERM) becomes WM_CLOSE to the main window, so the
// program ends as when the user exits.
#pragma once

namespace platform {
// Installed by AfxWinMain.
void InstallTerminationAsClose();
}  // namespace platform
