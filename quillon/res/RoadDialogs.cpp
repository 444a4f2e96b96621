// The line element entry (30375).
#include "res/RoadDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kNumber = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

DlgTemplate LineElementTemplate() {
  DlgTemplate t{IDD_INPUT_CURVE_NEW_ELEMENT, u"线元法", 138, 150, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"线型", IDC_STATIC, 4, 2, 130, 24));
  c.push_back(RadioButton(u"直线", 1133, 8, 12, 34, 11, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"圆弧", 1134, 44, 12, 34, 11));
  c.push_back(RadioButton(u"缓和曲线", 1053, 80, 12, 52, 11));
  c.push_back(LText(u"x:", IDC_STATIC, 6, 32, 10, 10, WS_GROUP));
  c.push_back(EditText(1143, 16, 30, 52, 13, kNumber));
  c.push_back(LText(u"y:", IDC_STATIC, 72, 32, 10, 10));
  c.push_back(EditText(1144, 82, 30, 52, 13, kNumber));
  c.push_back(LText(u"里程:", IDC_STATIC, 6, 47, 22, 10));
  c.push_back(EditText(1136, 28, 45, 40, 13, kNumber));
  c.push_back(LText(u"方位:", IDC_STATIC, 72, 47, 22, 10));
  c.push_back(EditText(1126, 94, 45, 40, 13, kNumber));
  c.push_back(LText(u"起点半径:", IDC_STATIC, 6, 62, 40, 10));
  c.push_back(EditText(1180, 46, 60, 60, 13, kNumber));
  c.push_back(CheckBox(u"∞", 1042, 110, 61, 24, 11));
  c.push_back(LText(u"终点半径:", IDC_STATIC, 6, 77, 40, 10));
  c.push_back(EditText(1181, 46, 75, 60, 13, kNumber));
  c.push_back(CheckBox(u"∞", 1065, 110, 76, 24, 11));
  c.push_back(LText(u"线长:", IDC_STATIC, 6, 92, 40, 10));
  c.push_back(EditText(1125, 46, 90, 60, 13, kNumber));
  c.push_back(LText(u"方向:", IDC_STATIC, 6, 107, 40, 10));
  c.push_back(ComboBox(1183, 46, 105, 60, 40));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 124, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 124, 58, 22));
  t.comboItems = {{1183, {u"左", u"右"}}};
  return t;
}

}  // namespace

void RegisterRoadDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({LineElementTemplate()});
    return true;
  }();
  (void)done;
}
