// The first focus a window gives as it comes on the screen: the control the
// program focused before the window was shown (a dialog's first tab stop,
// or the control its OnInitDialog focused) gets it only once the window is
// active, which the window system reports like any later return of the
// window to the front.
#pragma once

namespace platform {
// Whether the focus that the window handling WM_SETFOCUS got is its
// window's first, given to the control the program had focused before the
// window was shown; LastFocusCause() is Program then. A window shown with no
// control focused gives no such focus (the window system's own choice of a
// control is WindowActivated).
bool FocusOnOpening();
}  // namespace platform
