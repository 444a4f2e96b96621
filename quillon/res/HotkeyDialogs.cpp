// The hardware-key settings (30364) and stakeout shortcut-key (30365)
// dialogs, as their design tables give them.
#include "res/HotkeyDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

// The style leaves out WS_SYSMENU, unlike the other dialogs in this document. The controls are
// given inline. The combos pass no style, so they take whatever the ComboBox helper applies by
// default. Group boxes set apart the model row, the five store and view rows, and the relocate
// row. The button pairs are 69 units wide at x = 1 and 70, covering 1 to 139 of the 139-unit
// width.
DlgTemplate HotkeyOptionTemplate() {
  return {IDD_WORK_HOTKEY_OPTION,
          u"热键设置",
          139,
          153,
          u"System",
          10,
          DS_MODALFRAME | WS_POPUP | WS_CAPTION,
          {
              GroupBox(u"手簿", IDC_STATIC, 2, 0, 136, 22),
              LText(u"型号:", IDC_STATIC, 8, 10, 30, 8),
              ComboBox(1150, 53, 8, 57, 102),
              GroupBox(u"", IDC_STATIC, 2, 19, 136, 68),
              LText(u"地形存储：", IDC_STATIC, 5, 27, 41, 8),
              ComboBox(1151, 53, 25, 57, 104),
              LText(u"控制存储:", IDC_STATIC, 5, 39, 46, 8),
              ComboBox(1156, 53, 37, 57, 101),
              LText(u"快速存储:", IDC_STATIC, 5, 51, 46, 8),
              ComboBox(1157, 53, 49, 57, 90),
              LText(u"连续存储:", IDC_STATIC, 5, 63, 46, 8),
              ComboBox(1158, 53, 61, 57, 88),
              LText(u"查看数据:", IDC_STATIC, 5, 75, 46, 8),
              ComboBox(1152, 53, 73, 57, 73),
              GroupBox(u"", IDC_STATIC, 2, 85, 136, 22),
              LText(u"重新定位:", IDC_STATIC, 5, 94, 46, 8),
              ComboBox(1155, 53, 92, 57, 103),
              PushButton(u"高级", 1013, 1, 110, 69, 20),
              PushButton(u"恢复默认", 1000, 70, 110, 69, 20),
              DefPushButton(u"确定", IDOK, 1, 130, 69, 20),
              PushButton(u"取消", IDCANCEL, 70, 130, 69, 20),
          }};
}

// Six labelled combos sit inside one group box, each row 15 units below the last. The combos'
// opened-list heights differ, from 100 to 156 units.
DlgTemplate HotkeyStakeoutTemplate() {
  return {IDD_WORK_HOTKEY_STAKEOUT,
          u"放样快捷键",
          138,
          153,
          u"System",
          10,
          DS_MODALFRAME | WS_POPUP | WS_CAPTION,
          {
              GroupBox(u"放样", IDC_STATIC, 4, 8, 130, 109),
              LText(u"放样上一目标:", IDC_STATIC, 9, 21, 53, 8),
              ComboBox(1153, 63, 19, 57, 100),
              LText(u"放样下一目标:", IDC_STATIC, 9, 36, 53, 8),
              ComboBox(1154, 63, 34, 57, 140),
              LText(u"放样上十目标:", IDC_STATIC, 9, 51, 53, 8),
              ComboBox(1159, 63, 49, 57, 133),
              LText(u"放样下十目标:", IDC_STATIC, 9, 66, 53, 8),
              ComboBox(1160, 63, 64, 57, 156),
              LText(u"放样最近点:", IDC_STATIC, 9, 81, 53, 8),
              ComboBox(1161, 63, 79, 57, 138),
              LText(u"放样最远点:", IDC_STATIC, 9, 96, 53, 8),
              ComboBox(1162, 63, 94, 57, 136),
              DefPushButton(u"确定", IDOK, 4, 130, 65, 20),
              PushButton(u"取消", IDCANCEL, 69, 130, 65, 20),
          }};
}

}  // namespace

// Registers the two templates one by one, under the same once-only static guard as the other
// registration functions.
void RegisterHotkeyDialogs() {
  static const bool done = [] {
    RegisterDialogTemplate(HotkeyOptionTemplate());
    RegisterDialogTemplate(HotkeyStakeoutTemplate());
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kHotkeyDialogsTables(RegisterHotkeyDialogs);
