/*
 * Builds three dialog templates (the main Linkdial dialog, its landscape form and a command-tip
 * list) and passes all three at once to RegisterDialogTemplates through RegisterAll. RegisterAll
 * is handed to the ResourceTable kTables and is also called by RegisterLinkdialDialogs, which runs
 * it at most once per process. Each template is a DlgTemplate filled with controls by ID and
 * position, plus comboItems that give each combo box its list by control ID.
 */
#include "res/LinkdialDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

// The one style that all three templates share.
constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Used by the six boxes that only show values: 1013 to 1016, 1022 and 1023.
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP;
// Used by the port box and both baud boxes; the port box adds CBS_SORT.
constexpr DWORD kEditableCombo = CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;

DlgTemplate MainTemplate() {
  DlgTemplate t{IDD_LINKDIAL_DIALOG, u"Linkdial", 143, 156, u"System", 9, kDialogStyle, {}};
  auto& c = t.items;
  static const char16_t* const labels[8] = {u"1:", u"2:", u"3:", u"4:", u"5:", u"6:", u"7:", u"8:"};
  static const int rows[4] = {7, 21, 34, 47};
  // Odd channels in the left column, even ones in the right.
  for (int ch = 0; ch < 8; ++ch) {
    // Channel ch sits in row ch / 2 and in column ch % 2. For example, ch = 5 falls in the right
    // column at y = rows[2] = 34, with its label at (72, 37) and edit box 1008 at (88, 34).
    const bool right = ch % 2 == 1;
    const int y = rows[ch / 2];
    c.push_back(LText(labels[ch], IDC_STATIC, right ? 72 : 6, y + 3, 14, 8));
    // The edit IDs run 1003 to 1010, in the same order as channel list 1012's entries 1 to 8.
    c.push_back(EditText(1003 + ch, right ? 88 : 23, y, 40, 14));
  }
  c.push_back(PushButton(u"还原默认值", 1019, 4, 62, 46, 14));
  c.push_back(LText(u"当前通道:", IDC_STATIC, 55, 65, 36, 8));
  c.push_back(ComboBox(1012, 92, 63, 36, 100));
  c.push_back(LText(u"固件:", IDC_STATIC, 2, 78, 20, 8));
  c.push_back(EditText(1013, 23, 76, 40, 14, kReadOnly));
  c.push_back(LText(u"频率:", IDC_STATIC, 66, 78, 21, 8));
  c.push_back(EditText(1014, 88, 76, 40, 14, kReadOnly));
  c.push_back(LText(u"型号:", IDC_STATIC, 2, 93, 20, 8));
  c.push_back(EditText(1015, 23, 90, 40, 14, kReadOnly));
  c.push_back(LText(u"功率:", IDC_STATIC, 66, 93, 21, 8));
  c.push_back(EditText(1016, 88, 90, 40, 14, kReadOnly));
  c.push_back(LText(u"SN:", IDC_STATIC, 2, 104, 20, 8));
  c.push_back(EditText(1022, 23, 103, 40, 12, kReadOnly));
  c.push_back(LText(u"硬件:", IDC_STATIC, 66, 104, 21, 8));
  c.push_back(EditText(1023, 88, 103, 40, 12, kReadOnly));
  // The protocol list shows its longest name and the baud boxes six digits
  // beside their arrows at the small screen too: the boxes take the room
  // the design left at the right, the port box keeps its width.
  c.push_back(LText(u"协议:", IDC_STATIC, 2, 118, 20, 8));
  c.push_back(ComboBox(1011, 23, 115, 50, 64));
  c.push_back(LText(u"波特率:", IDC_STATIC, 74, 117, 28, 8));
  // 102 + 41 = 143, so this box ends exactly at the template's width, and so does box 1001 below
  // it.
  c.push_back(ComboBox(1024, 102, 115, 41, 94, kEditableCombo));
  c.push_back(LText(u"端口:", IDC_STATIC, 2, 129, 20, 8));
  // The port box keeps width 36, as the layout comment above says.
  c.push_back(ComboBox(1002, 23, 127, 36, 101, kEditableCombo | CBS_SORT));
  c.push_back(LText(u"波特率:", IDC_STATIC, 74, 129, 28, 8));
  c.push_back(ComboBox(1001, 102, 127, 41, 113, kEditableCombo));
  c.push_back(PushButton(u"打开串口", 1000, 1, 140, 37, 14));
  c.push_back(PushButton(u"读取", 1021, 36, 140, 37, 14));
  c.push_back(PushButton(u"设置", 1017, 71, 140, 37, 14));
  c.push_back(PushButton(u"退出", 1018, 105, 140, 37, 14));
  // Each entry gives a combo's control ID and then its list, in the order shown.
  t.comboItems = {
      {1012, {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"}},
      {1011, {u"Trimtalk", u"Direct", u"TransMDS", u"Trimark3", u"South", u"TRANSEOT"}},
      {1024, {u"9600", u"19200", u"38400", u"57600", u"115200"}},
      {1002, {u"COM1", u"COM2", u"COM3", u"COM4", u"COM5", u"COM6", u"COM7", u"COM8", u"COM9"}},
      {1001, {u"19200", u"38400", u"57600", u"115200"}},
  };
  return t;
}

// The landscape template holds none of the dialog's controls.
DlgTemplate WideTemplate() {
  DlgTemplate t{IDD_LINKDIAL_DIALOG_WIDE, u"Linkdial", 210, 129, u"System", 9, kDialogStyle, {}};
  // The only control here is one empty centred text.
  t.items.push_back(CText(u"", 200, 12, 58, 186, 12));
  return t;
}

DlgTemplate CmdTipTemplate() {
  DlgTemplate t{IDD_CMDTIP, u"Dialog", 144, 155, u"System", 9, kDialogStyle, {}};
  // The report list spans y 4 to 134, and the button below it runs from 135 to 154, inside the
  // height of 155.
  t.items.push_back(Control(u"", 1020, DlgClass::ListView, LVS_REPORT | WS_BORDER | WS_TABSTOP, 1, 4, 141, 130));
  t.items.push_back(PushButton(u"确定", IDCANCEL, 1, 135, 141, 19));
  return t;
}

void RegisterAll() { RegisterDialogTemplates({MainTemplate(), WideTemplate(), CmdTipTemplate()}); }

// Announced, so that a walk over every template finds these.
const ResourceTable kTables(RegisterAll);

}  // namespace

void RegisterLinkdialDialogs() {
  // The function-local static makes repeated calls to RegisterLinkdialDialogs run RegisterAll only
  // once.
  static const bool done = [] {
    RegisterAll();
    return true;
  }();
  (void)done;
}
