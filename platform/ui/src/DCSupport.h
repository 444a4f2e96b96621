// Helpers shared by the sources of CDC.
#pragma once

#include <QColor>

#include "platform/Gdi.h"

namespace dcsupport {

// A COLORREF as a Qt colour.
QColor Q(COLORREF c);
// The Qt pattern of a GDI hatch style.
Qt::BrushStyle HatchStyle(int hatch);

}  // namespace dcsupport
