// The stakeout dialogs: options, added stakes and pegs, settings.
#include "res/StakeoutDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// CBS_DROPDOWN keeps the box editable, so a distance not in the list can be typed. The range and
// step boxes use this style.
constexpr DWORD kNumberCombo = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
// Edit style shared by every value box here.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// Point options: three combos whose entries are listed in comboItems by control id (1002 range,
// 1003 track, 1004 info).
DlgTemplate PointOptionTemplate() {
  DlgTemplate t{IDD_WORK_STAKEOUT_POINT_OPTION, u"线放样配置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"配置", IDC_STATIC, 4, 4, 130, 70));
  c.push_back(LText(u"提示范围:", IDC_STATIC, 10, 20, 44, 10));
  c.push_back(ComboBox(1002, 56, 18, 72, 80, kNumberCombo));
  c.push_back(LText(u"显示轨迹:", IDC_STATIC, 10, 38, 44, 10));
  c.push_back(ComboBox(1003, 56, 36, 72, 60));
  c.push_back(LText(u"显示信息:", IDC_STATIC, 10, 56, 44, 10));
  c.push_back(ComboBox(1004, 56, 54, 72, 60));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 122, 58, 26));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 122, 58, 26));
  // Each entry pairs a control id with its strings in display order. CurveOptionTemplate replaces
  // the third entry, which is 1004.
  t.comboItems = {{1002, {u"1m", u"1.5m", u"2m", u"3m", u"5m", u"10m"}},
                  {1003, {u"不显示", u"显示"}},
                  {1004, {u"不显示", u"点名", u"编码"}}};
  return t;
}

// Line options add the mileage step 1065 and the warning range 1073 to 1002 and 1003. The group
// box grows to 88 high to hold four rows 18 apart (y 20, 38, 56, 74).
DlgTemplate LineOptionTemplate() {
  DlgTemplate t{IDD_WORK_STAKEOUT_LINE_OPTION, u"线放样配置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"配置", IDC_STATIC, 4, 4, 130, 88));
  c.push_back(LText(u"两侧提示范围:", IDC_STATIC, 8, 20, 56, 10));
  c.push_back(ComboBox(1002, 64, 18, 66, 80, kNumberCombo));
  c.push_back(LText(u"里程提示步长:", IDC_STATIC, 8, 38, 56, 10));
  c.push_back(ComboBox(1065, 64, 36, 66, 80, kNumberCombo));
  c.push_back(LText(u"预警提示范围:", IDC_STATIC, 8, 56, 56, 10));
  c.push_back(ComboBox(1073, 64, 54, 66, 80, kNumberCombo));
  c.push_back(LText(u"显示轨迹:", IDC_STATIC, 8, 74, 56, 10));
  c.push_back(ComboBox(1003, 64, 72, 66, 60));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 122, 58, 26));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 122, 58, 26));
  // 1073 uses the same distances as 1002, while 1065 starts with 不提示 before its steps.
  t.comboItems = {{1002, {u"1m", u"1.5m", u"2m", u"3m", u"5m", u"10m"}},
                  {1065, {u"不提示", u"50m", u"100", u"200m", u"300m", u"500m", u"1000m"}},
                  {1073, {u"1m", u"1.5m", u"2m", u"3m", u"5m", u"10m"}},
                  {1003, {u"不显示", u"显示"}}};
  return t;
}

DlgTemplate AddStakeTemplate() {
  DlgTemplate t{IDD_WORK_STAKEOUT_LINE_ADDSTAKE, u"加桩", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"模式", IDC_STATIC, 4, 2, 130, 34));
  // WS_GROUP here starts the radio group, and the next WS_GROUP, on the 加桩设置 box, ends it. So 1027
  // and 1134 switch each other off.
  c.push_back(RadioButton(u"通过里程和偏距计算坐标", 1027, 10, 12, 120, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"通过坐标计算里程和偏距", 1134, 10, 23, 120, 10));
  c.push_back(GroupBox(u"加桩设置", IDC_STATIC, 4, 38, 130, 52, WS_GROUP));
  c.push_back(LText(u"里程:", IDC_STATIC, 10, 51, 24, 10));
  c.push_back(EditText(1136, 36, 49, 92, 12, kEdit));
  c.push_back(LText(u"偏距:", IDC_STATIC, 10, 64, 24, 10));
  c.push_back(EditText(1418, 36, 62, 92, 12, kEdit));
  c.push_back(LText(u"偏角:", IDC_STATIC, 10, 77, 24, 10));
  c.push_back(EditText(1422, 36, 75, 92, 12, kEdit));
  c.push_back(GroupBox(u"反算设置", IDC_STATIC, 4, 92, 130, 28));
  // The reverse-calculation group holds only the coordinate button 1063.
  c.push_back(PushButton(u"坐标设置", 1063, 10, 102, 118, 15));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 124, 58, 26));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 124, 58, 26));
  return t;
}

// Layer combo 1061 sits above list view 1091. The list's style lacks LVS_SHOWSELALWAYS, so its
// selection is drawn only while it has focus.
DlgTemplate ScreenPointTemplate() {
  DlgTemplate t{IDD_WORK_STAKEOUT_SCREEN_POINT, u"屏幕取点放样", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"请选择图层:", IDC_STATIC, 4, 5, 48, 10));
  c.push_back(ComboBox(1061, 52, 3, 82, 80));
  c.push_back(Control(u"", 1091, DlgClass::ListView, LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP, 4, 19,
                      130, 78));
  // The 加入到坐标点库 button 1013 sits under the list; 放样 is the default IDOK.
  c.push_back(PushButton(u"加入到坐标点库", 1013, 4, 100, 130, 18));
  c.push_back(DefPushButton(u"放样", IDOK, 8, 122, 58, 26));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 122, 58, 26));
  return t;
}

DlgTemplate GeologyOptionTemplate() {
  DlgTemplate t{IDD_WORK_STAKEOUT_GEOLOGY_OPTION, u"物探线放样配置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"配置", IDC_STATIC, 4, 2, 130, 118));
  c.push_back(LText(u"提示范围:", IDC_STATIC, 8, 16, 56, 10));
  c.push_back(ComboBox(1002, 64, 14, 66, 80, kNumberCombo));
  c.push_back(LText(u"里程提示步长:", IDC_STATIC, 8, 32, 56, 10));
  c.push_back(ComboBox(1065, 64, 30, 66, 80, kNumberCombo));
  c.push_back(LText(u"预警提示范围:", IDC_STATIC, 8, 48, 56, 10));
  c.push_back(ComboBox(1073, 64, 46, 66, 80, kNumberCombo));
  c.push_back(LText(u"显示轨迹:", IDC_STATIC, 8, 64, 56, 10));
  // CBS_SORT makes this box sort its entries, unlike 1003 in the other option dialogs.
  c.push_back(ComboBox(1003, 64, 62, 66, 60, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP));
  c.push_back(LText(u"显示信息:", IDC_STATIC, 8, 80, 56, 10));
  c.push_back(ComboBox(1004, 64, 78, 66, 60));
  // Two reset boxes: 1042 for the settings and 1135 for the shown info.
  c.push_back(CheckBox(u"还原设置默认值", 1042, 8, 94, 122, 10));
  c.push_back(CheckBox(u"还原显示信息默认值", 1135, 8, 106, 122, 10));
  // The point prompt range is kept in the template but never shown.
  DlgItem label = LText(u"点提示范围:", IDC_STATIC, 8, 64, 56, 10);
  label.hidden = true;
  c.push_back(label);
  // Also disabled, yet its entries are still listed in comboItems under 1136.
  DlgItem point = ComboBox(1136, 64, 62, 66, 80, kNumberCombo | WS_DISABLED);
  point.hidden = true;
  c.push_back(point);
  c.push_back(DefPushButton(u"确定", IDOK, 8, 124, 58, 26));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 124, 58, 26));
  t.comboItems = {{1002, {u"1m", u"1.5m", u"2m", u"3m", u"5m", u"10m"}},
                  {1065, {u"不提示", u"50m", u"100m", u"200m", u"300m", u"500m", u"1000m"}},
                  {1073, {u"1m", u"1.5m", u"2m", u"3m", u"5m", u"10m"}},
                  {1003, {u"不显示", u"显示"}},
                  {1004, {u"不显示", u"点名", u"编码"}},
                  {1136, {u"1m", u"1.5m", u"2m", u"3m", u"5m", u"10m"}}};
  return t;
}

DlgTemplate GeologySettingTemplate() {
  DlgTemplate t{IDD_WORK_STAKEOUT_GEOLOGY_SETTING, u"物探放样设置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"选项", IDC_STATIC, 4, 2, 130, 36));
  // Radio group of 1133 and 1134, ended by WS_GROUP on the 间隔 label.
  c.push_back(RadioButton(u"按照整桩号计算", 1133, 10, 12, 120, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"按照整桩距计算", 1134, 10, 24, 120, 10));
  c.push_back(LText(u"间隔(米):", IDC_STATIC, 10, 46, 40, 10, WS_GROUP));
  c.push_back(EditText(1069, 52, 44, 76, 12, kEdit));
  c.push_back(GroupBox(u"设置", IDC_STATIC, 4, 62, 130, 44));
  c.push_back(LText(u"里程:", IDC_STATIC, 10, 76, 40, 10));
  c.push_back(EditText(1136, 52, 74, 76, 12, kEdit));
  // Range label 1072 has an id instead of IDC_STATIC, so code can address it after the dialog
  // opens.
  c.push_back(LText(u"范围:", 1072, 10, 92, 120, 10));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 124, 58, 26));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 124, 58, 26));
  return t;
}

// A copy of the point options with its own id. Only the 1004 list changes, its last entry becoming
// 编码/里程; the caption and other lists stay the same.
DlgTemplate CurveOptionTemplate() {
  DlgTemplate t = PointOptionTemplate();
  t.id = IDD_WORK_STAKEOUT_CURVE_OPTION;
  t.comboItems[2] = {1004, {u"不显示", u"点名", u"编码/里程"}};
  return t;
}

// Point list 1206 allows several selected rows, having no LVS_SINGLESEL. Four buttons 32 wide, at
// x 2, 36, 70 and 104, fill row 101.
DlgTemplate CurveListTemplate() {
  DlgTemplate t{IDD_WORK_STAKEOUT_CURVE_LIST, u"坐标点库", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(Control(u"", 1206, DlgClass::ListView, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 2, 2,
                      134, 96));
  c.push_back(PushButton(u"曲线", 1063, 2, 101, 32, 16));
  c.push_back(PushButton(u"加桩", 1062, 36, 101, 32, 16));
  c.push_back(PushButton(u"删除", 1045, 70, 101, 32, 16));
  c.push_back(PushButton(u"导出", 1024, 104, 101, 32, 16));
  c.push_back(DefPushButton(u"选择", IDOK, 8, 122, 58, 26));
  c.push_back(PushButton(u"关闭", IDCANCEL, 72, 122, 58, 26));
  return t;
}

DlgTemplate CurveAddStakeTemplate() {
  DlgTemplate t{IDD_WORK_STAKEOUT_CURVE_ADDSTAKE, u"加桩", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"加桩", IDC_STATIC, 4, 4, 130, 54));
  c.push_back(LText(u"加桩里程:", IDC_STATIC, 10, 20, 40, 10));
  c.push_back(EditText(1136, 52, 18, 76, 12, kEdit));
  // Empty label 1035 below the mileage edit; its id lets code set its text.
  c.push_back(LText(u"", 1035, 8, 38, 124, 10));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 122, 58, 26));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 122, 58, 26));
  return t;
}

// Road options: five combos 18 apart, from y 14 to 86, inside a group box that ends at y 102.
DlgTemplate RoadOptionTemplate() {
  DlgTemplate t{IDD_WORK_STAKEOUT_ROAD_OPTION, u"道路放样配置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"配置", IDC_STATIC, 4, 2, 130, 100));
  c.push_back(LText(u"两侧提示范围:", IDC_STATIC, 8, 16, 56, 10));
  c.push_back(ComboBox(1002, 64, 14, 66, 80, kNumberCombo));
  c.push_back(LText(u"显示轨迹:", IDC_STATIC, 8, 34, 56, 10));
  c.push_back(ComboBox(1003, 64, 32, 66, 60));
  c.push_back(LText(u"显示信息:", IDC_STATIC, 8, 52, 56, 10));
  c.push_back(ComboBox(1004, 64, 50, 66, 60));
  c.push_back(LText(u"里程提示步长:", IDC_STATIC, 8, 70, 56, 10));
  c.push_back(ComboBox(1065, 64, 68, 66, 80, kNumberCombo));
  c.push_back(LText(u"预警提示范围:", IDC_STATIC, 8, 88, 56, 10));
  c.push_back(ComboBox(1073, 64, 86, 66, 80, kNumberCombo));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 122, 58, 26));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 122, 58, 26));
  t.comboItems = {{1002, {u"1m", u"1.5m", u"2m", u"3m", u"5m", u"10m"}},
                  {1003, {u"不显示", u"显示"}},
                  {1004, {u"不显示", u"点名", u"编码/里程"}},
                  {1065, {u"不提示", u"50m", u"100", u"200m", u"300m", u"500m", u"1000m"}},
                  {1073, {u"1m", u"1.5m", u"2m", u"3m", u"5m", u"10m"}}};
  return t;
}

DlgTemplate RoadSettingTemplate() {
  DlgTemplate t{IDD_WORK_STAKEOUT_ROAD_SETTING, u"放样设置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // Group box 1071 and labels 1070 and 1072 carry ids rather than IDC_STATIC, as do 1067 and 1068
  // below, so code can address them.
  c.push_back(GroupBox(u"设置", 1071, 4, 2, 130, 36));
  c.push_back(LText(u"里程:", 1070, 10, 14, 40, 10));
  c.push_back(EditText(1136, 52, 12, 76, 12, kEdit));
  c.push_back(LText(u"范围:", 1072, 10, 27, 120, 10));
  c.push_back(GroupBox(u"选项", IDC_STATIC, 4, 40, 130, 48, WS_GROUP));
  // Radio group of 1133 and 1134, ended by WS_GROUP on the 间隔 label as in the geology settings.
  c.push_back(RadioButton(u"按照整桩号计算", 1133, 10, 50, 120, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"按照整桩距计算", 1134, 10, 61, 120, 10));
  c.push_back(LText(u"间隔(米):", IDC_STATIC, 10, 74, 40, 10, WS_GROUP));
  c.push_back(EditText(1069, 52, 72, 76, 12, kEdit));
  c.push_back(GroupBox(u"横断面", 1067, 4, 90, 130, 28));
  c.push_back(LText(u"法线(米):", 1068, 10, 102, 40, 10));
  // Normal-length edit 1019 of the cross-section group.
  c.push_back(EditText(1019, 52, 100, 76, 12, kEdit));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 122, 58, 26));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 122, 58, 26));
  return t;
}

DlgTemplate RoadInputHeightTemplate() {
  DlgTemplate t{IDD_WORK_STAKEOUT_ROAD_INPUTHEIGHT, u"请输入设计高程", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"设置", IDC_STATIC, 4, 4, 130, 50));
  // 竖曲线计算 is box 1042 and 直输设计高 is box 1065. The design height edit 1036 shares the row of 1065.
  c.push_back(CheckBox(u"竖曲线计算", 1042, 10, 18, 118, 10));
  c.push_back(CheckBox(u"直输设计高", 1065, 10, 36, 56, 10));
  c.push_back(EditText(1036, 68, 35, 60, 12, kEdit));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 122, 58, 26));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 122, 58, 26));
  return t;
}

DlgTemplate RoadAddStakeTemplate() {
  // Copies the add-stake template and changes only the id and caption. The items, the radio group
  // and the control ids 1027, 1134, 1136, 1418 and 1422 stay the same.
  DlgTemplate t = AddStakeTemplate();
  t.id = IDD_WORK_STAKEOUT_ROAD_ADDSTAKE;
  t.caption = u"道路加桩";
  return t;
}

// Only mileage 1136 and offset 1418, with the same ids as in the full add-stake dialog.
DlgTemplate RoadAddStakeSimpleTemplate() {
  DlgTemplate t{IDD_WORK_STAKEOUT_ROAD_ADDSTAKE_SIMPLE, u"道路加桩", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"加桩设置", IDC_STATIC, 4, 4, 130, 44));
  c.push_back(LText(u"里程:", IDC_STATIC, 10, 18, 24, 10));
  c.push_back(EditText(1136, 36, 16, 92, 12, kEdit));
  c.push_back(LText(u"偏距:", IDC_STATIC, 10, 33, 24, 10));
  c.push_back(EditText(1418, 36, 31, 92, 12, kEdit));
  c.push_back(DefPushButton(u"确定", IDOK, 8, 122, 58, 26));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 122, 58, 26));
  return t;
}

DlgTemplate RoadConstructSettingTemplate() {
  DlgTemplate t{IDD_WORK_STAKEOUT_ROAD_CONSTRUCT_SETTING, u"施工放样设置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // Each row gives a label and the id of its edit.
  const struct {
    const char16_t* label;
    int id;
  } rows[] = {{u"路宽(m):", 1019},
              {u"左边坡坡度比(%):", 1074},
              {u"右边坡坡度比(%):", 1020},
              {u"左土路肩(m):", 1145},
              {u"右土路肩(m):", 1147}};
  // Rows start at y 6 and step by 18 (6, 24, 42, 60, 78). The last edit ends at 90, above the
  // buttons at 122.
  int y = 6;
  for (const auto& r : rows) {
    // The 10-high label is placed 2 lower than its 12-high edit.
    c.push_back(LText(r.label, IDC_STATIC, 6, y + 2, 70, 10));
    c.push_back(EditText(r.id, 78, y, 54, 12, kEdit));
    y += 18;
  }
  c.push_back(DefPushButton(u"确定", IDOK, 8, 122, 58, 26));
  c.push_back(PushButton(u"取消", IDCANCEL, 72, 122, 58, 26));
  return t;
}

}  // namespace

// The function-local static runs the lambda once, so a second call registers nothing. The four
// calls group the point and line, geology, curve and road templates.
void RegisterStakeoutDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({PointOptionTemplate(), LineOptionTemplate(), AddStakeTemplate(), ScreenPointTemplate()});
    RegisterDialogTemplates({GeologyOptionTemplate(), GeologySettingTemplate()});
    RegisterDialogTemplates({CurveOptionTemplate(), CurveListTemplate(), CurveAddStakeTemplate()});
    // RoadAddStakeTemplate builds AddStakeTemplate again. Both are registered, each under its own
    // id.
    RegisterDialogTemplates({RoadOptionTemplate(), RoadSettingTemplate(), RoadInputHeightTemplate(),
                             RoadAddStakeTemplate(), RoadAddStakeSimpleTemplate(), RoadConstructSettingTemplate()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kStakeoutDialogsTables(RegisterStakeoutDialogs);
