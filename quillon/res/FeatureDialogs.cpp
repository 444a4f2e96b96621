// The stored features' dialogs: export (30316), user format (30315), DXF
// labels (30381), map query (30303), feature list (30297) and detail view
// (30299), and the soft-key menus 231, 242 and 243.
#include "res/FeatureDialogs.h"

#include "platform/Resource.h"
#include "platform/StringTable.h"

namespace {

using namespace platform;

// Shared by all six dialogs here: a modal popup with a caption bar and a system menu.
constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Drop-down lists that take only one of their listed entries and accept no typing.
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// Editable drop-down boxes: the listed entries are suggestions, and the user may type another
// value that scrolls sideways as it grows.
constexpr DWORD kDropDown = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;

// The export dialog is 138 by 153 dialog units. Its combo heights (127, 117) include the opened
// list, as dialog templates count them. The four buttons of the list 1029 are 33 units wide at x =
// 4, 37, 70 and 103.
DlgTemplate Export() {
  DlgTemplate t{IDD_ENTITY_EXPORT, u"Dialog", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(DefPushButton(u"导出", IDOK, 4, 130, 65, 20));
  c.push_back(PushButton(u"关闭", IDCANCEL, 69, 130, 65, 20));
  c.push_back(LText(u"请选择数据文件:", IDC_STATIC, 4, 4, 130, 8));
  c.push_back(ComboBox(1093, 4, 14, 130, 127, kDropList));
  c.push_back(LText(u"请选择文件类型:", IDC_STATIC, 4, 30, 130, 8));
  c.push_back(ComboBox(1215, 4, 40, 130, 117, kDropList));
  c.push_back(ListBox(1029, 4, 54, 130, 53));
  c.push_back(PushButton(u"导入", 1056, 4, 108, 33, 20));
  c.push_back(PushButton(u"新建", 1057, 37, 108, 33, 20));
  c.push_back(PushButton(u"编辑", 1058, 70, 108, 33, 20));
  c.push_back(PushButton(u"删除", 1059, 103, 108, 33, 20));
  // The file-type combo gets its ten formats in this order. Two of them name the DXF format, one
  // plain and one "(XY)".
  t.comboItems.push_back({1215,
                          {u"自定义文件格式", u"点名,坐标x,坐标y,坐标h,编码", u"点名,纬度,经度,高程,编码",
                           u"shp文件(地方坐标)", u"shp文件(大地坐标)", u"AutoCAD文件格式(dxf)",
                           u"GoogleEarth文件格式(kml)", u"KMZ文件", u"AutoCAD文件格式(dxf)-(XY)", u"GPX"}});
  return t;
}

// The user-format dialog has the same size as the export dialog. The form combo 1030 and the
// format description sit on top, and four labelled combos sit on the rows below.
DlgTemplate DefineItem() {
  DlgTemplate t{IDD_ENTITY_EXPORT_DEFINE_ITEM, u"Dialog", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(DefPushButton(u"确定", IDOK, 4, 130, 65, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 69, 130, 65, 20));
  c.push_back(LText(u"数据表单:", IDC_STATIC, 4, 8, 40, 8));
  c.push_back(ComboBox(1030, 45, 4, 89, 146, kDropList));
  c.push_back(LText(u"格式描述:", IDC_STATIC, 4, 18, 40, 8));
  // The four options one a row, each list as wide as the row, so that
  // "Space" and "度°分′秒″" show whole beside their arrows on the small
  // screen; the description, the fields' list and its buttons give up the
  // rows.
  c.push_back(EditText(1043, 4, 27, 130, 16, ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER));
  // The field list takes the left 75 units. The add and delete buttons stand beside it, 15 units
  // apart.
  c.push_back(ListBox(1027, 4, 45, 75, 28));
  c.push_back(PushButton(u"添加", 1054, 80, 45, 54, 13));
  c.push_back(PushButton(u"删除", 1130, 80, 60, 54, 13));
  c.push_back(LText(u"分割符号:", IDC_STATIC, 5, 77, 37, 8));
  // Uses kDropDown, so a separator not in the list, such as a tab or ";", can be typed in.
  c.push_back(ComboBox(1094, 43, 75, 91, 57, kDropDown));
  c.push_back(LText(u"角度格式:", IDC_STATIC, 5, 90, 38, 8));
  c.push_back(ComboBox(1217, 43, 88, 91, 57, kDropList));
  c.push_back(LText(u"扩展名称:", IDC_STATIC, 5, 103, 37, 8));
  // Also editable, so any file extension can be entered as well as csv, dat or txt.
  c.push_back(ComboBox(1042, 43, 101, 91, 42, kDropDown));
  c.push_back(LText(u"写文件头:", IDC_STATIC, 5, 116, 38, 8));
  c.push_back(ComboBox(1096, 43, 114, 91, 42, kDropList));
  t.comboItems.push_back({1094, {u",", u"@", u"Space"}});
  t.comboItems.push_back({1217, {u"度.分秒", u"度:分:秒", u"度°分′秒″", u"度", u"秒"}});
  t.comboItems.push_back({1042, {u"csv", u"dat", u"txt"}});
  // "No" comes first and "Yes" second.
  t.comboItems.push_back({1096, {u"否", u"是"}});
  return t;
}

// This dialog has only an OK button and no cancel button. The check boxes stand in two columns, at
// x = 16 and x = 85.
DlgTemplate DxfName() {
  DlgTemplate t{IDD_DXF_EXPORT_NAME, u"导出名称", 138, 149, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"名称显示：", IDC_STATIC, 14, 12, 60, 8));
  c.push_back(DefPushButton(u"确定", IDOK, 7, 125, 126, 20));
  c.push_back(CheckBox(u"标签1", 1042, 16, 28, 60, 10, kCheck));
  c.push_back(CheckBox(u"线边长/面周长(米)", 1065, 16, 45, 110, 10, kCheck));
  c.push_back(CheckBox(u"面积(平方米)", 1172, 16, 62, 65, 10, kCheck));
  c.push_back(CheckBox(u"面积(公顷)", 1079, 16, 79, 65, 10, kCheck));
  // Created disabled, so it stays grey unless the dialog's own code enables it.
  c.push_back(CheckBox(u"线/面节点序号", 1192, 16, 98, 110, 10, kCheck | WS_DISABLED));
  c.push_back(CheckBox(u"标签2", 1193, 85, 28, 50, 10, kCheck));
  c.push_back(CheckBox(u"高程", 1199, 85, 62, 50, 10, kCheck));
  c.push_back(CheckBox(u"面积(亩)", 1194, 85, 79, 50, 10, kCheck));
  return t;
}

// The layer combo 1061 and the selection combo 1001 sit above two report lists. The upper list
// 1029 allows several selected rows. The lower list 1031 allows one, which stays visible while the
// list lacks focus.
DlgTemplate Select() {
  DlgTemplate t{IDD_ENTITY_SELECT, u"要素选择", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"图层名称:", IDC_STATIC, 3, 5, 42, 8));
  c.push_back(LText(u"要素选择:", IDC_STATIC, 3, 17, 42, 8));
  c.push_back(ComboBox(1061, 46, 3, 89, 146, kDropList));
  c.push_back(ComboBox(1001, 46, 15, 89, 134, kDropList));
  c.push_back(Control(u"", 1029, DlgClass::ListView, LVS_REPORT | WS_BORDER | WS_TABSTOP, 3, 28, 132, 63));
  c.push_back(Control(u"", 1031, DlgClass::ListView,
                      LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 3, 92, 132, 43));
  return t;
}

// The list takes nearly the whole height. Four buttons, each 33 units wide, stand at x = 3, 36, 69
// and 102, so the row fills the same 3 to 135 as the list.
DlgTemplate Show() {
  DlgTemplate t{IDD_ENTITY_SHOW, u"要素查看", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(Control(u"", 1031, DlgClass::ListView, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 3, 4,
                      132, 124));
  c.push_back(PushButton(u"详细", 1002, 3, 130, 33, 20));
  c.push_back(PushButton(u"更新", 1014, 36, 130, 33, 20));
  c.push_back(PushButton(u"删除", 1045, 69, 130, 33, 20));
  c.push_back(PushButton(u"关闭", IDCANCEL, 102, 130, 33, 20));
  return t;
}

// Holds only a single-selection list, 132 by 132, and no buttons at all.
DlgTemplate ShowDetail() {
  DlgTemplate t{IDD_ENTITY_SHOW_DETAIL, u"Dialog", 138, 153, u"System", 10, kStyle, {}};
  t.items.push_back(Control(u"", 1029, DlgClass::ListView,
                            LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 3, 3, 132, 132));
  return t;
}

// One menu command with its Chinese and English captions, so each menu is written once for both
// languages.
struct Entry {
  UINT id;
  const char16_t* zh;
  const char16_t* en;
};

MenuItem Item(const Entry& e, bool english) { return MenuItem{english ? e.en : e.zh, e.id}; }

// Registers menus 231, 242 and 243 in one language. Menu 243 puts all its commands under one
// "Menu" item with id 0. Between Stakeout and Update it places an item with no text and id 0.
void RegisterMenus(bool english) {
  // Shared by menus 242 and 243, so both show the same command and caption.
  const Entry stakeout{ID_ENTITY_SELECT_STAKEOUT, u"放样", u"Stakeout"};
  RegisterMenuTemplate(MenuTemplate{IDR_MENU_ENTITY_SHOW_DETAIL,
                                    {Item({ID_ENTITY_DETAIL_POSITION, u"位置", u"Position"}, english),
                                     Item({ID_ENTITY_DETAIL_CLOSE, u"关闭", u"Close"}, english)}});
  RegisterMenuTemplate(MenuTemplate{
      IDR_MENU_ENTITY_SELECT, {Item(stakeout, english), Item({ID_ENTITY_SELECT_CLOSE, u"关闭", u"Close"}, english)}});
  RegisterMenuTemplate(MenuTemplate{IDR_MENU_ENTITY_SELECT_EDIT,
                                    {MenuItem{english ? u"Menu" : u"菜单",
                                              0,
                                              {Item(stakeout, english), MenuItem{nullptr, 0},
                                               Item({ID_ENTITY_SELECT_UPDATE, u"更新", u"Update"}, english),
                                               Item({ID_ENTITY_SELECT_DELETE, u"删除", u"Delete"}, english)}}}});
}

}  // namespace

// The function-local static runs the lambda once. The templates and the Chinese menus are
// therefore registered on the first call only, and later calls return at once.
void RegisterFeatureDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({Export(), DefineItem(), DxfName(), Select(), Show(), ShowDetail()});
    RegisterMenus(false);
    return true;
  }();
  (void)done;
}

// Calls RegisterFeatureDialogs first, so the templates and the Chinese menus exist before the
// menus are registered again. Any language other than LANG_EN_GB gets the Chinese captions.
void RegisterFeatureMenus(UINT language) {
  RegisterFeatureDialogs();
  RegisterMenus(language == LANG_EN_GB);
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kFeatureDialogsTables(RegisterFeatureDialogs);
