// The tappable colour swatches of the map layer settings: statics painted
// in their field's colour, changed through the platform's colour chooser.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "platform/ui.h"

namespace mapswatch {

// Opens the colour chooser without a preset colour; on OK fills the
// swatch id of dlg at once and stores the colour in field. FALSE on cancel.
BOOL Pick(CDialog& dlg, int id, int32_t& field);
// For WM_CTLCOLOR: when control is one of the swatches (id, colour), fills
// its client area with the colour and returns the hollow brush; else null.
HBRUSH CtlColor(CDC* dc, CWnd* control, std::initializer_list<std::pair<int, int32_t>> swatches);

}  // namespace mapswatch
