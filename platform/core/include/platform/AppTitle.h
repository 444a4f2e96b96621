// The application's title for the boxes the framework opens without a
// caption. The core knows no application object: the window layer hands it
// the function that reads the title, and until then such boxes say "Error",
// as the window system's own box does.
#pragma once

namespace platform {

using AppTitleSource = const char16_t* (*)();

// Installs where the title is read; the title may change after this.
void SetAppTitleSource(AppTitleSource source);

}  // namespace platform
