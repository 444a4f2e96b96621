/*
 * Builds and registers the top bar, two readout bars and the general bars' item menu.
 * RegisterInfoBarTopDialogs runs its registrations once through a function-local static and always
 * registers the Chinese menu first. RegisterInfoBarTopMenus calls it, then registers menu 225
 * again in the requested language. GeneralItemMenu turns Entry lists into MenuItems, with id 0
 * marking a separator, and nests everything under one "General" popup with two sub-popups.
 */
#include "res/InfoBarTopDialogs.h"

#include "platform/Resource.h"
#include "platform/StringTable.h"

namespace {

using namespace platform;

// The readout cells and the top bar's buttons draw themselves.
constexpr DWORD kOwnerButton = BS_OWNERDRAW;

// Six readout cells of 68 x 12 in three rows of two; a one-row template
// cuts the lower rows off.
DlgTemplate ReadoutBar(UINT id, int height) {
  // A height of 36 shows all three rows (3 x 12); with 12, only cells 1000 and 1112 fall inside
  // the template.
  DlgTemplate t{id, u"", 136, height, u"System", 9, WS_CHILD | WS_BORDER, {}};
  const int ids[6] = {1000, 1112, 1003, 1004, 1016, 1015};
  // Cell i goes to column i % 2 and row i / 2, so i = 5 (1015) lands at x 68, y 24.
  for (int i = 0; i < 6; ++i) t.items.push_back(PushButton(u"", ids[i], (i % 2) * 68, (i / 2) * 12, 68, 12, kOwnerButton));
  return t;
}

// One row of 20 x 19 icon buttons. 1019 comes before 1099, so that 1099,
// on the same spot, lies over it on the first page.
DlgTemplate TopBar() {
  DlgTemplate t{30157, u"", 140, 20, u"System", 9, WS_CHILD | WS_BORDER, {}};
  // Several ids share an x (1004 and 1005 at 0, 1014, 1015 and 1017 at 100); the last slot at 119
  // plus width 20 ends at 139, inside the bar's 140.
  const std::pair<int, int> buttons[] = {{1004, 0},  {1008, 20},  {1007, 40},  {1013, 60},  {1018, 80},  {1020, 100},
                                         {1019, 119}, {1099, 119}, {1005, 0},  {1009, 20},  {1010, 40},  {1011, 60},
                                         {1012, 80},  {1014, 100}, {1015, 100}, {1016, 80},  {1017, 100}, {1036, 20}};
  for (const auto& [id, x] : buttons) t.items.push_back(PushButton(u"", id, x, 0, 20, 19, kOwnerButton));
  return t;
}

// One menu line in both languages; in GeneralItemMenu an id of 0 turns it into a separator and its
// texts are ignored.
struct Entry {
  UINT id;
  const char16_t* zh;
  const char16_t* en;
};

MenuItem Item(const Entry& e, bool english) { return MenuItem{english ? e.en : e.zh, e.id}; }
const MenuItem kSeparator{nullptr, 0};

MenuTemplate GeneralItemMenu(bool english) {
  // Keeps entry order and maps id 0 to kSeparator, so separators can sit inline in an initializer
  // list.
  auto items = [english](std::initializer_list<Entry> entries) {
    std::vector<MenuItem> out;
    for (const Entry& e : entries) out.push_back(e.id ? Item(e, english) : kSeparator);
    return out;
  };
  std::vector<MenuItem> general = items({{32796, u"点名", u"Point Name"}});
  general.push_back(kSeparator);
  // A popup is a MenuItem with id 0 whose third member holds its children.
  general.push_back(MenuItem{english ? u"Position" : u"位置", 0,
                             items({{32852, u"纬度", u"Latitude"},
                                    {32853, u"经度", u"Longitude"},
                                    {32854, u"椭球高", u"Altitude"},
                                    {0, nullptr, nullptr},
                                    {32855, u"北坐标", u"North"},
                                    {32856, u"东坐标", u"East"},
                                    {32857, u"高程", u"Height"}})});
  general.push_back(kSeparator);
  for (const MenuItem& m : items({{32803, u"卫星", u"Satellite"},
                                  {32859, u"状态", u"State"},
                                  {32860, u"差分", u"Difference"},
                                  {32804, u"延迟", u"Delay"},
                                  {32858, u"PDOP", u"PDOP"},
                                  {32861, u"HRMS", u"HRMS"},
                                  {32862, u"VRMS", u"VRMS"},
                                  {32868, u"时间", u"Time"}}))
    general.push_back(m);
  general.push_back(kSeparator);
  general.push_back(MenuItem{english ? u"Other" : u"其他", 0,
                             items({{32805, u"平距", u"Horizontal Distance"},
                                    {32806, u"斜距", u"Slope distance"},
                                    {32811, u"高差", u"Difference Height"},
                                    {32807, u"航向", u"Course"},
                                    {32808, u"速度", u"Velocity"}})});
  // The menu has a single top-level popup, and every item sits inside it.
  return MenuTemplate{IDR_MENU_INFOBAR_GENERAL, {MenuItem{english ? u"General" : u"通用", 0, std::move(general)}}};
}

}  // namespace

void RegisterInfoBarTopDialogs() {
  static const bool done = [] {
    // 30157 is TopBar's id; 130 gets all three readout rows and 30314 only the first.
    RegisterDialogTemplates({TopBar(), ReadoutBar(130, 36), ReadoutBar(30314, 12)});
    RegisterMenuTemplate(GeneralItemMenu(false));
    return true;
  }();
  (void)done;
}

void RegisterInfoBarTopMenus(UINT language) {
  RegisterInfoBarTopDialogs();
  // Any language other than LANG_EN_GB gets the Chinese texts.
  RegisterMenuTemplate(GeneralItemMenu(language == LANG_EN_GB));
}

// Announced, so that the bars' templates are found before the frame makes them.
const platform::ResourceTable kInfoBarTopDialogsTables(RegisterInfoBarTopDialogs);
