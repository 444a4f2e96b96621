// The main form 101, the about box 100, menu 128 and the program's strings.
#include <map>

#include "platform/Resource.h"
#include "platform/StringTable.h"
#include "res/LexicorResource.h"

namespace {

using namespace platform;

// Only the about box uses this style. The main form is WS_CHILD with no caption, so it needs a
// parent window and is shown inside it.
constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION;

// At 136 wide the form is two units narrower than the popup dialogs. It holds a read-only file
// path, the note, a single-selection feature list and four buttons in two rows of 65.
DlgTemplate MainForm() {
  return {IDD_LEXICOR_FORM,
          nullptr,
          136,
          152,
          u"System",
          8,
          WS_CHILD,
          {
              LText(u"文件:", IDC_STATIC, 3, 4, 20, 9),
              EditText(IDC_FILE_PATH, 25, 3, 110, 12, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
              LText(u"注释:", IDC_STATIC, 3, 18, 20, 9),
              EditText(IDC_NOTE, 25, 16, 110, 12),
              Control(u"", IDC_ENTITY_LIST, DlgClass::ListView,
                      LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 3, 30, 132, 79),
              PushButton(u"新建要素", IDC_NEW_ENTITY, 3, 110, 65, 20),
              PushButton(u"编辑要素", IDC_EDIT_ENTITY, 70, 110, 65, 20),
              PushButton(u"属性管理", IDC_MANAGE_ATTRIBUTES, 3, 131, 65, 20),
              PushButton(u"删除要素", IDC_DELETE_ENTITY, 70, 131, 65, 20),
          }};
}

// The close button is both the default button and IDCANCEL, so Enter and Escape close the box the
// same way. The IDC_BUILD_DATE static starts with the same text as the IDS_BUILD_DATE string.
DlgTemplate AboutBox() {
  return {IDD_ABOUTBOX,
          u"关于 Lexicor",
          138,
          152,
          u"System",
          8,
          kDialogStyle,
          {
              Icon(IDI_PROGRAM, IDC_STATIC, 11, 17, 21, 20),
              LText(u"Lexicor 1.0 版", IDC_STATIC, 40, 17, 90, 8),
              LText(u"", IDC_STATIC, 40, 29, 90, 8),
              LText(u"BuildDate:", IDC_BUILD_DATE, 40, 41, 90, 8),
              DefPushButton(u"关闭", IDCANCEL, 36, 128, 66, 20),
          }};
}

}  // namespace

// Runs its body once, under a function-local static.
void RegisterMainResources() {
  static const bool done = [] {
    RegisterDialogTemplate(MainForm());
    RegisterDialogTemplate(AboutBox());
    RegisterMenuTemplate(
        MenuTemplate{IDR_MAINFRAME,
                     {MenuItem{u"文件",
                               0,
                               {MenuItem{u"新建", ID_NEW_DICTIONARY}, MenuItem{u"打开", ID_OPEN_DICTIONARY},
                                MenuItem{nullptr, 0}, MenuItem{u"关于", ID_APP_ABOUT_LEXICOR}}}}});
    // One map serves both languages, so the Chinese and English string tables hold identical text.
    const std::map<UINT, const char16_t*> strings = {
        {IDR_MAINFRAME, u"Lexicor\n\nLexicor\n\n\nLexicor.Document\nLexicor.Document"},
        {IDS_APP_TITLE, u"Lexicor"},
        {IDS_BUILD_DATE, u"BuildDate:"},
    };
    RegisterStringTable(LANG_ZH_CN, strings);
    RegisterStringTable(LANG_EN_GB, strings);
    return true;
  }();
  (void)done;
}

const platform::ResourceTable kMainResourceTables(RegisterMainResources);

// Calls the five register functions. Each one guards itself, so nothing is registered twice
// however often this function or the resource tables run them.
void RegisterLexicorResources() {
  RegisterMainResources();
  RegisterEntityDialogs();
  RegisterStyleDialogs();
  RegisterAttributeDialogs();
  RegisterMenuDialogs();
}
