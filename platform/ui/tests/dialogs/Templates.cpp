/*
 * Registers the dialog templates the dialog tests build their windows from, each under an id from
 * Templates.h, once per process however often RegisterTestTemplates is called. Each template gives
 * its id, caption, two sizes, a font name and size, a window style, and a list of controls made by
 * the platform/Controls.h helpers; some add a list of combo-box ids with their starting strings.
 * Tests call RegisterTestTemplates before they create a CDialog from one of these ids, and the
 * same function is also handed to a platform::ResourceTable built at static initialization.
 */
#include "dialogs/Templates.h"

#include "platform/Controls.h"

namespace uitest {

using namespace platform;

// The static local is initialized by the lambda on the first call only, and C++ runs that
// initialization once even when calls race, so later calls register nothing a second time.
void RegisterTestTemplates() {
  static bool done = [] {
    // The exit prompt: an icon, a static line of text, a check box with id 1077, and OK and Cancel
    // under IDOK and IDCANCEL.
    RegisterDialogTemplate({kExitDialog,
                            u"提示",
                            138,
                            153,
                            u"System",
                            10,
                            DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                            {
                                Icon(222, IDC_STATIC, 15, 13, 16, 16),
                                LText(u"确认退出软件?", IDC_STATIC, 39, 21, 95, 11),
                                CheckBox(u"关闭GPS设备", 1077, 40, 45, 94, 11),
                                DefPushButton(u"确定", IDOK, 4, 130, 65, 20),
                                PushButton(u"取消", IDCANCEL, 69, 130, 65, 20),
                            }});
    // One control of each kind the layer builds, with ids 1001 to 1024 apart from the IDOK button
    // and the IDC_STATIC group box; radio 1005 opens a group with WS_GROUP, and the trailing list
    // seeds drop-down list 1015 with three strings.
    RegisterDialogTemplate({kAllControlsDialog,
                            u"Controls",
                            138,
                            153,
                            u"System",
                            10,
                            WS_POPUP | WS_CAPTION,
                            {
                                PushButton(u"按钮", 1001, 2, 2, 40, 14),
                                DefPushButton(u"确定", IDOK, 44, 2, 40, 14),
                                Control(u"自绘", 1002, DlgClass::Button, BS_OWNERDRAW, 86, 2, 50, 14),
                                CheckBox(u"复选", 1003, 2, 18, 40, 10, BS_CHECKBOX | WS_TABSTOP),
                                CheckBox(u"自动", 1004, 44, 18, 40, 10),
                                GroupBox(u"分组", IDC_STATIC, 86, 16, 50, 30),
                                RadioButton(u"甲", 1005, 90, 25, 20, 10, BS_AUTORADIOBUTTON | WS_GROUP),
                                RadioButton(u"乙", 1006, 112, 25, 20, 10),
                                LText(u"静态文本", 1007, 2, 30, 40, 10, SS_NOTIFY),
                                Icon(222, 1008, 44, 30, 16, 16),
                                EditText(1009, 2, 48, 60, 12),
                                EditText(1010, 64, 48, 70, 12, ES_PASSWORD | WS_BORDER),
                                EditText(1011, 2, 62, 40, 12, ES_NUMBER | WS_BORDER),
                                EditText(1012, 44, 62, 40, 12, ES_READONLY | WS_BORDER),
                                ComboBox(1013, 86, 62, 50, 60, CBS_DROPDOWN | WS_VSCROLL),
                                EditText(1014, 2, 76, 60, 20, ES_MULTILINE | WS_BORDER | WS_VSCROLL),
                                ComboBox(1015, 64, 76, 72, 60, CBS_DROPDOWNLIST | WS_VSCROLL),
                                ListBox(1016, 64, 90, 72, 24),
                                Control(u"", 1017, DlgClass::ListView, LVS_REPORT | WS_BORDER, 2, 98, 60, 26),
                                Control(u"", 1018, DlgClass::TreeView, TVS_HASLINES | WS_BORDER, 64, 116, 36, 20),
                                Control(u"", 1019, DlgClass::Tab, 0, 102, 116, 34, 20),
                                Control(u"", 1020, DlgClass::Progress, 0, 2, 126, 60, 6),
                                Control(u"", 1021, DlgClass::Trackbar, TBS_AUTOTICKS, 2, 134, 60, 12),
                                ScrollBar(1022, 64, 138, 50, 8),
                                Control(u"", 1023, DlgClass::UpDown, UDS_SETBUDDYINT, 116, 138, 10, 12),
                                Control(u"", 1024, DlgClass::DateTime, 0, 2, 146, 60, 7),
                            },
                            {{1015, {u"北京", u"上海", u"广州"}}}});
    // Two edits, a radio group 1003 to 1005 opened by WS_GROUP on its first button, a check box
    // starting its own group, and combo boxes seeded by the trailing list with four strings for
    // 1007 and two for 1008; the modal-owner tests focus edit 1002 and read back what was typed
    // into it.
    RegisterDialogTemplate({kDdxDialog,
                            u"DDX",
                            138,
                            153,
                            u"System",
                            10,
                            WS_POPUP | WS_CAPTION,
                            {
                                EditText(1001, 4, 4, 60, 12),
                                EditText(1002, 4, 20, 60, 12),
                                RadioButton(u"一", 1003, 4, 36, 30, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
                                RadioButton(u"二", 1004, 36, 36, 30, 10),
                                RadioButton(u"三", 1005, 68, 36, 30, 10),
                                CheckBox(u"检查", 1006, 4, 50, 60, 10, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP),
                                ComboBox(1007, 4, 64, 60, 60),
                                ComboBox(1008, 70, 64, 60, 60, CBS_DROPDOWN | WS_VSCROLL),
                                EditText(1009, 4, 80, 60, 12),
                                DefPushButton(u"确定", IDOK, 4, 130, 65, 20),
                                PushButton(u"取消", IDCANCEL, 69, 130, 65, 20),
                            },
                            {{1007, {u"零", u"一", u"二", u"三"}}, {1008, {u"Alpha", u"Beta"}}}});
    // WS_POPUP alone, so no caption, and only OK and Cancel; the modality tests create it both
    // modal and modeless, tap its IDOK button and send Return to it.
    RegisterDialogTemplate(
        {kPlainDialog,
         u"",
         100,
         60,
         u"System",
         10,
         WS_POPUP,
         {DefPushButton(u"确定", IDOK, 4, 40, 40, 14), PushButton(u"取消", IDCANCEL, 50, 40, 40, 14)}});
    // A tab dialog and a child page, as the working-mode dialogs use them.
    RegisterDialogTemplate(
        {kTabDialog,
         u"Device Setting",
         138,
         153,
         u"System",
         10,
         WS_POPUP | WS_CAPTION,
         {Control(u"", 1082, DlgClass::Tab, 0, 2, 2, 134, 120), DefPushButton(u"确定", IDOK, 4, 130, 65, 20),
          PushButton(u"取消", IDCANCEL, 69, 130, 65, 20)}});
    // WS_CHILD | DS_CONTROL makes this a page placed inside a parent dialog such as kTabDialog,
    // not a top-level window.
    RegisterDialogTemplate({kPageDialog,
                            u"",
                            130,
                            100,
                            u"System",
                            10,
                            WS_CHILD | DS_CONTROL,
                            {GroupBox(u"启动模式", IDC_STATIC, 2, 2, 126, 30),
                             RadioButton(u"使用单点坐标", 1076, 6, 12, 100, 10, BS_AUTORADIOBUTTON | WS_GROUP),
                             EditText(1043, 6, 40, 60, 12)}});
    // Only the fact that the lambda ran matters; the (void)done cast keeps the unused variable
    // from drawing a warning.
    return true;
  }();
  (void)done;
}

}  // namespace uitest

namespace {
// Built during static initialization with the registration function; since that function is
// guarded, running it from here and from the tests registers each template only once.
const platform::ResourceTable kTestTables(uitest::RegisterTestTemplates);
}  // namespace
