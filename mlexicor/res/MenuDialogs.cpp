// The menu attribute dialog 202 with its item dialog 203, and the cascading
// menu dialog 206 with its entry list 207.
#include "platform/Resource.h"
#include "res/LexicorResource.h"

namespace {

using namespace platform;

// This is the same modal popup frame style as in the other resource files.
constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION;
// A single-selection report list whose selection stays visible. The edit, delete and move buttons
// under each list act on one row, and that row stays marked while a button has focus.
constexpr DWORD kItemListStyle = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

// The default text, allow-edit check, item list and its five buttons fill y 31 to 105 between the
// name and note rows and the entry modes button. The five buttons are 26 wide at x 4, 30, 56, 82
// and 108, so the row ends at 134, the list's right edge.
DlgTemplate MenuAttribute() {
  return {IDD_ATTRIBUTE_MENU,
          u"属性－菜单",
          138,
          152,
          u"System",
          8,
          kDialogStyle,
          {
              LText(u"名称:", IDC_STATIC, 4, 5, 24, 8),
              EditText(IDC_ATTRIBUTE_NAME, 30, 3, 104, 12),
              LText(u"注释:", IDC_STATIC, 4, 19, 24, 8),
              EditText(IDC_ATTRIBUTE_NOTE, 30, 17, 104, 12),
              LText(u"默认:", IDC_STATIC, 4, 33, 24, 8),
              EditText(IDC_MENU_DEFAULT, 30, 31, 36, 12),
              CheckBox(u"允许手工编辑", IDC_ALLOW_EDIT, 68, 31, 66, 12),
              Control(u"", IDC_ITEM_LIST, DlgClass::ListView, kItemListStyle, 4, 45, 130, 40),
              PushButton(u"新建", IDC_ITEM_NEW, 4, 87, 26, 18),
              PushButton(u"编辑", IDC_ITEM_EDIT, 30, 87, 26, 18),
              PushButton(u"删除", IDC_ITEM_DELETE, 56, 87, 26, 18),
              PushButton(u"上移", IDC_ITEM_UP, 82, 87, 26, 18),
              PushButton(u"下移", IDC_ITEM_DOWN, 108, 87, 26, 18),
              PushButton(u"数据录入设置", IDC_DATA_INPUT, 4, 107, 130, 20),
              DefPushButton(u"确定", IDOK, 4, 130, 65, 20),
              PushButton(u"取消", IDCANCEL, 69, 130, 65, 20),
          }};
}

// The menu items are edited as one multiline text with vertical scrolling, and the Import button
// sits below it at y 107.
DlgTemplate MenuItemText() {
  return {
      IDD_ATTRIBUTE_MENU_ITEM,
      u"菜单项编辑",
      138,
      152,
      u"System",
      8,
      kDialogStyle,
      {
          LText(u"菜单项:", IDC_STATIC, 4, 5, 40, 8),
          EditText(IDC_ITEM_TEXT, 4, 16, 130, 88, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
          PushButton(u"导入", IDC_ITEM_IMPORT, 4, 107, 130, 20),
          DefPushButton(u"确定", IDOK, 4, 130, 65, 20),
          PushButton(u"取消", IDCANCEL, 69, 130, 65, 20),
      }};
}

// Five level rows sit at y 42, 56, 69, 82 and 95, matching the five titles of StepMenuSettings;
// each row has a combo, an edit box and an edit button. The drop-down heights shrink down the rows
// (106, 93, 80, 67, 54), so each open list ends near y 149 (42 + 106 = 148, 95 + 54 = 149), inside
// the 152-unit dialog. The total-steps combo does the same: 30 + 119 = 149.
DlgTemplate StepMenu() {
  DlgTemplate t{IDD_ATTRIBUTE_STEP_MENU,
                u"属性－级联菜单",
                138,
                152,
                u"System",
                8,
                kDialogStyle,
                {
                    EditText(IDC_ATTRIBUTE_NAME, 30, 3, 104, 12),
                    EditText(IDC_ATTRIBUTE_NOTE, 30, 17, 104, 12),
                    ComboBox(IDC_TOTAL_STEPS, 30, 30, 35, 119),
                    CheckBox(u"允许编辑", IDC_ALLOW_EDIT, 68, 30, 66, 12),
                    ComboBox(1002, 30, 42, 43, 106),
                    EditText(1152, 74, 42, 30, 12),
                    PushButton(u"编辑", 1003, 105, 42, 29, 13),
                    ComboBox(1006, 30, 56, 43, 93),
                    EditText(1153, 74, 56, 30, 12),
                    PushButton(u"编辑", 1007, 105, 56, 29, 13),
                    ComboBox(1008, 30, 69, 43, 80),
                    EditText(1154, 74, 69, 30, 12),
                    PushButton(u"编辑", 1010, 105, 69, 29, 13),
                    ComboBox(1011, 30, 82, 43, 67),
                    EditText(1155, 74, 82, 30, 12),
                    PushButton(u"编辑", 1012, 105, 82, 29, 13),
                    ComboBox(1013, 30, 95, 43, 54),
                    EditText(1156, 74, 95, 30, 12),
                    PushButton(u"编辑", 1020, 105, 95, 29, 13),
                    PushButton(u"数据录入设置", IDC_DATA_INPUT, 4, 109, 130, 20),
                    DefPushButton(u"确定", IDOK, 4, 130, 65, 20),
                    PushButton(u"取消", IDCANCEL, 69, 130, 65, 20),
                    LText(u"名称:", IDC_STATIC, 4, 7, 21, 8),
                    LText(u"注释:", IDC_STATIC, 4, 19, 24, 8),
                    LText(u"总级数", IDC_STATIC, 4, 32, 24, 10),
                    LText(u"第一级", IDC_STATIC, 4, 44, 24, 10),
                    LText(u"第二级", IDC_STATIC, 4, 58, 24, 10),
                    LText(u"第三级", IDC_STATIC, 4, 71, 24, 10),
                    LText(u"第四级", IDC_STATIC, 4, 84, 24, 10),
                    LText(u"第五级", IDC_STATIC, 4, 97, 24, 10),
                }};
  // The level lists take room from the boxes beside them, so that an entry
  // of three characters shows whole on a list's face at the small screen.
  t.comboItems = {{IDC_TOTAL_STEPS, {u"一级", u"二级", u"三级", u"四级", u"五级"}}};
  // The total-steps combo offers five choices, from one level to five levels, one for each level
  // row.
  return t;
}

// Five buttons sit at x 4, 30, 56, 82 and 108. The last one is 26 wide rather than 27, so the row
// ends at 134 like the list's right edge.
DlgTemplate StepMenuEntries() {
  return {IDD_ATTRIBUTE_STEP_MENU_ITEM,
          u"菜单项编辑",
          138,
          152,
          u"System",
          8,
          kDialogStyle,
          {
              Control(u"", IDC_ITEM_LIST, DlgClass::ListView, kItemListStyle, 5, 13, 129, 93),
              PushButton(u"新建", IDC_ITEM_NEW, 4, 108, 27, 20),
              PushButton(u"编辑", IDC_ITEM_EDIT, 30, 108, 27, 20),
              PushButton(u"删除", IDC_ITEM_DELETE, 56, 108, 27, 20),
              PushButton(u"上移", IDC_ITEM_UP, 82, 108, 27, 20),
              PushButton(u"下移", IDC_ITEM_DOWN, 108, 108, 26, 20),
              DefPushButton(u"确定", IDOK, 4, 129, 65, 20),
              PushButton(u"取消", IDCANCEL, 69, 129, 65, 20),
              LText(u"菜单属性值:", IDC_STATIC, 4, 3, 60, 8),
          }};
}

}  // namespace

// Registers the four menu templates a single time, however often it is called.
void RegisterMenuDialogs() {
  static const bool done = [] {
    RegisterDialogTemplate(MenuAttribute());
    RegisterDialogTemplate(MenuItemText());
    RegisterDialogTemplate(StepMenu());
    RegisterDialogTemplate(StepMenuEntries());
    return true;
  }();
  (void)done;
}

// Holds the register function in a namespace-scope table. Because of the guard, a second call from
// RegisterLexicorResources adds nothing.
const platform::ResourceTable kMenuDialogTables(RegisterMenuDialogs);
