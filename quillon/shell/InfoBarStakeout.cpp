/*
 * Holds what the stakeout readout bars share: the command-to-code table, the parsing of direction
 * texts, the mapping between cell index and the six stored codes, and the base bar. A tap on a
 * cell records the active cell and opens the derived bar's menu. The chosen command becomes a code
 * through the table, and SetItem writes it back through the derived bar's WriteCodes.
 * RefreshItems, also run on each position update, turns every code into label and value text
 * through the derived bar's Item.
 */
#include "shell/InfoBarStakeout.h"

#include <charconv>
#include <cmath>
#include <string>

#include "res/InfoBarStakeoutDialogs.h"
#include "shell/FrameMessages.h"

int StakeoutBarCommandCode(StakeoutBar bar, UINT command) {
  // Columns: point, line, curve and road bars; -1 no entry.
  struct Row {
    UINT command;
    int code[4];
  };
  static const Row kRows[] = {
      {32980, {50, 50, 50, 50}}, {32870, {51, 51, 51, 51}}, {32871, {52, 52, 52, 52}}, {32872, {53, 53, 53, 53}},
      {32873, {54, 54, 54, 54}}, {32874, {55, 55, 55, 55}}, {32875, {56, 56, 56, 56}}, {32852, {1, 1, 1, 1}},
      {32853, {2, 2, 2, 2}},     {32854, {3, 3, 3, 3}},     {32855, {4, 4, 4, 4}},     {32856, {5, 5, 5, 5}},
      {32857, {6, 6, 6, 6}},     {32858, {7, 7, 7, 7}},     {32868, {8, 8, 8, 8}},     {32859, {9, 9, 9, 9}},
      {32860, {10, 10, 10, 10}}, {32861, {11, 11, 11, 11}}, {32862, {12, 12, 12, 12}}, {32978, {70, 70, 70, 80}},
      {32879, {71, 71, 71, 81}}, {32880, {72, 72, 72, -1}}, {32881, {73, 73, 73, -1}}, {32942, {80, 80, -1, -1}},
      {32943, {81, 81, -1, -1}}, {32964, {-1, -1, -1, 29}}, {32965, {-1, 90, -1, -1}}, {32966, {-1, 91, -1, -1}},
      {32967, {-1, 92, -1, -1}}, {32968, {-1, 93, -1, -1}}, {32951, {-1, 94, -1, -1}}, {32969, {-1, 95, -1, -1}},
      {32995, {-1, 96, -1, -1}},
  };
  // A linear search where the first matching row wins. The enum's order Point, Line, Curve, Road
  // gives the column index, so 32978 yields 70 on the line bar and 80 on the road bar, and 32880
  // yields -1 on the road bar.
  for (const Row& row : kRows)
    if (row.command == command) return row.code[static_cast<int>(bar)];
  return -1;
}

void StakeoutDirection(const CString& text, const char16_t* above, const char16_t* below, CString& label,
                       CString& value) {
  // The leading number, in C notation whatever the locale; text without one reads as 0.
  const std::string utf8 = text.ToUtf8();
  const char* first = utf8.c_str();
  const char* last = first + utf8.size();
  while (first < last && (*first == ' ' || *first == '\t')) ++first;
  // from_chars accepts a leading minus but not a plus, so the plus is stepped over here.
  if (first < last && *first == '+') ++first;
  double number = 0.0;
  // Parsing stops at the first character that cannot continue the number, so "-0.3456m" reads as
  // -0.3456. Any failure, out of range included, resets it to 0, which then picks `below`.
  if (std::from_chars(first, last, number).ec != std::errc()) number = 0.0;
  label = number < 1e-6 ? below : above;
  // No guidance yet (empty before the task's first fix) is not a distance of 0.
  if (text == u"?" || text.IsEmpty()) {
    value = text;
    return;
  }
  // "-0.3456m" becomes "0.346m" under the `below` label; the sign survives only in the choice of
  // label.
  value.Format(u"%.3fm", std::fabs(number));
}

int ShowInformationCode(const Stakeout_ShowInformation& info, int index) {
  const int codes[6] = {info.Show1_1, info.Show1_2, info.Show2_1, info.Show2_2, info.Show3_1, info.Show3_2};
  // An index outside 0..5 reads as -1 instead of reaching past the six codes, so callers may pass
  // any index.
  return (index >= 0 && index < 6) ? codes[index] : -1;
}

void SetShowInformationCode(Stakeout_ShowInformation& info, int index, int code) {
  int* codes[6] = {&info.Show1_1, &info.Show1_2, &info.Show2_1, &info.Show2_2, &info.Show3_1, &info.Show3_2};
  // Likewise an index outside 0..5 changes nothing, and the caller's later write stores the six
  // codes unchanged.
  if (index >= 0 && index < 6) *codes[index] = code;
}

// ---------------------------------------------------------------- the bar

IMPLEMENT_DYNAMIC(CInfoBarStakeoutDlg, CDialogBar)

CInfoBarStakeoutDlg::CInfoBarStakeoutDlg(StakeoutBar kind, UINT idd, int fontHeight)
    : m_Kind(kind), m_nFontHeight(fontHeight) {
  // The template CDialogBar creates the window from, chosen by each derived bar.
  m_nIDTemplate = idd;
  RegisterInfoBarStakeoutDialogs();
}

BOOL CInfoBarStakeoutDlg::StatusItem(int code, const char16_t* heightLabel, CString& label, CString& value) {
  // Codes outside these ranges never reach the shared status lookup, so a derived bar can give
  // them other meanings.
  if (!((code >= 1 && code <= 12) || (code >= 21 && code <= 26))) return FALSE;
  if (!infobar::StatusItem(code, label, value)) return FALSE;
  if (code == 3) label = heightLabel;
  return TRUE;
}

BOOL CInfoBarStakeoutDlg::GuidanceItem(const StakeoutGuidanceTexts& texts, int code, BOOL point, CString& label,
                                       CString& value) {
  struct Direction {
    const char16_t* above;
    const char16_t* below;
  };
  static const Direction kPlain[3] = {{u"向北", u"向南"}, {u"向东", u"向西"}, {u"向上", u"向下"}};
  static const Direction kPoint[3] = {{u"点向北", u"点向南"}, {u"点向东", u"点向西"}, {u"点向上", u"点向下"}};
  switch (code) {
    case 50:
      label = u"目标";
      value = texts.At(0);
      return TRUE;
    case 51:
      label = point ? u"点距离" : u"距离";
      value = texts.At(1);
      return TRUE;
    case 52:
      label = point ? u"点方位" : u"方位";
      value = texts.At(2);
      return TRUE;
    case 53:
    case 54:
    case 55: {
      // Codes 53..55 pick their label pair by code-53 and their text by code-50: 54 takes the
      // second pair and text 4.
      const Direction& d = (point ? kPoint : kPlain)[code - 53];
      StakeoutDirection(texts.At(code - 50), d.above, d.below, label, value);
      return TRUE;
    }
    case 56:
      label = u"剩余";
      value = texts.At(6);
      return TRUE;
    default:
      return FALSE;
  }
}

CString CInfoBarStakeoutDlg::FormatItem(int code) {
  CString label, value;
  // Clearing both makes an unknown code give CellText two empty strings, whatever Item may have
  // left in them.
  if (!Item(code, label, value)) {
    label.Empty();
    value.Empty();
  }
  return infobar::CellText(label, value);
}

void CInfoBarStakeoutDlg::RefreshItems() {
  if (!GetSafeHwnd()) return;
  const Stakeout_ShowInformation codes = ReadCodes();
  for (int i = 0; i < infobar::kCellCount; ++i) m_Cells.SetText(i, FormatItem(ShowInformationCode(codes, i)));
}

int CInfoBarStakeoutDlg::SetItem(int cell, int code) {
  // Read, change one entry, write back, so the other five cells keep their codes.
  Stakeout_ShowInformation codes = ReadCodes();
  SetShowInformationCode(codes, infobar::CellIndexOfNumber(cell), code);
  WriteCodes(codes);
  RefreshItems();
  return 1;
}

void CInfoBarStakeoutDlg::ShowItemMenu(int x, int y) { infobar::TrackBarMenu(this, ItemMenu(), x, y); }

BOOL CInfoBarStakeoutDlg::OnInitDialog() {
  CDialogBar::OnInitDialog();
  // Runs DoDataExchange, which hands the cell controls to m_Cells before Setup applies the font
  // height.
  UpdateData(FALSE);
  // The codes are the tasks', loaded with the project's settings.
  m_Cells.Setup(m_nFontHeight);
  return TRUE;
}

void CInfoBarStakeoutDlg::DoDataExchange(CDataExchange* dx) {
  CDialogBar::DoDataExchange(dx);
  m_Cells.Exchange(dx);
}

LRESULT CInfoBarStakeoutDlg::OnPositionUpdate(WPARAM, LPARAM) {
  RefreshItems();
  return 0;
}

void CInfoBarStakeoutDlg::OnCellTap(UINT id) {
  // Kept so that OnItemCommand writes the chosen code into this cell.
  m_nActiveCell = infobar::CellNumberOfId(id);
  const CRect r = m_Cells.ScreenRectOfId(id);
  ShowItemMenu(r.left, r.top);
}

void CInfoBarStakeoutDlg::OnItemCommand(UINT command) {
  const int code = CommandCode(command);
  // A command with no entry for this bar (-1) leaves the layout alone.
  if (code >= 0) SetItem(m_nActiveCell, code);
}

BEGIN_MESSAGE_MAP(CInfoBarStakeoutDlg, CDialogBar)
ON_MESSAGE(WM_POSITION_UPDATE, OnPositionUpdate)
ON_COMMAND_RANGE(1000, 1000, OnCellTap)
ON_COMMAND_RANGE(1112, 1112, OnCellTap)
ON_COMMAND_RANGE(1003, 1003, OnCellTap)
ON_COMMAND_RANGE(1004, 1004, OnCellTap)
ON_COMMAND_RANGE(1016, 1016, OnCellTap)
ON_COMMAND_RANGE(1015, 1015, OnCellTap)
END_MESSAGE_MAP()
