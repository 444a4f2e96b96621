// The station calibration's templates, filling the controller's screen
// (138 x 153 dialog units of the 10-point system font) at both sizes.
#include "res/StationCalibrationDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

// Window style shared by all four templates built through Screen: a modal popup with a title bar
// and a system menu.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Entry boxes scroll sideways, so a value longer than the 78-unit box can still be typed in full.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// Starts an empty template of the given id and caption at the full 138 x 153 form; each caller
// then appends its controls to items.
DlgTemplate Screen(UINT id, const char16_t* caption) {
  return DlgTemplate{id, caption, 138, 153, u"System", 10, kStyle, {}};
}

// Both buttons sit at y 128 and are 22 high, so they end at 150, inside the 153-unit form; 8 + 58
// = 66 and 72 + 58 = 130 leave 8 units at each side and a 6-unit gap between them.
void AddOkCancel(std::vector<DlgItem>& c) {
  c.push_back(DefPushButton(u"确定", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
}

// The three 126-wide buttons at x 6 leave 6 units on each side (6 + 126 = 132 of 138) and stand 32
// units apart (10, 42, 74); Close at x 40 ends at 98, leaving 40 units on either side.
DlgTemplate WizardTemplate() {
  DlgTemplate t = Screen(IDD_CONVERT_BASE_CHANGE, u"测站校准向导");
  auto& c = t.items;
  c.push_back(PushButton(u"利用基站点校准", 1070, 6, 10, 126, 24));
  c.push_back(PushButton(u"利用标记点校准", 1071, 6, 42, 126, 24));
  c.push_back(PushButton(u"查看校准参数", 1019, 6, 74, 126, 24));
  c.push_back(PushButton(u"关闭", IDCANCEL, 40, 128, 58, 22));
  return t;
}

DlgTemplate BaseTemplate() {
  DlgTemplate t = Screen(IDD_CONVERT_BASE_CHANGE_BASE, u"利用基站点校准");
  auto& c = t.items;
  c.push_back(LText(u"基站变换前基站点坐标:", IDC_STATIC, 6, 6, 126, 10));
  c.push_back(PushButton(u"未设置", 1069, 6, 18, 126, 20));
  c.push_back(LText(u"当前基站的天线高:", IDC_STATIC, 6, 46, 126, 10));
  // This button starts with no caption, unlike the "未设置" buttons of the other rows.
  c.push_back(PushButton(u"", 1072, 6, 58, 126, 20));
  c.push_back(PushButton(u"查看基站信息", 1019, 6, 90, 126, 20));
  AddOkCancel(c);
  return t;
}

DlgTemplate SignTemplate() {
  DlgTemplate t = Screen(IDD_CONVERT_BASE_CHANGE_SIGN, u"利用标记点校准");
  auto& c = t.items;
  c.push_back(LText(u"已知点坐标:", IDC_STATIC, 6, 6, 126, 10));
  c.push_back(PushButton(u"未设置", 1069, 6, 18, 126, 20));
  c.push_back(LText(u"当前WGS84坐标:", IDC_STATIC, 6, 50, 126, 10));
  c.push_back(PushButton(u"未设置", 1068, 6, 62, 126, 20));
  AddOkCancel(c);
  return t;
}

DlgTemplate ParameterTemplate() {
  DlgTemplate t = Screen(IDD_CONVERT_BASE_CHANGE_PARAMETER, u"测站校准");
  auto& c = t.items;
  c.push_back(GroupBox(u"测站校准参数", IDC_STATIC, 2, 0, 134, 70));
  const struct {
    const char16_t* label;
    int id;
  } rows[] = {{u"平面x改正:", 1034}, {u"平面y改正:", 1066}, {u"平面h改正:", 1067}};
  // Rows start at 14, below the group box's caption, and step 17 units: 14, 31, 48. The last edit
  // ends at 60, inside the box's bottom at 70. Each label sits 2 units lower than its 12-high edit
  // so the texts line up.
  int y = 14;
  for (const auto& r : rows) {
    c.push_back(LText(r.label, IDC_STATIC, 6, y + 2, 48, 10));
    c.push_back(EditText(r.id, 54, y, 78, 12, kEdit));
    y += 17;
  }
  AddOkCancel(c);
  return t;
}

}  // namespace

void RegisterStationCalibrationDialogs() {
  // The static local's initializer runs the lambda only on the first call, so the templates are
  // registered once; later calls do nothing.
  static const bool done = [] {
    RegisterDialogTemplates({WizardTemplate(), BaseTemplate(), SignTemplate(), ParameterTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kStationCalibrationDialogsTables(RegisterStationCalibrationDialogs);
