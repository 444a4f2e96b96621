/*
 * Runs the general readout bar. Six cell codes start from constructor defaults, and LoadConfig may
 * then replace them from the settings file. A tap on a cell records which cell is active and opens
 * the item menu. The chosen menu command maps to an item code, which SetItem stores, saves and
 * shows. Each position update rewrites all six cell texts from their codes. The
 * attribute-collection bar reuses all of this with another default for cell 31.
 */
#include "shell/InfobarGeneralDlg.h"

#include "platform/Markup.h"
#include "project/PointData.h"
#include "project/PointManage.h"
#include "res/InfoBarTopDialogs.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "shell/InfobarGIS_InformationDlg.h"

namespace {

// The item menu's commands and the item each sets.
struct ItemCommand {
  UINT command;
  int code;
};
// Several menu ids share one item code per entry; a command not listed here maps to -1 and is
// ignored.
constexpr ItemCommand kItemCommands[] = {
    {32796, 0},  {32852, 1},  {32853, 2},  {32854, 3},  {32855, 4},  {32856, 5},  {32857, 6},
    {32858, 7},  {32868, 8},  {32859, 9},  {32860, 10}, {32861, 11}, {32862, 12}, {32811, 21},
    {32805, 22}, {32806, 23}, {32807, 25}, {32808, 26}, {32803, 27}, {32804, 28},
};

// The XML element names, in the same order as m_ShowInformation.
const char16_t* const kShowNames[infobar::kCellCount] = {u"Show1_1", u"Show1_2", u"Show2_1",
                                                         u"Show2_2", u"Show3_1", u"Show3_2"};

}  // namespace

IMPLEMENT_DYNAMIC(CInfobarGeneralDlg, CDialogBar)
IMPLEMENT_DYNAMIC(CInfobarGIS_InformationDlg, CInfobarGeneralDlg)

BEGIN_MESSAGE_MAP(CInfobarGeneralDlg, CDialogBar)
ON_MESSAGE(WM_POSITION_UPDATE, OnPositionUpdate)
ON_COMMAND_RANGE(1000, 1000, OnCell)
ON_COMMAND_RANGE(1112, 1112, OnCell)
ON_COMMAND_RANGE(1003, 1003, OnCell)
ON_COMMAND_RANGE(1004, 1004, OnCell)
ON_COMMAND_RANGE(1016, 1016, OnCell)
ON_COMMAND_RANGE(1015, 1015, OnCell)
ON_COMMAND_RANGE(32796, 32796, OnItemCommand)
ON_COMMAND_RANGE(32852, 32862, OnItemCommand)
ON_COMMAND_RANGE(32868, 32868, OnItemCommand)
ON_COMMAND_RANGE(32811, 32811, OnItemCommand)
ON_COMMAND_RANGE(32805, 32808, OnItemCommand)
ON_COMMAND_RANGE(32803, 32804, OnItemCommand)
END_MESSAGE_MAP()

CInfobarGeneralDlg::CInfobarGeneralDlg() : CInfobarGeneralDlg(10) {}

// The default codes for cells 11, 12, 21, 22, 31 and 32, with cell 31 supplied by the caller: 10
// for the general bar and 27 for the attribute-collection bar.
CInfobarGeneralDlg::CInfobarGeneralDlg(int show31) : m_ShowInformation{0, 9, 11, 12, show31, 7} {
  RegisterInfoBarTopDialogs();
}

CInfobarGIS_InformationDlg::CInfobarGIS_InformationDlg() : CInfobarGeneralDlg(27) {}

void CInfobarGeneralDlg::DoDataExchange(CDataExchange* dx) {
  CDialogBar::DoDataExchange(dx);
  m_Cells.Exchange(dx);
}

// LoadConfig runs after the cells are set up. A missing or unreadable file leaves the defaults in
// place, and the texts are first written on the next position update.
BOOL CInfobarGeneralDlg::OnInitDialog() {
  CDialogBar::OnInitDialog();
  UpdateData(FALSE);
  m_Cells.Setup(13);
  LoadConfig();
  return TRUE;
}

// Buttons whose handlers live in the bar stay enabled.
void CInfobarGeneralDlg::OnUpdateCmdUI(CFrameWnd* target, BOOL) { CDialogBar::OnUpdateCmdUI(target, FALSE); }

// The position itself is not read here; each item takes its own data when it is formatted.
LRESULT CInfobarGeneralDlg::OnPositionUpdate(WPARAM, LPARAM) {
  RefreshItems();
  return 0;
}

void CInfobarGeneralDlg::RefreshItems() {
  if (!GetSafeHwnd()) return;
  for (int i = 0; i < infobar::kCellCount; ++i) m_Cells.SetText(i, FormatItem(m_ShowInformation[i]));
}

// Code 0 is the name of the last survey point, or "?" when there is none or no frame exists. Any
// code the status items do not know shows "?" for both label and value.
CString CInfobarGeneralDlg::FormatItem(int code) {
  CString label, value;
  if (code == 0) {
    label = u"点名";
    PointData point;
    if (g_pMainFrame && g_pMainFrame->m_PointManage.GetLastPoint(point, POINTTYPE_SURVEY))
      value = point.NAME;
    else
      value = u"?";
  } else if (!infobar::StatusItem(code, label, value)) {
    label = u"?";
    value = u"?";
  }
  return infobar::CellText(label, value);
}

// Works on a copy of the codes. An unknown cell number changes no code but still rewrites the file
// and refreshes the cells.
int CInfobarGeneralDlg::SetItem(int cell, int code) {
  int codes[infobar::kCellCount];
  for (int i = 0; i < infobar::kCellCount; ++i) codes[i] = m_ShowInformation[i];
  const int index = infobar::CellIndexOfNumber(cell);
  if (index >= 0) codes[index] = code;
  for (int i = 0; i < infobar::kCellCount; ++i) m_ShowInformation[i] = codes[i];
  SaveConfig();
  RefreshItems();
  return 1;
}

// Empty while there is no frame, which makes both SaveConfig and LoadConfig return FALSE.
CString CInfobarGeneralDlg::ConfigPath() {
  CString path;
  if (g_pMainFrame) path.Format(u"%s\\InfoGeneral.cfg", static_cast<LPCTSTR>(g_pMainFrame->m_strProgramFolder));
  return path;
}

// Writes HEAD, then InfoGeneralConfig, holding a version element and a ShowInformation element
// with one child per cell.
BOOL CInfobarGeneralDlg::SaveConfig() {
  const CString path = ConfigPath();
  if (path.IsEmpty()) return FALSE;
  CMarkup xml;
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  xml.AddElem(u"HEAD");
  xml.IntoElem();
  xml.AddElem(u"InfoGeneralConfig");
  xml.IntoElem();
  xml.AddElem(u"Ver", u"1.0.1.1");
  xml.AddElem(u"ShowInformation");
  xml.IntoElem();
  for (int i = 0; i < infobar::kCellCount; ++i) {
    CString text;
    text.Format(u"%d", m_ShowInformation[i]);
    xml.AddElem(kShowNames[i], text);
  }
  return xml.Save(path) ? TRUE : FALSE;
}

// Returns TRUE once the outer two elements are found, even when ShowInformation is absent.
BOOL CInfobarGeneralDlg::LoadConfig() {
  const CString path = ConfigPath();
  CMarkup xml;
  if (path.IsEmpty() || !xml.Load(path)) return FALSE;
  if (!xml.FindElem(u"HEAD")) return FALSE;
  xml.IntoElem();
  if (!xml.FindElem(u"InfoGeneralConfig")) return FALSE;
  xml.IntoElem();
  if (xml.FindElem(u"Ver")) xml.GetData();  // kept, never compared
  // Resets the position so ShowInformation is found whether it comes before or after the version
  // element.
  xml.ResetMainPos();
  if (xml.FindElem(u"ShowInformation")) {
    xml.IntoElem();
    // Each child looked for on its own: a missing one keeps its code.
    for (int i = 0; i < infobar::kCellCount; ++i) {
      xml.ResetMainPos();
      // _ttoi turns non-numeric text into 0, so a garbled entry shows the point-name item.
      if (xml.FindElem(kShowNames[i])) m_ShowInformation[i] = _ttoi(xml.GetData());
    }
  }
  return TRUE;
}

void CInfobarGeneralDlg::ShowItemMenu(int x, int y) { infobar::TrackBarMenu(this, IDR_ITEM_MENU, x, y); }

// The active cell must be recorded before the menu opens, because the command arrives later
// through OnItemCommand.
void CInfobarGeneralDlg::OnCell(UINT id) {
  m_nActiveCell = infobar::CellNumberOfId(id);
  const CRect r = m_Cells.ScreenRectOfId(id);
  ShowItemMenu(r.left, r.top);
}

int CInfobarGeneralDlg::ItemOfCommand(UINT id) {
  for (const ItemCommand& c : kItemCommands)
    if (c.command == id) return c.code;
  return -1;
}

// A command with no item code leaves the cells untouched.
void CInfobarGeneralDlg::OnItemCommand(UINT id) {
  const int code = ItemOfCommand(id);
  if (code >= 0) SetItem(m_nActiveCell, code);
}
