// The file chooser (362) and the folder chooser (226).
#include "res/ChooserDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

// Both choosers take this tree style; WS_TABSTOP lets the tree take focus by Tab.
constexpr DWORD kTreeStyle = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

// The tree stops at y 96, so the name edit (99 to 112) and the type combo (from 114) fit above OK
// and Cancel at 130; the combo's 60 includes its dropped list.
DlgTemplate SelectFileTemplate() {
  // Neither chooser's style has WS_SYSMENU, so their captions carry no system menu, unlike the
  // camera dialogs.
  return {IDD_SELECT_FILE,
          u"打开文件",
          138,
          153,
          u"System",
          10,
          DS_MODALFRAME | WS_POPUP | WS_CAPTION,
          {
              Control(u"", IDC_DIR_TREE, DlgClass::TreeView, kTreeStyle, 0, 0, 138, 96),
              LText(u"名称:", IDC_STATIC, 2, 101, 24, 8),
              EditText(IDC_FILE_NAME, 28, 99, 108, 13),
              LText(u"类型:", IDC_STATIC, 2, 116, 24, 8),
              ComboBox(IDC_FILE_TYPE, 28, 114, 108, 60),
              DefPushButton(u"确定", IDOK, 4, 130, 65, 20),
              PushButton(u"取消", IDCANCEL, 69, 130, 65, 20),
          }};
}

// Without name and type rows the tree grows to 126 high and ends just above the buttons at 130,
// which are placed as in the file chooser.
DlgTemplate SelectFolderTemplate() {
  return {IDD_SELECT_FOLDER,
          u"路径浏览",
          138,
          153,
          u"System",
          10,
          DS_MODALFRAME | WS_POPUP | WS_CAPTION,
          {
              Control(u"", IDC_DIR_TREE, DlgClass::TreeView, kTreeStyle, 0, 0, 138, 126),
              DefPushButton(u"确定", IDOK, 4, 130, 65, 20),
              PushButton(u"取消", IDCANCEL, 69, 130, 65, 20),
          }};
}

}  // namespace

void RegisterChooserDialogs() {
  // Runs once through the function-local static, so further calls register nothing again.
  static const bool done = [] {
    RegisterDialogTemplate(SelectFileTemplate());
    RegisterDialogTemplate(SelectFolderTemplate());
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kChooserDialogsTables(RegisterChooserDialogs);
