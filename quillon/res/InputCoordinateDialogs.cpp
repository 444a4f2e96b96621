// The point entry (30168): a name and three coordinates; the angle entry
// (30320): six notations and one angle; the base antenna (30250): how its
// height was measured and the phase-centre height that gives.
#include "res/InputCoordinateDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

DlgTemplate InputCoordinateTemplate() {
  // Rows 16 units apart and the three sources under the coordinates, so that
  // OK and Cancel stay on the small screen's work area.
  DlgTemplate t{IDD_INPUT_COORDINATE, u"输入点", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(LText(u"点名:", 1044, 8, 6, 32, 10));
  c.push_back(EditText(1006, 42, 4, 88, 14));
  c.push_back(LText(u"坐标x:", 1035, 8, 22, 32, 10));
  c.push_back(EditText(1117, 42, 20, 70, 14));
  c.push_back(PushButton(u"...", 1013, 114, 20, 16, 14));
  c.push_back(LText(u"坐标y:", IDC_STATIC, 8, 38, 32, 10));
  c.push_back(EditText(1210, 42, 36, 70, 14));
  c.push_back(PushButton(u"...", 1014, 114, 36, 16, 14));
  c.push_back(LText(u"坐标h:", 1047, 8, 54, 32, 10));
  c.push_back(EditText(1036, 42, 52, 88, 14));
  c.push_back(PushButton(u"从坐标点库查找", 1254, 8, 70, 122, 16));
  c.push_back(PushButton(u"获取当前GPS坐标", 1255, 8, 88, 122, 16));
  c.push_back(PushButton(u"获取基准站坐标", 1256, 8, 106, 122, 16));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 126, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 126, 58, 22));
  return t;
}

DlgTemplate InputAngleTemplate() {
  DlgTemplate t{IDD_INPUT_ANGLE, u"输入点", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"格式", IDC_STATIC, 4, 4, 130, 66));
  c.push_back(RadioButton(u"度.分秒", 1064, 10, 16, 58, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"度:分:秒", 1134, 72, 16, 58, 12));
  c.push_back(RadioButton(u"度°分′秒″", 1053, 10, 34, 58, 12));
  c.push_back(RadioButton(u"度(十进制)", 1004, 72, 34, 58, 12));
  c.push_back(RadioButton(u"秒", 1090, 10, 52, 58, 12));
  c.push_back(RadioButton(u"弧度", 1062, 72, 52, 58, 12));
  c.push_back(GroupBox(u"角度", IDC_STATIC, 4, 74, 130, 34));
  c.push_back(EditText(1345, 10, 88, 118, 14));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 126, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 126, 58, 22));
  return t;
}

DlgTemplate BaseAntennaTemplate() {
  DlgTemplate t{IDD_INPUT_COORDINATE_BASE_ANTENNA, u"基站天线设置", 138, 153, u"System", 10,
                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"设置基站天线参数", IDC_STATIC, 4, 4, 130, 96));
  c.push_back(LText(u"天线类型:", IDC_STATIC, 10, 20, 40, 10));
  c.push_back(ComboBox(1039, 52, 18, 76, 60));
  c.push_back(LText(u"量取方式:", IDC_STATIC, 10, 40, 40, 10));
  c.push_back(ComboBox(1037, 52, 38, 76, 70));
  c.push_back(LText(u"量取高度:", IDC_STATIC, 10, 60, 40, 10));
  c.push_back(EditText(1049, 52, 58, 76, 14));
  c.push_back(LText(u"天线高度:", IDC_STATIC, 10, 80, 40, 10));
  c.push_back(EditText(1038, 52, 78, 76, 14, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 126, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 126, 58, 22));
  t.comboItems = {{1037, {u"杆高", u"直高", u"斜高", u"到测高片"}}};
  return t;
}

}  // namespace

void RegisterInputCoordinateDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({InputCoordinateTemplate(), InputAngleTemplate(), BaseAntennaTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kInputCoordinateDialogsTables(RegisterInputCoordinateDialogs);
