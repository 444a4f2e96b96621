// The screen the programs run on: SUITE_SCREEN=<width>x<height> (for
// example 240x320) chooses it; without it the screen stays 480 x 640.
#pragma once

namespace platform {
// Reads SUITE_SCREEN and sets the screen size; installed by AfxWinMain.
void ApplyScreenEnvironment();
}  // namespace platform
