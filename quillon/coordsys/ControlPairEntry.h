// Entering the two points of a control pair through the point-entry dialog,
// shared by the control-pair dialog and the one-point correction: the known
// point in the current grid (x, y, h "%.4f") and the same point in WGS 84
// (B, L as packed d.mmss texts, H "%.4f").
#pragma once

#include "cartwell/CoordinateCalculate.h"
#include "platform/ui.h"

class CIconButton;

struct PairEntryOptions {
  // The receiver buttons of the point-entry dialog (base and current fix).
  BOOL ShowReceiverButtons = TRUE;
  // Decimals of the seconds in the packed latitude and longitude texts.
  int SecondDecimals = 12;
};

// Each opens the point-entry dialog, preset from the pair when the point is
// set; after OK with an acceptable name (no comma, line break or path
// character: it becomes a field of a comma-separated line) the pair takes the
// point, the point counts as set and the button shows its name with the
// "set" icon. FALSE when cancelled or refused; the pair is then unchanged.
BOOL EnterKnownPoint(CWnd* parent, ControlCoordinateLibraryData& pair, int& set, CIconButton& button,
                     const PairEntryOptions& options);
BOOL EnterWgs84Point(CWnd* parent, ControlCoordinateLibraryData& pair, int& set, CIconButton& button,
                     const PairEntryOptions& options);

// A point button showing a name with the set or unset icon.
void ShowPointButton(CIconButton& button, const CString& name, BOOL set);
