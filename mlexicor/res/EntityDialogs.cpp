// The feature dialog 130 and the attribute copy dialog 140.
#include "platform/Resource.h"
#include "res/LexicorResource.h"

namespace {

using namespace platform;

// This is the same modal popup frame style as in the other resource files.
constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION;

DlgTemplate EntityDialog() {
  return {IDD_ENTITY,
          u"要素",
          138,
          152,
          u"System",
          8,
          kDialogStyle,
          {
              EditText(IDC_ENTITY_NAME, 27, 4, 107, 12),
              EditText(IDC_ENTITY_NOTE, 27, 19, 107, 12),
              RadioButton(u"点", IDC_TYPE_POINT, 27, 43, 31, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
              RadioButton(u"线", IDC_TYPE_LINE, 60, 43, 26, 12),
              RadioButton(u"面", IDC_TYPE_PLANE, 90, 43, 23, 12),
              ComboBox(IDC_LABEL1, 41, 72, 86, 70, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP),
              ComboBox(IDC_LABEL2, 41, 87, 86, 70),
              PushButton(u"要素显示样式设置", IDC_STYLE, 3, 107, 131, 20),
              DefPushButton(u"确定", IDOK, 3, 130, 66, 20),
              PushButton(u"取消", IDCANCEL, 68, 130, 66, 20),
              // The labels reach to their edit or combo box: "名称:" is two
              // and a half ems of the system font, wider than 19 units, and
              // "标签1:" three, wider than 22, which cut them to "名称" and
              // "标签".
              LText(u"名称:", IDC_STATIC, 3, 5, 23, 8),
              LText(u"注释:", IDC_STATIC, 3, 20, 23, 8),
              LText(u"标签1:", IDC_STATIC, 12, 74, 28, 10),
              LText(u"标签2:", IDC_STATIC, 12, 89, 28, 10),
              GroupBox(u"显示", IDC_STATIC, 3, 61, 131, 43),
              GroupBox(u"类型", IDC_STATIC, 3, 34, 131, 25),
          }};
}

// A feature combo sits above an attribute list. Select all, OK and Cancel are each 43 wide at x 4,
// 48 and 91, filling the 130-unit row.
DlgTemplate CopyAttributeDialog() {
  return {
      IDD_ENTITY_COPY_ATTRIBUTE,
      u"属性复制",
      138,
      152,
      u"System",
      8,
      kDialogStyle,
      {
          ComboBox(IDC_COPY_ENTITIES, 30, 6, 104, 99),
          Control(u"", IDC_COPY_ATTRIBUTES, DlgClass::ListView, LVS_REPORT | WS_BORDER | WS_TABSTOP, 4, 21, 130, 106),
          PushButton(u"全选", IDC_SELECT_ALL, 4, 129, 43, 20),
          DefPushButton(u"确定", IDOK, 48, 129, 43, 20),
          PushButton(u"取消", IDCANCEL, 91, 129, 43, 20),
          LText(u"要素:", IDC_STATIC, 4, 10, 24, 8),
      }};
}

}  // namespace

// Registers both templates a single time, however often it is called.
void RegisterEntityDialogs() {
  static const bool done = [] {
    RegisterDialogTemplate(EntityDialog());
    RegisterDialogTemplate(CopyAttributeDialog());
    return true;
  }();
  (void)done;
}

const platform::ResourceTable kEntityDialogTables(RegisterEntityDialogs);
