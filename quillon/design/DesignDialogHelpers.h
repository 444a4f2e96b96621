// What the design dialogs share: point buttons, angle and number texts and
// the warning boxes.
#pragma once

#include <functional>

#include "cartwell/SurveyCoord.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CRoadDesign;
class CRoadDesignFile;

namespace design {

// Angles are typed as packed d.mmss text and kept in decimal degrees.
CString AngleText(double degrees);
double AngleFromText(const CString& text);
CString Number4(double value);

// A point button: its resource label and icon 185 until set, then the
// point's "(%.4f, %.4f)" and icon 184.
void ShowPointButton(CIconButton& button, const SurveyCoord& point, BOOL set, const char16_t* label);
// Asks for a plane point in the point entry dialog, preset when `set`; on OK
// takes the name, x, y and h (the code stays as it was).
BOOL PickPlanePoint(CWnd* parent, SurveyCoord& point, BOOL set);

int Warn(CWnd* parent, const char16_t* text);

// The key points (200 m, type "0") or computed points (20 m, type "2") of
// a computed road, exported to "<roadPath>.txt" and read back into the
// list; FALSE after telling the user when the alignment does not load.
BOOL ShowRoadPoints(CWnd* parent, CListCtrl& list, const CString& roadPath, BOOL computed);
void SetIcons(CIconButton& ok, CIconButton& cancel);

// Shows sub-menu `submenu` of menu `menuId` bottom-aligned 10 pixels below
// the button and 6 pixels left of it; its command goes to owner.
void PopupAtButton(CWnd* owner, UINT menuId, int submenu, CWnd& button);
// Asks for a file name ("*<ext>") and writes the road file there with save,
// telling the user how it went.
void ExportRoadFile(CWnd* parent, const char16_t* ext, const std::function<int(CString)>& save);
// Asks for the interval options (kept through design's settings) and a
// ".dat" name and exports the computed road's stakes: on the centre line,
// or at the options' side offset when `sideOffset`.
void ExportRoadCoordinates(CWnd* parent, CRoadDesignFile& design, CRoadDesign& road, BOOL sideOffset);

}  // namespace design
