// The stakeout readout bars' templates, six cells in three rows of two, and
// their item menus. Each menu is one popup; its items are the commands the
// bars map to item codes.
#include "res/InfoBarStakeoutDialogs.h"

#include <vector>

#include "platform/Resource.h"
#include "platform/ui.h"

namespace {

using namespace platform;

// A menu line in both languages: a command (zh and en texts, en null when
// the English menu leaves it out), a separator (id 0, no texts) or a popup
// (id 0 with texts and children).
struct Line {
  UINT id;
  const char16_t* zh;
  const char16_t* en;
  std::vector<Line> children = {};
};

const Line kSeparator{0, nullptr, nullptr};

MenuItem Build(const Line& line, bool english) {
  if (line.id == 0 && line.zh == nullptr) return MenuItem{nullptr, 0};
  MenuItem item{english ? line.en : line.zh, line.id};
  for (const Line& child : line.children)
    if (!english || child.en != nullptr || (child.id == 0 && child.zh == nullptr))
      item.popup.push_back(Build(child, english));
  return item;
}

MenuTemplate Menu(UINT id, const Line& popup, bool english) { return MenuTemplate{id, {Build(popup, english)}}; }

// The guidance block every menu but the geophysical and road ones starts with.
std::vector<Line> Guidance() {
  return {{ID_STAKEOUT_ITEM_TARGET, u"目标", u"Target"},
          {ID_STAKEOUT_ITEM_DISTANCE, u"距离", u"Distance"},
          {ID_STAKEOUT_ITEM_AZIMUTH, u"方位", u"Azimuth"},
          {ID_STAKEOUT_ITEM_NORTH, u"向北", u"North"},
          {ID_STAKEOUT_ITEM_EAST, u"向东", u"East"},
          {ID_STAKEOUT_ITEM_UP, u"向上", u"Up"},
          {ID_STAKEOUT_ITEM_TIME_TO_GO, u"剩余时间", u"Time Left"}};
}

Line Position() {
  return {0,
          u"定位信息",
          u"Position",
          {{32859, u"状态", u"State"},
           {32860, u"差分", u"Difference"},
           {32858, u"PDOP", u"PDOP"},
           {32861, u"HRMS", u"HRMS"},
           {32862, u"VRMS", u"VRMS"},
           {32868, u"时间", u"Time"}}};
}

Line RoadItems(const char16_t* zh, const char16_t* en) {
  return {0,
          zh,
          en,
          {{ID_STAKEOUT_ITEM_ROAD_MILEAGE, u"线路里程", u"Road Mileage"},
           {ID_STAKEOUT_ITEM_ROAD_OFFSET, u"线路偏距", u"Road Offset"}}};
}

std::vector<Line> SegmentItems() {
  return {{ID_STAKEOUT_ITEM_MILEAGE, u"线段里程", u"Mileage"},
          {ID_STAKEOUT_ITEM_OFFSET, u"偏离距离", u"Offset"},
          {ID_STAKEOUT_ITEM_START_DISTANCE, u"起点距离", u"Start Distance"},
          {ID_STAKEOUT_ITEM_END_DISTANCE, u"终点距离", u"End Distance"}};
}

Line PointMenu() {
  Line m{0, u"点放样", u"Point Stakeout", Guidance()};
  m.children.push_back(kSeparator);
  m.children.push_back(Position());
  return m;
}

Line PointRoadMenu() {
  Line m = PointMenu();
  m.children.push_back(RoadItems(u"线路信息", u"Road"));
  return m;
}

Line LineMenu() {
  Line m{0, u"线放样", u"Line Stakeout", Guidance()};
  m.children.push_back(kSeparator);
  for (const Line& l : SegmentItems()) m.children.push_back(l);
  m.children.push_back({ID_STAKEOUT_ITEM_SECTION_DISTANCE, u"断面垂距", nullptr});
  m.children.push_back(kSeparator);
  m.children.push_back(Position());
  return m;
}

// Line stakeout on a road: the Chinese menu puts the road's own mileage and
// offset first and the section line's items into a popup; the English one
// keeps the segment items in the list and the road's in a popup.
Line LineRoadMenu(bool english) {
  Line m{0, u"线放样", u"Line Stakeout", Guidance()};
  m.children.push_back(kSeparator);
  if (english) {
    for (const Line& l : SegmentItems()) m.children.push_back(l);
    m.children.push_back(kSeparator);
    m.children.push_back(Position());
    m.children.push_back(RoadItems(u"线路信息", u"Road"));
    return m;
  }
  m.children.push_back({ID_STAKEOUT_ITEM_ROAD_MILEAGE, u"线路里程", u"Road Mileage"});
  m.children.push_back({ID_STAKEOUT_ITEM_ROAD_OFFSET, u"线路偏距", u"Road Offset"});
  m.children.push_back({ID_STAKEOUT_ITEM_SECTION_DISTANCE, u"断面垂距", nullptr});
  m.children.push_back(kSeparator);
  m.children.push_back(Position());
  m.children.push_back({0, u"断面线信息", u"Section Line", SegmentItems()});
  return m;
}

Line GeologyMenu() {
  Line m{0,
         u"物探线放样",
         u"Geology Stakeout",
         {{ID_STAKEOUT_ITEM_TARGET, u"目标", u"Target"},
          {ID_STAKEOUT_ITEM_POINT_DISTANCE, u"点距离", u"Point Distance"},
          {ID_STAKEOUT_ITEM_POINT_AZIMUTH, u"点方位", u"Point Azimuth"},
          {ID_STAKEOUT_ITEM_POINT_NORTH, u"点向北", u"Point North"},
          {ID_STAKEOUT_ITEM_POINT_EAST, u"点向东", u"Point East"},
          {ID_STAKEOUT_ITEM_POINT_UP, u"点向上", u"Point Up"},
          {ID_STAKEOUT_ITEM_POINT_TIME_TO_GO, u"点剩余时间", u"Point Time Left"},
          kSeparator,
          Position()}};
  Line line{0, u"线信息", u"Line", Guidance()};
  line.children.erase(line.children.begin());  // the target is the peg's
  line.children.push_back(kSeparator);
  line.children.push_back({ID_STAKEOUT_ITEM_MILEAGE, u"线里程", u"Mileage"});
  line.children.push_back({ID_STAKEOUT_ITEM_OFFSET, u"偏离距离", u"Offset"});
  line.children.push_back({ID_STAKEOUT_ITEM_START_DISTANCE, u"起点距离", u"Start Distance"});
  line.children.push_back({ID_STAKEOUT_ITEM_END_DISTANCE, u"终点距离", u"End Distance"});
  m.children.push_back(line);
  return m;
}

Line RoadMenu() {
  return {0,
          u"线放样",
          u"Road Stakeout",
          {{ID_STAKEOUT_ITEM_TARGET, u"目标", u"Target"},
           {ID_STAKEOUT_ITEM_AZIMUTH, u"方位", u"Azimuth"},
           {ID_STAKEOUT_ITEM_NORTH, u"向北", u"North"},
           {ID_STAKEOUT_ITEM_EAST, u"向东", u"East"},
           {ID_STAKEOUT_ITEM_UP, u"向上", u"Up"},
           {ID_STAKEOUT_ITEM_DESIGN_HEIGHT, u"设计高程", nullptr},
           {ID_STAKEOUT_ITEM_TIME_TO_GO, u"剩余时间", u"Time Left"},
           kSeparator,
           {ID_STAKEOUT_ITEM_MILEAGE, u"线路里程", u"Road Mileage"},
           {ID_STAKEOUT_ITEM_OFFSET, u"偏离距离", u"Offset"},
           kSeparator,
           Position()}};
}

void RegisterMenus(bool english) {
  RegisterMenuTemplate(Menu(IDR_MENU_STAKEOUT_POINT_ITEMS, PointMenu(), english));
  RegisterMenuTemplate(Menu(IDR_MENU_STAKEOUT_CURVE_ITEMS, PointMenu(), english));
  RegisterMenuTemplate(Menu(IDR_MENU_STAKEOUT_POINT_ROAD_ITEMS, PointRoadMenu(), english));
  RegisterMenuTemplate(Menu(IDR_MENU_STAKEOUT_LINE_ITEMS, LineMenu(), english));
  RegisterMenuTemplate(Menu(IDR_MENU_STAKEOUT_LINE_ROAD_ITEMS, LineRoadMenu(english), english));
  RegisterMenuTemplate(Menu(IDR_MENU_STAKEOUT_GEOLOGY_ITEMS, GeologyMenu(), english));
  RegisterMenuTemplate(Menu(IDR_MENU_STAKEOUT_ROAD_ITEMS, RoadMenu(), english));
}

// Six readout cells, 68 x 12 dialog units each, in three rows of two.
DlgTemplate Bar(UINT id) {
  DlgTemplate t{id, u"", 136, 36, u"System", 9, WS_CHILD, {}};
  const int ids[6] = {1000, 1112, 1003, 1004, 1016, 1015};
  for (int i = 0; i < 6; ++i) t.items.push_back(PushButton(u"", ids[i], (i % 2) * 68, (i / 2) * 12, 68, 12));
  return t;
}

}  // namespace

void RegisterInfoBarStakeoutDialogs() {
  static const bool done = [] {
    RegisterDialogTemplates({Bar(IDD_INFOBAR_STAKEOUT_POINT), Bar(IDD_INFOBAR_STAKEOUT_LINE),
                             Bar(IDD_INFOBAR_STAKEOUT_CURVE), Bar(IDD_INFOBAR_STAKEOUT_ROAD)});
    RegisterMenus(false);
    return true;
  }();
  (void)done;
}

void RegisterInfoBarStakeoutMenus(UINT language) {
  RegisterInfoBarStakeoutDialogs();
  RegisterMenus(language == LANG_EN_GB);
}

const platform::ResourceTable kInfoBarStakeoutTables(RegisterInfoBarStakeoutDialogs);
