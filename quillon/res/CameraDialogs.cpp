// The camera dialog (30319, no controls of its own: the preview fills it),
// its settings (30318) and menu 205.
#include "res/CameraDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

// No items, so the dialog is only its 138 x 153 frame with caption and system menu, and no control
// of its own covers the area.
DlgTemplate CameraTemplate() {
  return DlgTemplate{IDD_CAMERA, u"拍摄", 138, 153, u"System", 10,
                     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
}

DlgTemplate SettingTemplate() {
  DlgTemplate t{IDD_CAMERA_SETTING, u"拍摄设置", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  // Rows start at y 4 and step 17, so the seven combos sit at 4, 21, 38, 55, 72, 89 and 106, and
  // the loop leaves y at 123, above the buttons at 128.
  auto& c = t.items;
  struct Row {
    const char16_t* label;
    int id;
  };
  const Row rows[] = {{u"白平衡:", 1030}, {u"饱和度:", 1019}, {u"亮度:", 1003},  {u"对比度:", 1004},
                      {u"曝光:", 1005},   {u"锐利度:", 1006}, {u"闪光灯:", 1007}};
  int y = 4;
  for (const Row& r : rows) {
    // The label sits 2 units lower than its combo so that its text lines up with the combo's, and
    // it is 40 wide so the combo can start at 50.
    c.push_back(LText(r.label, IDC_STATIC, 6, y + 2, 40, 10));
    c.push_back(ComboBox(r.id, 50, y, 82, 80));
    y += 17;
  }
  c.push_back(DefPushButton(u"确定", IDOK, 4, 128, 64, 20));
  c.push_back(PushButton(u"返回", IDCANCEL, 70, 128, 64, 20));
  // One seven-entry list serves the combos 1003, 1004 and 1005.
  const std::vector<const char16_t*> seven = {u"最高", u"更高", u"高", u"中", u"低", u"更低", u"最低"};
  // The lists are keyed by combo id, so each key must match an id in rows to reach a control.
  t.comboItems = {{1030, {u"自动", u"白光", u"阴天", u"办公室", u"家里"}},
                  {1019, {u"最高", u"高", u"中", u"低", u"最低"}},
                  {1003, seven},
                  {1004, seven},
                  {1005, seven},
                  {1006, {u"自动", u"最高", u"高", u"中", u"低", u"最低"}},
                  {1007, {u"开", u"关"}}};
  return t;
}

}  // namespace

void RegisterCameraDialogs() {
  // A function-local static runs its initializer only once, so repeated calls register neither the
  // templates nor the menu a second time.
  static const bool done = [] {
    RegisterDialogTemplates({CameraTemplate(), SettingTemplate()});
    // One popup with two commands; ID_CAMERA_SNAP is not among this menu's items.
    RegisterMenuTemplate({IDR_MENU_CAMERA, {{u"菜单", 0, {{u"设置", ID_CAMERA_SETTING}, {u"取消", ID_CAMERA_CANCEL}}}}});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kCameraDialogsTables(RegisterCameraDialogs);
