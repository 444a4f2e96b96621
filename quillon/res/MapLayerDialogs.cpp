// The layer manager (30285), shapefile settings (30284), colour by attribute
// (148), extent (583), shapefile ellipsoid (581) and projection (582), point
// layer (236) and drawing layer (569) settings, and loading progress (296).
#include "res/MapLayerDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

// Every dialog here shares this modal frame; it is passed to Make below.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// A drop list allows picking only from the entries, with no typing, and scrolls when the list is
// long.
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// Shows the path and extent fields without letting them be edited; they have no WS_TABSTOP, so Tab
// skips them.
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER;
// A colour swatch: a static that hears taps.
constexpr DWORD kSwatch = SS_NOTIFY | WS_BORDER;

// All templates in this file share the 138 by 153 size, the System font at 10 and kStyle; callers
// only choose the id and caption and then append items.
DlgTemplate Make(UINT id, const char16_t* caption) { return {id, caption, 138, 153, u"System", 10, kStyle, {}}; }

// A check box the dialog keeps hidden.
DlgItem HiddenCheck(const char16_t* text, int id, int x, int y, int cx) {
  // The height is fixed at 10 to match the visible check boxes. Only the hidden flag differs, so
  // the box keeps its id and can still be reached from code.
  DlgItem item = CheckBox(text, id, x, y, cx, 10);
  item.hidden = true;
  return item;
}

// The two buttons sit side by side at x 3 to 68 and 70 to 135. The default y of 131 puts their
// bottom at 151, just inside the 153 height.
void OkCancel(DlgTemplate& t, int y = 131) {
  t.items.push_back(DefPushButton(u"确定", IDOK, 3, y, 65, 20));
  t.items.push_back(PushButton(u"取消", IDCANCEL, 70, y, 65, 20));
}

// A label on the left and its control on the right, one line of 14 units.
void Line(DlgTemplate& t, const char16_t* label, int labelId, int y, DlgItem control) {
  // The label starts 2 units lower than its control, so its text lines up with the middle of a
  // 12-unit edit or swatch.
  t.items.push_back(LText(label, labelId, 3, y + 2, 46, 10));
  // Only x, y and cx are overwritten, so the zeros the callers pass for these are ignored. The
  // height and style given by the caller are kept, for example 12 for an edit, 11 for a swatch and
  // 90 for a combo box.
  control.x = 50;
  control.y = y;
  control.cx = 85;
  t.items.push_back(control);
}

DlgTemplate Manage() {
  DlgTemplate t = Make(IDD_MAP_MANAGE, u"图层管理");
  auto& c = t.items;
  c.push_back(Control(u"", 1027, DlgClass::ListView,
                      LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 3, 3, 132, 107));
  c.push_back(PushButton(u"添加", 1004, 3, 111, 44, 20));
  c.push_back(DefPushButton(u"修改", 1040, 47, 111, 44, 20));
  c.push_back(PushButton(u"删除", 1129, 91, 111, 44, 20));
  c.push_back(PushButton(u"上移", 1001, 3, 131, 44, 20));
  c.push_back(PushButton(u"下移", 1002, 47, 131, 44, 20));
  c.push_back(PushButton(u"关闭", IDOK, 91, 131, 44, 20));
  return t;
}

DlgTemplate ShapeConfig() {
  DlgTemplate t = Make(IDD_MAP_SHAPE_CONFIG, u"配置");
  Line(t, u"图层名称:", IDC_STATIC, 3, EditText(1038, 0, 0, 0, 12));
  Line(t, u"投影参数:", IDC_STATIC, 17, PushButton(u"设置坐标系统", 1047, 0, 0, 0, 13));
  Line(t, u"文件路径:", IDC_STATIC, 32, EditText(1035, 0, 0, 0, 12, kReadOnly));
  Line(t, u"文本颜色:", IDC_STATIC, 46, Control(u"", 1015, DlgClass::Static, kSwatch, 0, 0, 0, 11));
  // This label and the ones with ids 1018 and 1020 get their own ids, unlike the IDC_STATIC
  // labels, so code can reach them by id.
  Line(t, u"轮廓颜色:", 1017, 59, Control(u"", 1016, DlgClass::Static, kSwatch, 0, 0, 0, 11));
  Line(t, u"轮廓线宽:", 1018, 72, ComboBox(1039, 0, 0, 0, 90, kDropList));
  Line(t, u"填充颜色:", 1020, 86, PushButton(u"设置填充颜色", 1022, 0, 0, 0, 13));
  // This swatch is placed by hand rather than through Line, at 50,87 with width 85 and height 11,
  // and is appended after the fill button.
  DlgItem fill = Control(u"", 1021, DlgClass::Static, kSwatch, 50, 87, 85, 11);
  t.items.push_back(fill);
  Line(t, u"显示属性:", IDC_STATIC, 100, ComboBox(1002, 0, 0, 0, 90, kDropList));
  auto& c = t.items;
  c.push_back(CheckBox(u"可见", 1023, 3, 116, 30, 10));
  c.push_back(CheckBox(u"可选择", 1037, 33, 116, 40, 10));
  // The hidden box has the same x and y as the 半透明 box below it, so the two overlap if it is ever
  // shown.
  c.push_back(HiddenCheck(u"可查找", 1034, 73, 116, 38));
  c.push_back(CheckBox(u"半透明", 1019, 73, 116, 40, 10));
  c.push_back(PushButton(u"边界", 1048, 113, 114, 22, 14));
  // Entry index equals the value shown, so index 0 is "0" and index 12 is "12".
  t.comboItems.push_back({1039, {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12"}});
  // The template gives the attribute list a single entry, 无.
  t.comboItems.push_back({1002, {u"无"}});
  OkCancel(t);
  return t;
}

DlgTemplate ShapeColor() {
  DlgTemplate t = Make(IDD_MAP_SHAPE_COLOR_CONFIG, u"颜色配置");
  auto& c = t.items;
  c.push_back(LText(u"配置颜色字段:", IDC_STATIC, 4, 4, 58, 10));
  c.push_back(ComboBox(1023, 64, 2, 71, 90, kDropList));
  c.push_back(
      Control(u"", 1024, DlgClass::ListView, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 4, 16, 131, 111));
  // At y 88 with height 14, the bar lies over the lower part of the list view, which spans y 16 to
  // 127.
  DlgItem bar = Control(u"", 1190, DlgClass::Progress, WS_BORDER, 4, 88, 131, 14);
  bar.hidden = true;  // shown while the list is filled
  c.push_back(bar);
  c.push_back(DefPushButton(u"确定", IDOK, 4, 129, 65, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 70, 129, 65, 20));
  t.comboItems.push_back({1023, {u"无"}});
  return t;
}

DlgTemplate ShapeRange() {
  DlgTemplate t = Make(IDD_MAP_SHAPE_RANGE, u"Shape Range");
  auto& c = t.items;
  const char16_t* labels[] = {u"Min X:", u"Max X:", u"Min Y:", u"Max Y:"};
  // g 0 builds the Shape group at top 2 and g 1 builds the Local group at top 65; each group box
  // is 61 units tall.
  for (int g = 0; g < 2; ++g) {
    const int top = 2 + g * 63;
    c.push_back(GroupBox(g == 0 ? u"Shape" : u"Local", IDC_STATIC, 2, top, 134, 61));
    for (int i = 0; i < 4; ++i) {
      c.push_back(LText(labels[i], IDC_STATIC, 7, top + 13 + i * 12, 27, 10));
      // Ids run from 1049 to 1056. For example, g 1 and i 2 gives id 1049 + 4 + 2 = 1055, the
      // Local Min Y field, at y 65 + 11 + 24 = 100.
      c.push_back(EditText(1049 + g * 4 + i, 35, top + 11 + i * 12, 97, 11, kReadOnly));
    }
  }
  OkCancel(t);
  return t;
}

DlgTemplate CorSys() {
  DlgTemplate t = Make(IDD_MAP_SHAPE_CORSYS, u"配置");
  auto& c = t.items;
  c.push_back(LText(u"坐标系统:", IDC_STATIC, 3, 5, 44, 10));
  c.push_back(EditText(1003, 48, 3, 87, 12, kReadOnly));
  c.push_back(GroupBox(u"目标椭球", IDC_STATIC, 2, 18, 134, 58));
  c.push_back(LText(u"椭球名称:", IDC_STATIC, 7, 32, 42, 10));
  // The ellipsoid list gets no entries from this template.
  c.push_back(ComboBox(1107, 50, 30, 82, 100, kDropList));
  c.push_back(LText(u"长半轴:", IDC_STATIC, 7, 47, 42, 10));
  c.push_back(EditText(1108, 50, 45, 82, 12));
  c.push_back(LText(u"扁率倒数:", IDC_STATIC, 7, 62, 42, 10));
  c.push_back(EditText(1109, 50, 60, 82, 12));
  c.push_back(GroupBox(u"投影参数", IDC_STATIC, 2, 78, 134, 32));
  c.push_back(PushButton(u"设置投影参数", 1020, 7, 90, 125, 15));
  OkCancel(t);
  return t;
}

DlgTemplate CorSysProjection() {
  DlgTemplate t = Make(IDD_MAP_SHAPE_CORSYS_PROJECTION, u"配置");
  auto& c = t.items;
  c.push_back(GroupBox(u"投影参数", IDC_STATIC, 2, 2, 134, 127));
  const char16_t* labels[] = {u"投影方式:", u"中央子午线:", u"北加常数:",    u"东加常数:",   u"投影比例尺:",
                              u"投影高:",   u"基准纬度:",   u"平行圈纬度1:", u"平行圈纬度2:"};
  // Row i sits at y 12 + 13 * i, so the last row (i 8) is at 116 and its 12-unit edit ends at 128,
  // inside the group box that ends at 129.
  for (int i = 0; i < 9; ++i) {
    const int y = 12 + i * 13;
    // The projections' list takes room from its shorter label, so that the
    // longest name shows whole beside its arrow on the small screen.
    c.push_back(LText(labels[i], IDC_STATIC, 6, y + 2, i == 0 ? 40 : 52, 10));
    if (i == 0)
      c.push_back(ComboBox(1110, 46, y, 88, 110, kDropList));
    else
      c.push_back(EditText(1110 + i, 58, y, 74, 12));
  }
  // The projection list's order follows the ids, so index 0 is 无投影.
  t.comboItems.push_back({1110,
                          {u"无投影", u"高斯投影", u"UTM投影", u"横轴墨卡托投影", u"倾斜赤平投影", u"双赤平投影",
                           u"正轴墨卡托投影", u"Lambert等角切圆锥", u"Lambert等角割圆锥"}});
  OkCancel(t);
  return t;
}

DlgTemplate DatConfig() {
  DlgTemplate t = Make(IDD_MAP_DAT_CONFIG, u"配置");
  Line(t, u"图层名称:", IDC_STATIC, 3, EditText(1038, 0, 0, 0, 12));
  Line(t, u"文件路径:", IDC_STATIC, 18, EditText(1035, 0, 0, 0, 12, kReadOnly));
  Line(t, u"文本颜色:", IDC_STATIC, 33, Control(u"", 1015, DlgClass::Static, kSwatch, 0, 0, 0, 11));
  Line(t, u"点 颜 色:", 1017, 47, Control(u"", 1016, DlgClass::Static, kSwatch, 0, 0, 0, 11));
  Line(t, u"点的大小:", 1018, 61, ComboBox(1039, 0, 0, 0, 90, kDropList));
  // This list is 60 tall, against 90 for the size list, because it holds only three entries.
  Line(t, u"显示属性:", IDC_STATIC, 76, ComboBox(1002, 0, 0, 0, 60, kDropList));
  auto& c = t.items;
  c.push_back(CheckBox(u"可见", 1023, 3, 94, 30, 10));
  c.push_back(CheckBox(u"可选择", 1037, 40, 94, 40, 10));
  c.push_back(HiddenCheck(u"可查找", 1034, 87, 94, 40));
  // The point size entries run from 0 to 12, with each index equal to the value shown.
  t.comboItems.push_back({1039, {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12"}});
  // Index 0 shows no attribute, index 1 the point name and index 2 the code.
  t.comboItems.push_back({1002, {u"无", u"点名", u"编码"}});
  OkCancel(t);
  return t;
}

DlgTemplate DxfConfig() {
  DlgTemplate t = Make(IDD_MAP_DXF_CONFIG, u"配置");
  Line(t, u"图层名称:", IDC_STATIC, 3, EditText(1038, 0, 0, 0, 12));
  Line(t, u"文件路径:", IDC_STATIC, 18, EditText(1035, 0, 0, 0, 12, kReadOnly));
  auto& c = t.items;
  c.push_back(CheckBox(u"可见", 1023, 3, 36, 30, 10));
  c.push_back(HiddenCheck(u"可选择", 1037, 40, 36, 40));  // no function
  c.push_back(HiddenCheck(u"可查找", 1034, 87, 36, 40));  // no function
  OkCancel(t);
  return t;
}

DlgTemplate Progress() {
  DlgTemplate t = Make(IDD_MAP_PROGRESS, u"读取文件");
  auto& c = t.items;
  c.push_back(LText(u"加载文件:", IDC_STATIC, 3, 6, 60, 10));
  // The label is 30 units tall, so a long file name can wrap over about three 10-unit lines.
  c.push_back(LText(u"", 1081, 3, 18, 132, 30));
  // The percentage text starts at 0% and sits just above the bar with id 1190.
  c.push_back(LText(u"0%", 1191, 62, 52, 30, 10));
  c.push_back(Control(u"", 1190, DlgClass::Progress, WS_BORDER, 3, 64, 132, 13));
  // This is the only button, and it sends IDCANCEL.
  c.push_back(PushButton(u"隐藏", IDCANCEL, 3, 130, 132, 20));
  return t;
}

}  // namespace

void RegisterMapLayerDialogs() {
  // The initializer of a function-local static runs once, so later calls skip registration. If it
  // throws, the next call tries again.
  static const bool done = [] {
    // All nine templates are registered in a single call.
    RegisterDialogTemplates({Manage(), ShapeConfig(), ShapeColor(), ShapeRange(), CorSys(), CorSysProjection(),
                             DatConfig(), DxfConfig(), Progress()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kMapLayerDialogsTables(RegisterMapLayerDialogs);
