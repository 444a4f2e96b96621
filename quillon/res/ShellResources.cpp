// Menu 128, the soft-key menus and the bar templates, as the designs give
// them.
#include "res/ShellResources.h"

#include <map>

#include "platform/Resource.h"
#include "platform/StringTable.h"
#include "platform/ui.h"
#include "res/InfoBarStakeoutDialogs.h"
#include "res/InfoBarTopDialogs.h"

namespace {

using platform::MenuItem;
using platform::MenuTemplate;

// One menu item with its Chinese and English texts (English null: the item
// is missing from the English menu).
struct Entry {
  // Command id sent by the item. An id of 0 marks a separator in the soft-key menus.
  UINT id;
  const char16_t* zh;
  const char16_t* en;
};

// A top-level popup: its Chinese and English titles and its items in display order.
struct Popup {
  const char16_t* zh;
  const char16_t* en;
  std::vector<Entry> items;
};

// Separator item: null text and id 0.
const MenuItem kSeparator{nullptr, 0};

// Builds the main menu's popups in display order. The survey, stakeout, electric, tower and
// collect entries are named once and reused, so the three 测量 popups send the same ids for them.
std::vector<Popup> MainMenu() {
  const Entry survey = {32829, u"点测量", u"Survey"};
  const Entry pointStake = {32817, u"点放样", u"Stakeout Point"};
  const Entry lineStake = {32818, u"直线放样", u"Stakeout Line"};
  const Entry electric = {32773, u"电力勘测", u"Electric Survey"};
  const Entry tower = {32774, u"塔基放样", u"Tower Stakeout"};
  const Entry collect = {32788, u"属性采集", u"Property Collect"};
  return {
      {u"关于", u"About",
       {{32804, u"电池电量", u"Battery Level"}, {32870, u"关于仪器", u"About Instrument"},
        {57664, u"关于软件", u"About Software"}}},
      {u"项目", u"Project",
       {{32845, u"项目管理", u"Project Manage"},
        {32837, u"项目属性", u"Project Property"},
        {32866, u"查看数据", u"Look Over Data"},
        {32864, u"新建文件", u"New File"},
        {32865, u"打开文件", u"Open File"},
        {32927, u"数据文件", u"Data File"},
        {32928, u"断面文件", u"Transect File"},
        {32808, u"文件导入", u"Import File"}}},
      {u"仪器", u"Instrument",
       {{32860, u"GPS状态", u"GPS State"},
        {32782, u"数据链状态", u"Data Link State"},
        {32947, u"连接上一台", u"Connect to the Last"},
        {32799, u"通讯设置", u"Communication Setting"},
        {32842, u"工作模式", u"Work Mode"},
        {32800, u"数据链设置", u"Data Link Setting"},
        {32986, u"测距仪设置", u"Rangefinder Setting"},
        {32924, u"重新定位", u"Re-Position"}}},
      {u"校正", u"Adjustment",
       {{32848, u"转换参数", u"Calculate Parameter"},
        {32796, u"测站校准", u"Adjust"},
        {32985, u"网络转换", nullptr},
        {33022, u"水平校准", u"Horizontal"},
        {33026, u"磁步进校准", u"Azimuth"},
        {33025, u"磁偏角校准", u"Declination"}}},
      {u"测量", u"Survey",
       {survey, pointStake, lineStake, {32949, u"物探放样", u"Stakeout Geology"},
        {32819, u"曲线放样", u"Stakeout Curve"}, {32820, u"道路放样", u"Stakeout Road"},
        {32993, u"既有线放样", nullptr}, electric, tower}},
      {u"配置", u"Configure",
       {{32847, u"坐标系统", u"Coordinate System"},
        {32816, u"图层配置", u"Map Configure"},
        {32872, u"记录设置", u"Record Setting"},
        {32786, u"测区设置", u"Survey Range Setting"},
        {32912, u"显示设置", u"Display Setting"},
        {32780, u"系统设置", u"System Setting"},
        {32983, u"快捷设置", u"Hotkey Setting"},
        {32987, u"数据回传设置", nullptr}}},
      {u"工具", u"Tool",
       {{32850, u"坐标转换", u"Coordinate Convert"},
        {32778, u"角度变换", u"Angle Transform"},
        {32822, u"坐标计算", u"Calculate Coordinate"},
        {32900, u"计算方位距离", u"Direction and Distance"},
        {32901, u"计算偏角偏距", u"Offset Angle and Distance"},
        {32902, u"计算空间距离", u"Spacing Distance"},
        {32979, u"计算坡度", u"Slope"},
        {32793, u"计算两线夹角", u"Cross Angle"},
        {32911, u"计算周长面积", u"Perimeter and Area"},
        {32989, u"内置电台默认设置", nullptr},
        {32930, u"编辑数据字典", u"Edit Data Dictionary"},
        {32977, u"大电台设置", nullptr},
        {33005, u"清除蓝牙端口", nullptr},
        {33007, u"重置主板", nullptr},
        {33032, u"云下载", nullptr},
        {33058, u"云共享", nullptr}}},
      {u"键入", u"Input",
       {{32838, u"坐标点库", u"Point Library"},
        {32839, u"放样线段", u"Line Library"},
        {32840, u"放样曲线", u"Curve Library"},
        {32841, u"放样道路", u"Road Library"},
        {32956, u"放样竖曲线", u"Vertical Curve Library"}}},
      {u"测量", u"Survey", {collect, pointStake, lineStake}},
      {u"测量", u"Survey", {survey, pointStake, lineStake, electric, tower}},
      {u"视图", u"View",
       {{32883, u"放大", u"Zoom In"},
        {32884, u"缩小", u"Zoom Out"},
        {32885, u"全图", u"Full Extent"},
        {32886, u"平移", u"Pan"},
        {32888, u"跳转当前", u"Jump to Current"},
        {32790, u"周长面积", u"Perimeter and Area"},
        {32910, u"属性查看", u"Property View"},
        {32921, u"选点放样", u"Select and Stakeout"}}},
      {u"要素", u"Feature",
       {{32981, u"新建", u"New"},
        {32982, u"查看", u"Look Over"},
        {32937, u"采集点要素", u"Point"},
        {32938, u"采集线要素", u"Line"},
        {32939, u"采集面要素", u"Plane"}}},
  };
}

// Builds menu IDR_MAINFRAME in one language. Every popup is kept, but in English an entry with a
// null English text is dropped. For example, 校正 keeps 5 of its 6 entries and 工具 keeps 10 of its
// 16.
MenuTemplate BuildMainMenu(bool english) {
  MenuTemplate menu{IDR_MAINFRAME, {}};
  for (const Popup& p : MainMenu()) {
    MenuItem popup{english ? p.en : p.zh, 0};
    for (const Entry& e : p.items) {
      // Entries are skipped only in English, so the Chinese menu always has every entry.
      if (english && !e.en) continue;
      popup.popup.push_back(MenuItem{english ? e.en : e.zh, e.id});
    }
    menu.items.push_back(popup);
  }
  return menu;
}

// A soft-key menu: the left key opens the popup, the right key is "返回".
MenuTemplate SoftKeyMenu(UINT id, const Popup& left, bool english) {
  MenuItem popup{english ? left.en : left.zh, 0};
  // An id of 0 picks kSeparator, so a separator's null texts are never read. Unlike BuildMainMenu,
  // no entry is dropped in English here.
  for (const Entry& e : left.items) popup.popup.push_back(e.id ? MenuItem{english ? e.en : e.zh, e.id} : kSeparator);
  // The left key is the popup. The right key is a fixed return item that always sends 32781.
  return MenuTemplate{id, {popup, MenuItem{english ? u"Esc" : u"返回", 32781}}};
}

// The recording popup of menu 141; with the offset point (244) it has one
// more item and a separator before "查看".
Popup RecordPopup(bool offsetPoint) {
  // Id 0 with null texts; SoftKeyMenu turns it into a separator.
  const Entry separator{0, nullptr, nullptr};
  Popup p{u"记录", u"Record",
          {{32873, u"地形点", u"Landform Point"},
           {32874, u"控制点", u"Control Point"},
           {32875, u"快速点", u"Quick Point"},
           separator,
           {32876, u"连续点", u"Continue Point"},
           separator}};
  // Without the offset point the popup has 7 items. With it there are 9, since the offset point
  // and a separator are added before 查看.
  if (offsetPoint) {
    p.items.push_back({32933, u"偏移点", u"Offset Point"});
    p.items.push_back(separator);
  }
  // 查看 is always last and sends 32866, the same id as 查看数据 in the main menu's 项目 popup.
  p.items.push_back({32866, u"查看", u"Look Over"});
  return p;
}

void RegisterSoftKeyMenus(bool english) {
  const Entry separator{0, nullptr, nullptr};
  // Menus 141 and 245 get the same popup; only 244 gets the offset point.
  platform::RegisterMenuTemplate(SoftKeyMenu(IDR_MENU_RECORD, RecordPopup(false), english));
  platform::RegisterMenuTemplate(SoftKeyMenu(IDR_MENU_RECORD_ELECTRIC, RecordPopup(true), english));
  platform::RegisterMenuTemplate(SoftKeyMenu(IDR_MENU_RECORD_TOWER, RecordPopup(false), english));
  // 新建, 查看 and 设置, with separators between them. 查看 sends 32982, as it does in the main menu's 要素
  // popup.
  const Popup feature{u"要素", u"Feature",
                      {{32981, u"新建", u"New"}, separator, {32982, u"查看", u"Look Over"}, separator,
                       {32945, u"设置", u"Setting"}}};
  platform::RegisterMenuTemplate(SoftKeyMenu(IDR_MENU_FEATURE, feature, english));
  // The right key stores the feature waiting on the map.
  platform::RegisterMenuTemplate(
      MenuTemplate{IDR_MENU_FEATURE_MAP,
                   {MenuItem{english ? u"Menu" : u"菜单",
                             0,
                             {MenuItem{english ? u"Position" : u"定位", 32881},
                              MenuItem{english ? u"Return" : u"返回", 32882}}},
                    MenuItem{english ? u"Finish" : u"完成", 32984}}});
}

}  // namespace

void RegisterShellResources(UINT language) {
  // Only LANG_EN_GB selects English. Any other value, including the default 2052, gives the
  // Chinese menus.
  const bool english = language == LANG_EN_GB;
  // The main menu goes first, then the soft-key menus and the two info-bar menu sets, all in the
  // chosen language.
  platform::RegisterMenuTemplate(BuildMainMenu(english));
  RegisterSoftKeyMenus(english);
  RegisterInfoBarTopMenus(language);
  RegisterInfoBarStakeoutMenus(language);
  // Both string tables are built once and registered on every call, whatever the language, so
  // string 104 is found in either language. The document string 128 is the same in both.
  static const std::map<UINT, const char16_t*> chinese = {
      {IDS_SOCKETS_INIT_FAILED, u"Windows 套接字初始化失败"},
      {IDR_MAINFRAME, u"Quillon\n\nQuillon\n\n\nQuillon.Document\nQuillon.Document"},
  };
  static const std::map<UINT, const char16_t*> englishStrings = {
      {IDS_SOCKETS_INIT_FAILED, u"Windows socket initialize failed!"},
      {IDR_MAINFRAME, u"Quillon\n\nQuillon\n\n\nQuillon.Document\nQuillon.Document"},
  };
  platform::RegisterStringTable(LANG_ZH_CN, chinese);
  platform::RegisterStringTable(LANG_EN_GB, englishStrings);
  // The dialog templates come last, since they do not depend on the language.
  RegisterShellDialogTemplates();
}

// The exit and about templates are the same in every language, so they
// may be registered on their own whenever a template is looked for.
void RegisterShellDialogTemplates() {
  using namespace platform;
  // Unlike the other register functions, this one has no once-guard, so each call registers both
  // templates again. The exit question has an icon, the question text, check box 1077 for closing
  // the GPS device, and OK and cancel side by side on row 130.
  RegisterDialogTemplate({30252,
                          u"提示",
                          138,
                          153,
                          u"System",
                          10,
                          DS_MODALFRAME | WS_POPUP | WS_CAPTION,
                          {
                              Icon(222, -1, 15, 13, 16, 16),
                              LText(u"确认退出软件?", -1, 39, 21, 95, 11),
                              CheckBox(u"关闭GPS设备", 1077, 40, 45, 94, 11),
                              DefPushButton(u"确定", IDOK, 4, 130, 65, 20),
                              PushButton(u"取消", IDCANCEL, 69, 130, 65, 20),
                          }});
  // The about dialog's labels 1080, 1057 and 1058 start empty, and 1113 starts with 编译日期:. Their
  // ids let code address them. A single wide close button sends IDOK.
  RegisterDialogTemplate({100,
                          u"关于 Bellaro",
                          138,
                          153,
                          u"System",
                          10,
                          DS_MODALFRAME | WS_POPUP | WS_CAPTION,
                          {
                              Icon(128, 201, 12, 12, 20, 20),
                              LText(u"", 1080, 36, 11, 98, 8),
                              LText(u"", 1057, 36, 39, 98, 10),
                              LText(u"", 1058, 36, 52, 98, 10),
                              LText(u"编译日期:", 1113, 36, 65, 98, 10),
                              PushButton(u"关闭", IDOK, 4, 129, 130, 20),
                          }});
}

// Constructed with RegisterShellDialogTemplates alone, so the language-bound menus and strings are
// not part of this table.
const platform::ResourceTable kShellDialogTables(RegisterShellDialogTemplates);
