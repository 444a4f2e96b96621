// Feature positioning: the point (30294) and line/area (30304) screens, the
// vertex list (30300), the condition (30306), mode (30307) and settings
// (30330) dialogs, the several-shot list (30301), its shot entry (30302) and
// map (30311), and the soft-key menus 227, 228, 230, 232, 200 and 201.
#include "res/EntityPositionDialogs.h"

#include "platform/Resource.h"
#include "platform/StringTable.h"

namespace {

using namespace platform;

// kReadout is a single-select report view without sort headers and without a tab stop, used only
// for readouts. kReport keeps its selection shown and sits in the tab order.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kDropDown = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kReport = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
constexpr DWORD kReadout = LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_BORDER;

// The readout lists and the antenna block that both positioning screens share.
void Readout(DlgTemplate& t) {
  // The point and line/area screens both use this block. It stacks list 1071 (y 4 to 49) over list
  // 1206 (y 50 to 77), then puts the antenna combo at y 80 and the height edit at y 92, both right
  // of 52-wide labels.
  auto& c = t.items;
  c.push_back(Control(u"", 1071, DlgClass::ListView, kReadout, 4, 4, 130, 45));
  c.push_back(Control(u"", 1206, DlgClass::ListView, kReadout, 4, 50, 130, 27));
  c.push_back(LText(u"天线量取方式:", IDC_STATIC, 4, 82, 52, 10));
  c.push_back(LText(u"量取高度(米):", IDC_STATIC, 4, 93, 52, 10));
  c.push_back(ComboBox(1018, 57, 80, 77, 60, kDropList));
  c.push_back(EditText(1020, 57, 92, 77, 12));
  // Choices are pole height, vertical height and slant height. Readout appends with push_back
  // rather than assigning, so a caller can add its own combo strings afterwards.
  t.comboItems.push_back({1018, {u"天线杆高", u"天线直高", u"天线斜高"}});
}

DlgTemplate Point() {
  DlgTemplate t{IDD_ENTITY_POSITION_POINT, u"点要素定位", 138, 153, u"System", 10, kStyle, {}};
  Readout(t);
  // The two buttons sit at y 110, just under the height edit, which ends at 104.
  t.items.push_back(PushButton(u"重新记录", 1038, 4, 110, 64, 20));
  t.items.push_back(PushButton(u"停止", 1010, 70, 110, 64, 20));
  return t;
}

DlgTemplate LinePlane() {
  DlgTemplate t{IDD_ENTITY_POSITION_LINEPLANE, u"线面要素定位", 138, 153, u"System", 10, kStyle, {}};
  Readout(t);
  // The count in the caption is 0 in the template.
  t.items.push_back(PushButton(u"点位列表<0>", 1034, 4, 110, 64, 20));
  t.items.push_back(PushButton(u"停止", 1010, 70, 110, 64, 20));
  return t;
}

DlgTemplate Points() {
  DlgTemplate t{IDD_ENTITY_POINTS, u"位置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // The list spans x 3 to 135. The four 33-wide buttons below it, at x 3, 36, 69 and 102, end at
  // the same 135.
  c.push_back(Control(u"", 1059, DlgClass::ListView, kReport, 3, 4, 132, 110));
  c.push_back(PushButton(u"天线高", 1000, 3, 115, 33, 20));
  c.push_back(PushButton(u"删除", 1045, 36, 115, 33, 20));
  c.push_back(PushButton(u"上移", 1040, 69, 115, 33, 20));
  c.push_back(PushButton(u"下移", 1041, 102, 115, 33, 20));
  return t;
}

void OkCancel(DlgTemplate& t) {
  // The two buttons are 63 wide at x 4 and 71, running from y 131 to 151, and are shared by the
  // condition, mode and offset-parameter dialogs.
  t.items.push_back(DefPushButton(u"确定", IDOK, 4, 131, 63, 20));
  t.items.push_back(PushButton(u"取消", IDCANCEL, 71, 131, 63, 20));
}

DlgTemplate Condition() {
  DlgTemplate t{IDD_ENTITY_POSITION_CONDITION, u"采集条件设置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"存储条件", IDC_STATIC, 2, 2, 134, 80));
  // The limit rows step 16 (y 14, 30, 46, 62) inside a group box ending at 82. The recording group
  // follows from 84 to 114.
  c.push_back(LText(u"状态限制:", IDC_STATIC, 8, 16, 50, 10));
  c.push_back(ComboBox(1040, 60, 14, 70, 70, kDropList));
  c.push_back(LText(u"HRMS限制:", IDC_STATIC, 8, 32, 50, 10));
  c.push_back(EditText(1043, 60, 30, 70, 13));
  c.push_back(LText(u"VRMS限制:", IDC_STATIC, 8, 48, 50, 10));
  c.push_back(EditText(1016, 60, 46, 70, 13));
  c.push_back(LText(u"延迟限制:", IDC_STATIC, 8, 64, 50, 10));
  c.push_back(EditText(1017, 60, 62, 70, 13));
  c.push_back(GroupBox(u"记录选项", IDC_STATIC, 2, 84, 134, 30));
  c.push_back(LText(u"平滑点数:", IDC_STATIC, 8, 97, 50, 10));
  c.push_back(ComboBox(1097, 60, 95, 70, 90, kDropDown));
  // The status limit offers single-point, differential, float and fixed solutions. The smoothing
  // combo is editable, so a count outside the presets can be typed.
  t.comboItems.push_back({1040, {u"单点解", u"差分解", u"浮点解", u"固定解"}});
  t.comboItems.push_back({1097, {u"1", u"2", u"3", u"5", u"10", u"15", u"20", u"30", u"60", u"90", u"120", u"180"}});
  OkCancel(t);
  return t;
}

DlgTemplate Mode() {
  DlgTemplate t{IDD_ENTITY_POSITION_MODE, u"采集方式设置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"记录选项", IDC_STATIC, 2, 2, 134, 46));
  c.push_back(LText(u"记录方式:", IDC_STATIC, 8, 16, 50, 10));
  c.push_back(ComboBox(1011, 60, 14, 70, 50, kDropList));
  c.push_back(LText(u"步长(秒/米):", IDC_STATIC, 8, 32, 50, 10));
  c.push_back(EditText(1007, 60, 30, 70, 13));
  // One step edit serves seconds when recording by time and metres when recording by distance.
  t.comboItems.push_back({1011, {u"按时间记录", u"按距离记录", u"手工记录"}});
  OkCancel(t);
  return t;
}

DlgTemplate Setting() {
  DlgTemplate t{IDD_ENTITY_POSITION_SETTING, u"设置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // The three setting buttons are 110 wide at x 14 and 26 units apart. The dialog has only an OK
  // button, no cancel.
  c.push_back(PushButton(u"采集条件设置", 1013, 14, 8, 110, 20));
  c.push_back(PushButton(u"采集方式设置", 1014, 14, 34, 110, 20));
  c.push_back(PushButton(u"天线高度设置", 1035, 14, 60, 110, 20));
  c.push_back(DefPushButton(u"确定", IDOK, 14, 128, 110, 20));
  return t;
}

DlgTemplate MultiZenith() {
  DlgTemplate t{IDD_ENTITY_POSITION_MULTIZENITH, u"多点偏移", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // An 11-square static shows a bitmap.
  c.push_back(Control(u"", 1110, DlgClass::Static, SS_BITMAP, 4, 4, 11, 11));
  c.push_back(EditText(1019, 69, 4, 65, 12, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER));
  c.push_back(PushButton(u"测距仪设置", 1050, 69, 16, 65, 18));
  // BS_OWNERDRAW leaves the face of this button to be drawn by its owner rather than by the button
  // itself.
  c.push_back(PushButton(u"基准计算点", 1037, 69, 34, 65, 18, WS_TABSTOP | BS_OWNERDRAW));
  // The shot list spans y 53 to 114. The four 33-wide buttons below it, at x 4, 37, 70 and 103,
  // end at 136.
  c.push_back(Control(u"", 1029, DlgClass::ListView, kReport, 4, 53, 130, 61));
  c.push_back(PushButton(u"增加", 1062, 4, 115, 33, 20));
  c.push_back(PushButton(u"删除", 1045, 37, 115, 33, 20));
  c.push_back(PushButton(u"上移", 1040, 70, 115, 33, 20));
  c.push_back(PushButton(u"下移", 1041, 103, 115, 33, 20));
  return t;
}

DlgTemplate MultiZenithNew() {
  DlgTemplate t{IDD_ENTITY_POSITION_MULTIZENITH_NEW, u"偏移参数设置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"偏移参数", IDC_STATIC, 2, 2, 134, 66));
  c.push_back(LText(u"距离:", IDC_STATIC, 8, 18, 30, 10));
  // Distance, azimuth and height rows step 16 (y 16, 32, 48), each edit spanning x 40 to 130.
  c.push_back(EditText(1312, 40, 16, 90, 13));
  c.push_back(LText(u"方位:", IDC_STATIC, 8, 34, 30, 10));
  c.push_back(EditText(1126, 40, 32, 90, 13));
  c.push_back(LText(u"高度:", IDC_STATIC, 8, 50, 30, 10));
  c.push_back(EditText(1036, 40, 48, 90, 13));
  OkCancel(t);
  return t;
}

DlgTemplate MultiZenithMap() {
  DlgTemplate t{IDD_ENTITY_POSITION_MULTIZENITH_MAP, u"图形", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // These buttons carry the same ids and order as DesignMapTemplate's, but have their own
  // geometry: 20 square at y 133, every 24 units from x 4, with close at 114 to 134.
  c.push_back(PushButton(u"", 1010, 4, 133, 20, 20));
  c.push_back(PushButton(u"", 1011, 28, 133, 20, 20));
  c.push_back(PushButton(u"", 1009, 52, 133, 20, 20));
  c.push_back(PushButton(u"", 1012, 76, 133, 20, 20));
  c.push_back(PushButton(u"", IDCANCEL, 114, 133, 20, 20));
  return t;
}

// One menu item with its Chinese and English texts.
struct Entry {
  UINT id;
  const char16_t* zh;
  const char16_t* en;
};

MenuItem Item(const Entry& e, bool english) { return MenuItem{english ? e.en : e.zh, e.id}; }
// An item with no text and id 0 is used between groups of a menu.
const MenuItem kSeparator{nullptr, 0};

// The five offset constructions, from the first command id on.
MenuItem Offsets(UINT first, bool english, const char16_t* zh, const char16_t* en) {
  static const char16_t* const kZh[5] = {u"一点线角", u"两点线角", u"两点两角", u"两点两线", u"四已知点"};
  static const char16_t* const kEn[5] = {u"1 Point Line Angle", u"2 Points Line Angle", u"2 Points and 2 Angles",
                                         u"2 Points and 2 Lines", u"4 Points"};
  // The five items get ids first to first + 4 in the order of kZh. For example, first + 3 is two
  // points and two lines. zh and en caption the popup that holds them.
  MenuItem popup{english ? en : zh, 0};
  for (UINT i = 0; i < 5; ++i) popup.popup.push_back(MenuItem{english ? kEn[i] : kZh[i], first + i});
  return popup;
}

MenuTemplate Popup(UINT id, bool english, std::vector<MenuItem> items) {
  // Wraps the given items, moved in, in a single top-level popup captioned menu.
  return MenuTemplate{id, {MenuItem{english ? u"Menu" : u"菜单", 0, std::move(items)}}};
}

// A bar of two soft keys.
MenuTemplate TwoKeys(UINT id, bool english, const Entry& left, const Entry& right) {
  // The two entries become top-level items, one per soft key, with no popup.
  return MenuTemplate{id, {Item(left, english), Item(right, english)}};
}

void RegisterMenus(bool english) {
  // Only the popup's item vector is taken, so its caption is never shown and empty strings are
  // passed. The five offsets stand at the top level, followed by the separator and the collection
  // condition.
  std::vector<MenuItem> point = Offsets(ID_ENTITY_POINT_OFFSET_1PT, english, u"", u"").popup;
  point.push_back(kSeparator);
  point.push_back(Item({ID_ENTITY_POINT_CONDITION, u"采集条件", u"Collect Condition"}, english));
  RegisterMenuTemplate(Popup(IDR_MENU_ENTITY_POSITION_POINT, english, point));

  // Here the offsets stay nested as an offset-vertex submenu, between new vertex and new
  // multi-vertex.
  RegisterMenuTemplate(Popup(IDR_MENU_ENTITY_POSITION_LINEPLANE, english,
                             {Item({ID_ENTITY_LINE_NEW_VERTEX, u"新建顶点", u"New Vertex"}, english),
                              Offsets(ID_ENTITY_LINE_OFFSET_1PT, english, u"偏移顶点", u"Offset Vertex"),
                              Item({ID_ENTITY_LINE_MULTI_VERTEX, u"新多顶点", u"New Mul-Vertex"}, english), kSeparator,
                              Item({ID_ENTITY_LINE_CONDITION, u"采集条件", u"Collect Condition"}, english),
                              Item({ID_ENTITY_LINE_MODE, u"采集方式", u"Collect Type"}, english)}));

  RegisterMenuTemplate(TwoKeys(IDR_MENU_ENTITY_POINTS_VIEW, english, {ID_ENTITY_POINTS_DETAIL, u"详细", u"Detail"},
                               {ID_ENTITY_POINTS_VIEW_CLOSE, u"关闭", u"Close"}));
  // Menus 228 and 230 share command ids and differ only in the left key's caption, update or
  // continue.
  RegisterMenuTemplate(TwoKeys(IDR_MENU_ENTITY_POINTS_POINT, english, {ID_ENTITY_POINTS_CONTINUE, u"更新", u"Update"},
                               {ID_ENTITY_POINTS_CLOSE, u"关闭", u"Close"}));
  RegisterMenuTemplate(TwoKeys(IDR_MENU_ENTITY_POINTS_LINE, english, {ID_ENTITY_POINTS_CONTINUE, u"继续", u"Continue"},
                               {ID_ENTITY_POINTS_CLOSE, u"关闭", u"Close"}));
  RegisterMenuTemplate(TwoKeys(IDR_MENU_ENTITY_MULTIZENITH, english, {ID_ENTITY_MULTIZENITH_MAP, u"图形", u"Map"},
                               {ID_ENTITY_MULTIZENITH_FINISH, u"完成", u"Finish"}));
}

}  // namespace

void RegisterEntityPositionDialogs() {
  static const bool done = [] {
    // The nine templates and then the Chinese menus are registered once, by the same once-only
    // static as the other files.
    RegisterDialogTemplates({Point(), LinePlane(), Points(), Condition(), Mode(), Setting(), MultiZenith(),
                             MultiZenithNew(), MultiZenithMap()});
    RegisterMenus(false);
    return true;
  }();
  (void)done;
}

void RegisterEntityPositionMenus(UINT language) {
  // The templates and the Chinese menus are registered first, then the same menu ids are
  // registered again. Any language other than LANG_EN_GB yields Chinese texts.
  RegisterEntityPositionDialogs();
  RegisterMenus(language == LANG_EN_GB);
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kEntityPositionDialogsTables(RegisterEntityPositionDialogs);
