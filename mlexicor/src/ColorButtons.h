// The colour buttons of the style dialogs: owner-drawn buttons that show
// only their colour.
#pragma once

#include "platform/ui.h"

// Fills the button's client area with the colour.
void PaintColorButton(CWnd* button, COLORREF color);
// Runs the colour dialog (no preset colour); on OK the colour is replaced
// and TRUE returned.
BOOL PickColor(CWnd* parent, COLORREF& color);
// The answer to a control colour request for one of the buttons: its face
// filled, and the stock null brush so nothing paints over it. Null when the
// control is none of them.
HBRUSH ColorButtonBrush(CWnd* dialog, CWnd* control, const int* ids, const COLORREF* colors, int count);
