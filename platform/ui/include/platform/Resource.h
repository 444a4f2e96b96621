// Resources as C++ tables: dialog templates (sizes in dialog units, turned
// into widgets by one builder), menus, the combo-box lists a template
// carries, and the folders the icons and bitmaps are loaded from.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"
#include "platform/Types.h"
#include "platform/WinUser.h"

namespace platform {

// The window class of a template control.
enum class DlgClass {
  Button,
  Static,
  Edit,
  ComboBox,
  ListBox,
  ScrollBar,
  ListView,
  TreeView,
  Tab,
  Progress,
  Trackbar,
  UpDown,
  DateTime,
  Custom  // a class registered with AfxRegisterWndClass: a plain custom window
};

struct DlgItem {
  int id;
  DlgClass cls;
  const char16_t* text;  // caption; for icons and bitmaps "#<id>" or null with imageId
  int x, y, cx, cy;      // dialog units
  DWORD style;           // WS_/BS_/ES_/... bits; WS_CHILD | WS_VISIBLE are implied unless noted
  DWORD exStyle = 0;
  UINT imageId = 0;     // icon or bitmap resource of a static
  bool hidden = false;  // the template leaves out WS_VISIBLE
};

struct DlgTemplate {
  UINT id;
  const char16_t* caption;
  int cx, cy;  // dialog units
  const char16_t* fontFace;
  int fontPoints;
  DWORD style;
  std::vector<DlgItem> items;
  // Combo-box lists the template carries: control id and its strings.
  std::vector<std::pair<int, std::vector<const char16_t*>>> comboItems = {};
};

// The .rc statements, for tables that read like the design.
inline DlgItem PushButton(const char16_t* text, int id, int x, int y, int cx, int cy, DWORD style = WS_TABSTOP) {
  return {id, DlgClass::Button, text, x, y, cx, cy, BS_PUSHBUTTON | style};
}
inline DlgItem DefPushButton(const char16_t* text, int id, int x, int y, int cx, int cy, DWORD style = WS_TABSTOP) {
  return {id, DlgClass::Button, text, x, y, cx, cy, BS_DEFPUSHBUTTON | style};
}
inline DlgItem CheckBox(const char16_t* text, int id, int x, int y, int cx, int cy,
                        DWORD style = BS_AUTOCHECKBOX | WS_TABSTOP) {
  return {id, DlgClass::Button, text, x, y, cx, cy, style};
}
inline DlgItem RadioButton(const char16_t* text, int id, int x, int y, int cx, int cy,
                           DWORD style = BS_AUTORADIOBUTTON) {
  return {id, DlgClass::Button, text, x, y, cx, cy, style};
}
inline DlgItem GroupBox(const char16_t* text, int id, int x, int y, int cx, int cy, DWORD style = 0) {
  return {id, DlgClass::Button, text, x, y, cx, cy, BS_GROUPBOX | style};
}
inline DlgItem LText(const char16_t* text, int id, int x, int y, int cx, int cy, DWORD style = 0) {
  return {id, DlgClass::Static, text, x, y, cx, cy, SS_LEFT | style};
}
inline DlgItem CText(const char16_t* text, int id, int x, int y, int cx, int cy, DWORD style = 0) {
  return {id, DlgClass::Static, text, x, y, cx, cy, SS_CENTER | style};
}
inline DlgItem RText(const char16_t* text, int id, int x, int y, int cx, int cy, DWORD style = 0) {
  return {id, DlgClass::Static, text, x, y, cx, cy, SS_RIGHT | style};
}
inline DlgItem Icon(UINT iconId, int id, int x, int y, int cx, int cy, DWORD style = 0) {
  return {id, DlgClass::Static, nullptr, x, y, cx, cy, SS_ICON | style, 0, iconId};
}
inline DlgItem BitmapStatic(UINT bitmapId, int id, int x, int y, int cx, int cy, DWORD style = 0) {
  return {id, DlgClass::Static, nullptr, x, y, cx, cy, SS_BITMAP | style, 0, bitmapId};
}
inline DlgItem EditText(int id, int x, int y, int cx, int cy, DWORD style = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP) {
  return {id, DlgClass::Edit, u"", x, y, cx, cy, style};
}
inline DlgItem ComboBox(int id, int x, int y, int cx, int cy,
                        DWORD style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP) {
  return {id, DlgClass::ComboBox, u"", x, y, cx, cy, style};
}
inline DlgItem ListBox(int id, int x, int y, int cx, int cy,
                       DWORD style = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP) {
  return {id, DlgClass::ListBox, u"", x, y, cx, cy, style};
}
inline DlgItem ScrollBar(int id, int x, int y, int cx, int cy, DWORD style = SBS_HORZ) {
  return {id, DlgClass::ScrollBar, u"", x, y, cx, cy, style};
}
inline DlgItem Control(const char16_t* text, int id, DlgClass cls, DWORD style, int x, int y, int cx, int cy,
                       DWORD exStyle = 0) {
  return {id, cls, text, x, y, cx, cy, style, exStyle};
}

void RegisterDialogTemplate(const DlgTemplate& t);
void RegisterDialogTemplates(std::initializer_list<DlgTemplate> ts);
// A template not registered yet is looked for in the announced tables too.
const DlgTemplate* FindDialogTemplate(UINT id);
// Ids of every dialog template registered so far, in increasing order.
std::vector<UINT> RegisteredDialogTemplates();

// A family of resource tables (one res/ file's dialogs, menus or strings)
// announces the function that registers it, as a namespace-scope object
// beside that function:
//   const platform::ResourceTable kTables(RegisterCommonDialogs);
// The tables of a program are then all within reach of FindDialogTemplate
// and of whoever walks every template.
struct ResourceTable {
  explicit ResourceTable(void (*registerTables)());
};
// Runs every announced registration function (each once).
void RegisterAllResourceTables();

// Dialog base units of a font (face, points at the screen's dots per inch):
// the average width of the 52 Latin letters and the cell height.
SIZE DialogBaseUnits(const char16_t* face, int points);
// Dialog units to pixels, as MapDialogRect does.
RECT MapDialogUnits(const RECT& r, SIZE baseUnits);
// The pixel rectangle of a template control inside its dialog.
RECT DialogItemRect(const DlgTemplate& t, const DlgItem& item);

// Menus as tables. A popup holds items; an item with id 0 and no text is a separator.
struct MenuItem {
  const char16_t* text;
  UINT id;
  std::vector<MenuItem> popup = {};
  UINT flags = 0;  // MF_GRAYED, MF_CHECKED
};
struct MenuTemplate {
  UINT id;
  std::vector<MenuItem> items;
};
void RegisterMenuTemplate(const MenuTemplate& t);
const MenuTemplate* FindMenuTemplate(UINT id);
// Ids of every menu template registered so far, in increasing order.
std::vector<UINT> RegisteredMenuTemplates();

// Icons and bitmaps come from files "<id>.png" (or .bmp, .ico) in the
// program's res/ folders, searched in the order they were added.
void AddResourceFolder(const std::string& utf8Path);
void ClearResourceFolders();
// Empty when no file exists for the id.
std::string FindResourceFile(UINT id);
// The build copies each program's resources into "<program>-res" beside
// it; the program's main registers that folder, and its tests register the
// same folder of the build (programFolder), so both see the same files.
// Without programFolder: the folder of the running executable. FALSE, and
// a line on standard error, when the folder is missing.
BOOL AddProgramResources(const std::string& program, const std::string& programFolder = std::string());

}  // namespace platform
