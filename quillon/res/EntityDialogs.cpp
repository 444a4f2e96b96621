// Collecting a feature: the type choice (30295), attribute entry (30296)
// with its row host (189) and rows (544, 546 to 551, 30305), the prompt
// (30298), and the soft-key menus 184, 199 and 246.
#include "res/EntityDialogs.h"

#include "platform/Resource.h"
#include "platform/StringTable.h"

#ifndef DTS_RIGHTALIGN
// Defined only when the headers in use leave it out. The date and time pickers below add it to
// their style.
#define DTS_RIGHTALIGN 0x0020u
#endif

namespace {

using namespace platform;

constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// The row templates are children placed inside another dialog. DS_CONTROL lets the dialog manager
// treat such a page as a control of its parent, so tabbing runs through it.
constexpr DWORD kChild = WS_CHILD | DS_CONTROL;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kDropDown = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

DlgTemplate Attribute() {
  DlgTemplate t{IDD_ENTITY_ATTRIBUTE, u"Dialog", 138, 153, u"System", 10, kStyle, {}};
  // The vertical scroll bar is 8 wide at x 127 and runs 131 units down.
  t.items.push_back(ScrollBar(1014, 127, 4, 8, 131, SBS_VERT));
  DlgItem box = GroupBox(u"", 1019, 4, 0, 131, 135);
  // Box 1019 is in the window tree from creation but not shown.
  box.hidden = true;
  t.items.push_back(box);
  return t;
}

// The host page has only its frame, 118 by 126, and no controls of its own.
DlgTemplate Part() { return DlgTemplate{IDD_ENTITY_ATTRIBUTE_PART, u"", 118, 126, u"System", 10, kChild, {}}; }

// Every row kind is a 117 by 24 child with its label, id 1084, 8 tall along the top. The value
// control goes below it at y 10 or 11. labelWidth only narrows the label.
DlgTemplate Row(UINT id, const char16_t* label, int labelWidth = 117) {
  DlgTemplate t{id, u"", 117, 24, u"System", 10, kChild, {}};
  t.items.push_back(LText(label, 1084, 0, 2, labelWidth, 8));
  return t;
}

DlgTemplate Menu() {
  DlgTemplate t = Row(IDD_ENTITY_ATTRIBUTE_MENU, u"菜单:");
  // Both combos take the same rectangle: 1122 only picks, while 1114 also takes typed text.
  t.items.push_back(ComboBox(1122, 0, 10, 117, 80, kDropList));
  t.items.push_back(ComboBox(1114, 0, 10, 117, 80, kDropDown));
  return t;
}

DlgTemplate TextRow(UINT id, const char16_t* label, int labelWidth) {
  DlgTemplate t = Row(id, label, labelWidth);
  // The text and numeric rows share edit id 1018, which also names the file row's read-only box.
  t.items.push_back(EditText(1018, 0, 11, 117, 12, kEdit));
  return t;
}

DlgTemplate Picker(UINT id, const char16_t* label, DWORD format) {
  DlgTemplate t = Row(id, label);
  // The format flag decides whether the picker shows a short date or a time, and DTS_RIGHTALIGN
  // adds the right alignment.
  t.items.push_back(Control(u"", 1017, DlgClass::DateTime, format | DTS_RIGHTALIGN | WS_TABSTOP, 0, 11, 117, 12));
  return t;
}

DlgTemplate File() {
  DlgTemplate t = Row(IDD_ENTITY_ATTRIBUTE_FILE, u"文件:");
  // The read-only path box is 77 wide. The photo and browse buttons, 20 each at x 77 and 97, end
  // at 117, the row's width.
  t.items.push_back(EditText(1018, 0, 11, 77, 12, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER));
  t.items.push_back(PushButton(u"拍照", 1085, 77, 11, 20, 12));
  t.items.push_back(PushButton(u"浏览", 1127, 97, 11, 20, 12));
  return t;
}

DlgTemplate Separator() {
  DlgTemplate t{IDD_ENTITY_ATTRIBUTE_SEPARATOR, u"", 117, 24, u"System", 10, kChild, {}};
  t.items.push_back(LText(u"分隔符:", 1084, 0, 4, 117, 18));
  return t;
}

DlgTemplate StepMenu() {
  DlgTemplate t{IDD_ENTITY_ATTRIBUTE_STEPMENU, u"", 117, 76, u"System", 10, kChild, {}};
  // The label uses id 1016 rather than Row's 1084, because the first level's fixed list below gets
  // 1082 + 2, which is 1084.
  t.items.push_back(LText(u"级联菜单:", 1016, 0, 2, 117, 8));
  static const char16_t* const kNumbers[5] = {u"1", u"2", u"3", u"4", u"5"};
  // Levels 1 to 5 sit at y 10, 23, 36, 49 and 62, each holding an editable combo (odd ids 1083 to
  // 1091) and a fixed list (even ids 1084 to 1092) in one rectangle. The numbers 1 to 5 go in
  // right-aligned labels 1100 to 1104 at x 91.
  for (int i = 1; i <= 5; ++i) {
    const int y = 10 + 13 * (i - 1);
    t.items.push_back(ComboBox(1081 + 2 * i, 0, y, 88, 80, kDropDown));
    t.items.push_back(ComboBox(1082 + 2 * i, 0, y, 88, 80, kDropList));
    t.items.push_back(RText(kNumbers[i - 1], 1099 + i, 91, y + 2, 26, 8));
  }
  return t;
}

DlgTemplate Choose() {
  DlgTemplate t{IDD_ENTITY, u"Dialog", 138, 153, u"System", 10, kStyle, {}};
  // A single-select large-icon view that arranges itself, with no column header, for picking the
  // feature type.
  t.items.push_back(Control(u"", 1031, DlgClass::ListView,
                            LVS_ICON | LVS_SINGLESEL | LVS_AUTOARRANGE | LVS_NOCOLUMNHEADER | WS_TABSTOP, 4, 4, 130,
                            131));
  return t;
}

DlgTemplate Prompt() {
  DlgTemplate t{IDD_ENTITY_PROMPT, u"Dialog", 138, 153, u"System", 10, kStyle, {}};
  t.items.push_back(LText(u"提示:", IDC_STATIC, 4, 4, 60, 8));
  // The hint list spans y 14 to 128. The continue and later buttons, 65 wide at x 4 and 69, end at
  // 134.
  t.items.push_back(ListBox(1032, 4, 14, 130, 114));
  t.items.push_back(DefPushButton(u"继续完善", IDOK, 4, 130, 65, 20));
  t.items.push_back(PushButton(u"稍后处理", IDCANCEL, 69, 130, 65, 20));
  return t;
}

struct Entry {
  UINT id;
  const char16_t* zh;
  const char16_t* en;
};

// The flag chooses the English text; otherwise the Chinese one is used, and the id is kept either
// way.
MenuItem Item(const Entry& e, bool english) { return MenuItem{english ? e.en : e.zh, e.id}; }

void RegisterMenus(bool english) {
  // Menu 184 is one popup. Its item with no text and id 0 sits between map and cancel, setting
  // cancel apart.
  RegisterMenuTemplate(MenuTemplate{
      IDR_MENU_ENTITY_ATTRIBUTE_NEW,
      {MenuItem{english ? u"Menu" : u"菜单",
                0,
                {Item({ID_ENTITY_ATTRIBUTE_STATE, u"状态", u"State"}, english),
                 Item({ID_ENTITY_ATTRIBUTE_POSITION, u"定位", u"Position"}, english),
                 Item({ID_ENTITY_ATTRIBUTE_MAP, u"地图", u"Map"}, english), MenuItem{nullptr, 0},
                 Item({ID_ENTITY_ATTRIBUTE_CANCEL, u"取消", u"Cancel"}, english)}}}});
  // Menus 199 and 246 are bare pairs of top-level items with no popup.
  RegisterMenuTemplate(MenuTemplate{IDR_MENU_ENTITY_ATTRIBUTE_UPDATE,
                                    {Item({ID_ENTITY_ATTRIBUTE_REPOSITION, u"位置", u"Position"}, english),
                                     Item({ID_ENTITY_ATTRIBUTE_FINISH, u"完成", u"Finish"}, english)}});
  RegisterMenuTemplate(MenuTemplate{IDR_MENU_ENTITY_CHOOSE,
                                    {Item({ID_ENTITY_CHOOSE_SELECT, u"选择", u"Select"}, english),
                                     Item({ID_ENTITY_CHOOSE_CLOSE, u"关闭", u"Close"}, english)}});
}

}  // namespace

void RegisterEntityDialogs() {
  static const bool done = [] {
    // The text row's label is 58 wide while the numeric row's spans the full 117. Both pickers
    // share one builder and differ only in format flag.
    RegisterDialogTemplates({Attribute(), Part(), Menu(), TextRow(IDD_ENTITY_ATTRIBUTE_TEXT, u"文本:", 58),
                             TextRow(IDD_ENTITY_ATTRIBUTE_NUMERIC, u"数值:", 117),
                             Picker(IDD_ENTITY_ATTRIBUTE_DATE, u"日期:", DTS_SHORTDATEFORMAT),
                             Picker(IDD_ENTITY_ATTRIBUTE_TIME, u"时间:", DTS_TIMEFORMAT), File(), Separator(),
                             StepMenu(), Choose(), Prompt()});
    RegisterMenus(false);
    return true;
  }();
  (void)done;
}

void RegisterEntityMenus(UINT language) {
  RegisterEntityDialogs();
  // RegisterEntityDialogs runs first, so the templates and the Chinese menus are in place before
  // the same menu ids are registered again. Any language other than LANG_EN_GB gives the Chinese
  // texts.
  RegisterMenus(language == LANG_EN_GB);
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kEntityDialogsTables(RegisterEntityDialogs);
