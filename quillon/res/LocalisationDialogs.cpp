// The localisation family's templates, each on the controller's whole screen
// (138 x 153 dialog units of the 10-point system font), so one table serves
// the 480 x 640 and the 240 x 320 screens.
#include "res/LocalisationDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kReport = LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

void AddOkCancel(std::vector<DlgItem>& c) {
  c.push_back(DefPushButton(u"确定", IDOK, 8, 128, 58, 22));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 128, 58, 22));
}

// The known point and WGS 84 point buttons with their labels and the two
// use check boxes: the control-pair entry and the one-point correction.
void AddPairControls(std::vector<DlgItem>& c) {
  c.push_back(LText(u"当前坐标系已知坐标:", IDC_STATIC, 6, 6, 126, 10));
  c.push_back(PushButton(u"请设置", 1063, 6, 18, 126, 22));
  c.push_back(LText(u"WGS84椭球原始坐标:", IDC_STATIC, 6, 46, 126, 10));
  c.push_back(PushButton(u"请设置", 1064, 6, 58, 126, 22));
  c.push_back(CheckBox(u"使用平面校正", 1037, 10, 88, 120, 12));
  c.push_back(CheckBox(u"使用高程校正", 1062, 10, 104, 120, 12));
  AddOkCancel(c);
}

DlgTemplate ListTemplate() {
  DlgTemplate t{IDD_CONVERT_CONTROL_LIBRARY, u"转换参数", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(Control(u"", 1025, DlgClass::ListView, kReport, 2, 2, 134, 106));
  c.push_back(PushButton(u"增加", 1062, 2, 111, 32, 18));
  c.push_back(PushButton(u"编辑", 1031, 36, 111, 32, 18));
  c.push_back(PushButton(u"删除", 1045, 70, 111, 32, 18));
  c.push_back(PushButton(u"选项", 1152, 104, 111, 32, 18));
  c.push_back(PushButton(u"计算", 1034, 2, 131, 32, 20));
  c.push_back(PushButton(u"导入", 1063, 36, 131, 32, 20));
  c.push_back(PushButton(u"导出", 1024, 70, 131, 32, 20));
  c.push_back(PushButton(u"关闭", IDCANCEL, 104, 131, 32, 20));
  return t;
}

DlgTemplate NewTemplate() {
  DlgTemplate t{IDD_CONVERT_CONTROL_LIBRARY_NEW, u"增加控制点", 138, 153, u"System", 10, kStyle, {}};
  AddPairControls(t.items);
  return t;
}

DlgTemplate CorrectTemplate() {
  DlgTemplate t{IDD_CONVERT_CORRECT, u"校正向导", 138, 153, u"System", 10, kStyle, {}};
  AddPairControls(t.items);
  return t;
}

DlgTemplate OptionTemplate() {
  DlgTemplate t{IDD_CONVERT_CONTROL_LIBRARY_OPTION, u"求转换参数--设置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // The method list has a line of its own: its longest closed text,
  // "七参数+四参数+高程改正", needs the whole width on the small screen.
  c.push_back(GroupBox(u"坐标转换设置", IDC_STATIC, 1, 2, 136, 82));
  c.push_back(LText(u"坐标转换方法:", IDC_STATIC, 5, 13, 128, 10));
  c.push_back(ComboBox(1217, 5, 24, 128, 80, kDropList));
  struct {
    const char16_t* label;
    int id;
  } lists[3] = {{u"七参计算模型:", 1219}, {u"四参计算模型:", 1188}, {u"高程拟合方法:", 1218}};
  for (int i = 0; i < 3; ++i) {
    c.push_back(LText(lists[i].label, IDC_STATIC, 5, 42 + 14 * i, 52, 10));
    c.push_back(ComboBox(lists[i].id, 57, 40 + 14 * i, 76, 80, kDropList));
  }
  c.push_back(GroupBox(u"精度超限设置", IDC_STATIC, 1, 86, 136, 39));
  c.push_back(LText(u"水平精度限制:", IDC_STATIC, 5, 99, 52, 10));
  c.push_back(EditText(1215, 57, 97, 76, 12));
  c.push_back(LText(u"高程精度限制:", IDC_STATIC, 5, 112, 52, 10));
  c.push_back(EditText(1216, 57, 110, 76, 12));
  AddOkCancel(c);
  t.comboItems = {{1217, {u"四参数+高程改正", u"七参数+四参数+高程改正", u"七参数"}},
                  {1219, {u"布尔莎", u"布尔莎严密算法"}},
                  {1188, {u"水平平差", u"四参数"}},
                  {1218, {u"加权平均", u"平面拟合", u"曲面拟合", u"自动判断"}}};
  return t;
}

}  // namespace

void RegisterLocalisationDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({ListTemplate(), NewTemplate(), CorrectTemplate(), OptionTemplate()});
    RegisterMenuTemplate({IDR_MENU_CONVERT_IMPORT,
                          {{u"转换参数",
                            0,
                            {{u"导入本地参数", ID_CONVERT_IMPORT_LOCAL}, {u"导入共享参数", ID_CONVERT_IMPORT_SHARE}}}}});
    RegisterMenuTemplate({IDR_MENU_CONVERT_EXPORT,
                          {{u"转换参数导出",
                            0,
                            {{u"本地导出", ID_CONVERT_EXPORT_LOCAL}, {u"参数共享", ID_CONVERT_EXPORT_SHARE}}}}});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kLocalisationDialogsTables(RegisterLocalisationDialogs);
