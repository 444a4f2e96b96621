// What the information bars around the map share: the six readout cells
// with their look, the item texts taken from the frame's status texts, the
// icon-button sizes of the screen, item menus that open upwards from a cell,
// and the requests a bar makes of the view and of the frame.
#pragma once

#include "common/ButtonEx.h"
#include "common/IconButton.h"
#include "platform/ControlBar.h"

namespace infobar {

// The readout cells: control ids and cell numbers (row digit, column
// digit), both in the order the cells are refreshed.
inline constexpr int kCellCount = 6;
inline constexpr UINT kCellIds[kCellCount] = {1000, 1112, 1003, 1004, 1016, 1015};
inline constexpr int kCellNumbers[kCellCount] = {11, 12, 21, 22, 31, 32};
// Position 0..5 of a cell number or a cell id; -1 for any other.
int CellIndexOfNumber(int cellNumber);
int CellIndexOfId(UINT id);
// The cell number of a cell id; -1 for any other id.
int CellNumberOfId(UINT id);

// One cell's text: label, colon, value.
CString CellText(const CString& label, const CString& value);

// The items that show one of the frame's status texts: codes 1 to 12 and
// 21 to 28 of the general bars' table (code 3 labelled "高程"). FALSE, with
// nothing written, for any other code or without a frame.
BOOL StatusItem(int code, CString& label, CString& value);

// Icon sizes from the screen-metric table: the top bar and the tool columns
// (64 x 64, or 32 x 32 on a small screen), the icon menu bar (128 x 128 or
// 64 x 64); the save-state bars use a fixed size.
CSize IconButtonSize();
CSize BigIconButtonSize();
inline constexpr int kSaveBarIconSize = 20;

// An icon button as the bars draw it: without the push-button frame (the
// icon menu bar keeps it) and with the icon at the given size.
void SetupIconButton(CIconButton& button, UINT iconId, CSize size, BOOL drawFrame = FALSE);
// Another icon at the button's present size, repainted at once.
void ChangeIcon(CIconButton& button, UINT iconId);

// Loads the menu, tracks its first popup bottom-aligned at the screen point
// (so it opens upwards from y), owned by owner, which then receives the
// chosen command; the menu is destroyed afterwards.
void TrackBarMenu(CWnd* owner, UINT menuId, int x, int y);

// A request to the map view (WM_VIEW_COMMAND, wParam 0); 0 without a view.
LRESULT SendViewCommand(LPARAM code);
// A command of the frame, run as if chosen from the frame's menu.
void RunFrameCommand(UINT id);

}  // namespace infobar

// The six readout cells of a bar, kept as a member of the bar.
class CInfoBarCells {
 public:
  CInfoBarCells() = default;
  CInfoBarCells(const CInfoBarCells&) = delete;
  CInfoBarCells& operator=(const CInfoBarCells&) = delete;

  // Binds the six cell buttons to their controls; from the bar's DoDataExchange.
  void Exchange(CDataExchange* dx);
  // The cells' look, once in OnInitDialog: bold "宋体" of the given pixel
  // height handed to each cell, dark blue text, flat.
  void Setup(int fontHeight);
  void SetText(int index, const CString& text);
  CString Text(int index) const;
  // The cell of a control id; null for any other id.
  CButtonEx* CellOfId(UINT id);
  // A cell's window rectangle in screen coordinates (empty before the bar
  // has its window).
  CRect ScreenRectOfId(UINT id) const;

  CButtonEx m_btnCell[infobar::kCellCount];
  // Valid as long as the bar: the cells draw with it.
  CFont m_Font;
};
