// The coordinate point library's dialogs: the point editor (30171), a name,
// three coordinates and a code over the coordinate and point type lists.
#include "res/CoordinateLibraryDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

DlgTemplate InputCoordinateLibNewTemplate() {
  DlgTemplate t{IDD_INPUT_COORDINATE_LIB_NEW, u"坐标输入", 138, 186, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"输入坐标", IDC_STATIC, 4, 2, 130, 100));
  c.push_back(LText(u"点名:", IDC_STATIC, 8, 16, 36, 10));
  c.push_back(EditText(1006, 46, 14, 84, 14));
  c.push_back(LText(u"北/纬度:", 1059, 8, 34, 36, 10));
  c.push_back(EditText(1117, 46, 32, 66, 14));
  c.push_back(PushButton(u"...", 1013, 114, 32, 16, 14));
  c.push_back(LText(u"东/经度:", 1060, 8, 52, 36, 10));
  c.push_back(EditText(1210, 46, 50, 66, 14));
  c.push_back(PushButton(u"...", 1014, 114, 50, 16, 14));
  c.push_back(LText(u"高/高程:", 1061, 8, 70, 36, 10));
  c.push_back(EditText(1036, 46, 68, 84, 14));
  c.push_back(LText(u"编码:", IDC_STATIC, 8, 88, 36, 10));
  c.push_back(EditText(1156, 46, 86, 84, 14));
  c.push_back(GroupBox(u"类型设置", IDC_STATIC, 4, 104, 130, 48));
  c.push_back(LText(u"坐标类型:", IDC_STATIC, 8, 118, 36, 10));
  c.push_back(ComboBox(1057, 46, 116, 84, 60));
  c.push_back(LText(u"属性类型:", IDC_STATIC, 8, 136, 36, 10));
  c.push_back(ComboBox(1058, 46, 134, 84, 60));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 158, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 158, 58, 22));
  t.comboItems = {{1058, {u"辅助点", u"控制点", u"输入点", u"放样点"}}};
  return t;
}

}  // namespace

void RegisterCoordinateLibraryDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({InputCoordinateLibNewTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kCoordinateLibraryDialogsTables(RegisterCoordinateLibraryDialogs);
