/*
 * Helpers shared by the information bars. Cell lookups go by position through the parallel tables
 * kCellIds and kCellNumbers. Status items copy texts the frame has already formatted, and icon
 * sizes come from g_ScreenMetrics. Requests to the view or the frame are sent synchronously
 * through g_pMainFrame. CInfoBarCells wraps the six cell buttons: Exchange binds them, Setup gives
 * them one shared font, and the accessors ignore a bad index or a cell without a window.
 */
#include "shell/InfoBarCommon.h"

#include "platform/Menu.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

namespace infobar {

// Linear search over the six numbers: 21 gives 2, and 13 gives -1.
int CellIndexOfNumber(int cellNumber) {
  for (int i = 0; i < kCellCount; ++i)
    if (kCellNumbers[i] == cellNumber) return i;
  return -1;
}

int CellIndexOfId(UINT id) {
  for (int i = 0; i < kCellCount; ++i)
    if (kCellIds[i] == id) return i;
  return -1;
}

// Goes through the position: id 1003 is at position 2, so its cell number is 21.
int CellNumberOfId(UINT id) {
  const int i = CellIndexOfId(id);
  return i < 0 ? -1 : kCellNumbers[i];
}

// A label of PDOP and a value of 1.8 give PDOP:1.8.
CString CellText(const CString& label, const CString& value) {
  CString text;
  text.Format(u"%s:%s", static_cast<LPCTSTR>(label), static_cast<LPCTSTR>(value));
  return text;
}

namespace {

struct StatusEntry {
  int code;
  const char16_t* label;
  int text;  // entry of the frame's status texts
};

// Searched by code, and the first match wins. Codes 13 to 20 have no entry; code 27 is built in
// StatusItem instead.
constexpr StatusEntry kStatusItems[] = {
    {1, u"纬度", PositionStatusText::Latitude},
    {2, u"经度", PositionStatusText::Longitude},
    {3, u"高程", PositionStatusText::EllipsoidHeight},
    {4, u"北x", PositionStatusText::GridNorth},
    {5, u"东y", PositionStatusText::GridEast},
    {6, u"高h", PositionStatusText::GridHeight},
    {7, u"PDOP", PositionStatusText::PDOP},
    {8, u"时间", PositionStatusText::LocalTime},
    {9, u"GPS", PositionStatusText::Solution},
    {10, u"差分", PositionStatusText::CorrectionFormat},
    {11, u"HRMS", PositionStatusText::HorizontalAccuracy},
    {12, u"VRMS", PositionStatusText::VerticalAccuracy},
    {21, u"高差", PositionStatusText::StoredHeightDifference},
    {22, u"平距", PositionStatusText::StoredHorizontalDistance},
    {23, u"斜距", PositionStatusText::StoredSlopeDistance},
    {24, u"里程", PositionStatusText::RunningDistance},
    {25, u"航向", PositionStatusText::Course},
    {26, u"速度", PositionStatusText::Speed},
    {28, u"延迟", PositionStatusText::CorrectionAge},
};

}  // namespace

BOOL StatusItem(int code, CString& label, CString& value) {
  if (!g_pMainFrame) return FALSE;
  const PositionStatusText& status = g_pMainFrame->m_StatusText;
  // Used 8 and in view 12 give 8/12. An empty in-view text still returns TRUE, with an empty
  // value.
  if (code == 27) {
    // Satellites used, then in view; nothing before the first count.
    label = u"卫星";
    value = status[PositionStatusText::SatellitesInView].IsEmpty()
                ? CString()
                : status[PositionStatusText::SatellitesUsed] + u"/" + status[PositionStatusText::SatellitesInView];
    return TRUE;
  }
  for (const StatusEntry& e : kStatusItems) {
    if (e.code != code) continue;
    label = e.label;
    value = status[e.text];
    return TRUE;
  }
  // When no entry matches, label and value are left as they were.
  return FALSE;
}

CSize IconButtonSize() { return CSize(g_ScreenMetrics[5], g_ScreenMetrics[6]); }

CSize BigIconButtonSize() { return CSize(g_ScreenMetrics[3], g_ScreenMetrics[4]); }

void SetupIconButton(CIconButton& button, UINT iconId, CSize size, BOOL drawFrame) {
  button.SetDrawFrame(drawFrame);
  button.SetIcon(iconId, size.cx, size.cy);
}

void ChangeIcon(CIconButton& button, UINT iconId) {
  CSize size(button.cx, button.cy);
  // A button whose width or height is zero or negative takes the normal icon size of the screen.
  if (size.cx <= 0 || size.cy <= 0) size = IconButtonSize();
  button.SetIcon(iconId, size.cx, size.cy);
  // The repaint is skipped before the button has its window.
  if (button.GetSafeHwnd()) button.Invalidate(TRUE);
}

void TrackBarMenu(CWnd* owner, UINT menuId, int x, int y) {
  CMenu menu;
  if (!menu.LoadMenu(menuId)) return;
  // A menu without a first popup shows nothing but is still destroyed below.
  if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_BOTTOMALIGN, x, y, owner);
  menu.DestroyMenu();
}

LRESULT SendViewCommand(LPARAM code) {
  if (!g_pMainFrame || !g_pMainFrame->m_hWndView) return 0;
  // SendMessage waits for the view to handle the request and returns the view's result.
  return ::SendMessage(g_pMainFrame->m_hWndView, WM_VIEW_COMMAND, 0, code);
}

void RunFrameCommand(UINT id) {
  if (!g_pMainFrame || !g_pMainFrame->GetSafeHwnd()) return;
  // The command id goes in the low word with notification 0, as for a menu choice, and with no
  // control handle.
  g_pMainFrame->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

}  // namespace infobar

void CInfoBarCells::Exchange(CDataExchange* dx) {
  // The cells are bound in table order, so m_btnCell[i] is always the control kCellIds[i].
  for (int i = 0; i < infobar::kCellCount; ++i) DDX_Control(dx, static_cast<int>(infobar::kCellIds[i]), m_btnCell[i]);
}

void CInfoBarCells::Setup(int fontHeight) {
  LOGFONT lf{};
  lf.lfHeight = fontHeight;
  lf.lfWeight = 700;
  const char16_t face[] = u"宋体";
  // Copies the face name with its terminator, limited to LF_FACESIZE; the rest of lfFaceName stays
  // zero from the lf{} initialisation.
  for (size_t i = 0; i < sizeof(face) / sizeof(face[0]) && i < LF_FACESIZE; ++i) lf.lfFaceName[i] = face[i];
  // The old font is deleted first so Setup can run again; each cell is then handed the new font.
  m_Font.DeleteObject();
  m_Font.CreateFontIndirect(&lf);
  for (CButtonEx& cell : m_btnCell) {
    // Cells that have no window yet are skipped, so Setup called before the bar exists styles
    // nothing.
    if (!cell.GetSafeHwnd()) continue;
    cell.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_Font)), TRUE);
    cell.SetTextColor(RGB(0, 0, 136));
    cell.SetFlat(TRUE, TRUE);
  }
}

void CInfoBarCells::SetText(int index, const CString& text) {
  if (index < 0 || index >= infobar::kCellCount || !m_btnCell[index].GetSafeHwnd()) return;
  m_btnCell[index].SetWindowText(text);
}

CString CInfoBarCells::Text(int index) const {
  CString text;
  if (index >= 0 && index < infobar::kCellCount && m_btnCell[index].GetSafeHwnd())
    m_btnCell[index].GetWindowText(text);
  return text;
}

CButtonEx* CInfoBarCells::CellOfId(UINT id) {
  const int i = infobar::CellIndexOfId(id);
  // Returns the cell at the same position as the id in kCellIds.
  return i < 0 ? nullptr : &m_btnCell[i];
}

CRect CInfoBarCells::ScreenRectOfId(UINT id) const {
  CRect r(0, 0, 0, 0);
  const int i = infobar::CellIndexOfId(id);
  if (i >= 0 && m_btnCell[i].GetSafeHwnd()) m_btnCell[i].GetWindowRect(&r);
  return r;
}
