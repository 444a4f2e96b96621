// Internal link between window DCs and the windows they draw on.
#pragma once

#include <QImage>
#include <QRect>

class CWnd;

namespace platform {

// The retained image behind a window (client size, created on demand);
// null for a window without one.
QImage* WindowSurface(CWnd* wnd);
// The part of a window a paint is for (client coordinates).
QRect WindowPaintRect(CWnd* wnd);
// Drawing outside a paint changed the image: queue an update of the widget.
void WindowSurfaceChanged(CWnd* wnd);

}  // namespace platform
