// The icon menu's 工具 on the small screen under Xvfb, with real clicks: its
// sixteen commands do not fit below the icon, so the pop-up shows ▼ and ▲
// rows within the screen; ▼ brings the last command, 云共享, into view and a
// tap on it opens its dialog. A tap outside the pop-up, on the icon menu's
// 仪器, only closes it: no command runs and no other pop-up opens.
#include <gtest/gtest.h>

#include <string>

#include "XProgramSupport.h"
#include "platform/testing/Paths.h"

namespace {

namespace pt = platform::testing;
using xprogram::Item;
using xprogram::Screen;

class ToolMenuOnX : public xprogram::XProgramTest {
 protected:
  // An icon of the icon menu bar (template 201).
  std::optional<Item> Icon(int id) {
    return Wait([id](const Item& i) { return i.kind == 'C' && i.parent == 201 && i.id == id && i.shown; });
  }
  // The items of the open pop-up, by their texts; none when no pop-up is up.
  static std::vector<Item> MenuItems(const Screen& s) {
    std::vector<Item> items;
    for (const Item& i : s.items)
      if (i.kind == 'M') items.push_back(i);
    return items;
  }
  static std::string Texts(const std::vector<Item>& items) {
    std::string t;
    for (const Item& i : items) t += i.text + " ";
    return t;
  }
  // The pop-up's window as reported.
  static const Item* PopupWindow(const Screen& s, int window) {
    return s.Find([window](const Item& i) { return i.kind == 'W' && i.window == window; });
  }
};

TEST_P(ToolMenuOnX, TheLastToolIsReachedByTheArrowAndATapOutsideRunsNothing) {
  ASSERT_NO_FATAL_FAILURE(StartProgram(std::nullopt));
  ASSERT_NO_FATAL_FAILURE(NewProjectAndConnect(0));
  const auto [width, height] = GetParam();
  const std::string& size = size_;

  // ---- 工具 opens below its icon, within the screen, with its arrow rows.
  const auto tools = Icon(1011);
  ASSERT_TRUE(tools) << Now().raw;
  Tap(tools);
  ASSERT_TRUE(MenuItem("坐标转换")) << "no 工具 menu: " << Now().raw;
  const auto down = MenuItem("▼");
  ASSERT_TRUE(down) << "the menu does not scroll: " << Now().raw;
  x_->Screenshot("tool_menu_x_" + size);
  {
    const Screen s = Now();
    const Item* popup = PopupWindow(s, down->window);
    ASSERT_NE(popup, nullptr) << s.raw;
    EXPECT_GE(popup->x, 0);
    EXPECT_GE(popup->y, 0);
    EXPECT_LE(popup->x + popup->w, width);
    EXPECT_LE(popup->y + popup->h, height);
    EXPECT_LT(popup->w, width) << "room beside the pop-up for a tap outside it";
    for (const Item& i : MenuItems(s)) {
      EXPECT_GE(i.x, popup->x) << i.text;
      EXPECT_LE(i.x + i.w, popup->x + popup->w) << i.text;
      EXPECT_GE(i.y, popup->y) << i.text;
      EXPECT_LE(i.y + i.h, popup->y + popup->h) << i.text;
    }
    EXPECT_EQ(s.Find([](const Item& i) { return i.kind == 'M' && i.text == "云共享"; }), nullptr)
        << "the last command is not in view before ▼: " << Texts(MenuItems(s));
  }

  // ---- ▼ until 云共享 shows; each tap brings the next command into view.
  std::optional<Item> last;
  for (int tap = 0; tap < 16 && !last; ++tap) {
    const std::string before = Texts(MenuItems(Now()));
    Tap(MenuItem("▼"));
    ASSERT_TRUE(pt::PollUntil([&] { return Texts(MenuItems(Now())) != before; }, 10000))
        << "a tap on ▼ changed nothing: " << before;
    const Screen s = Now();
    if (const Item* i = s.Find([](const Item& i) { return i.kind == 'M' && i.text == "云共享"; })) last = *i;
  }
  ASSERT_TRUE(last) << "▼ never brought 云共享 into view: " << Now().raw;
  EXPECT_LE(last->y + last->h, height);
  x_->Screenshot("tool_menu_x_scrolled_" + size);
  Tap(last);
  // 云共享 is the upload dialog (its template's caption is 文件下载).
  ASSERT_TRUE(Control("文件下载", 1209)) << "云共享 did not run: " << Out() << Now().raw;
  Tap(Control("文件下载", IDCANCEL));
  ASSERT_TRUE(Gone("文件下载")) << Now().raw;

  // ---- 工具 again; a tap on 仪器, outside the pop-up, only closes it.
  const auto instrument = Icon(1005);
  ASSERT_TRUE(instrument) << Now().raw;
  const int windowsBefore = Now().Windows();
  Tap(Icon(1011));
  ASSERT_TRUE(MenuItem("坐标转换")) << Now().raw;
  {
    const Screen s = Now();
    const Item* popup = PopupWindow(s, MenuItem("坐标转换")->window);
    ASSERT_NE(popup, nullptr);
    const bool inside = instrument->cx() >= popup->x && instrument->cx() < popup->x + popup->w &&
                        instrument->cy() >= popup->y && instrument->cy() < popup->y + popup->h;
    ASSERT_FALSE(inside) << "仪器 lies under the pop-up: " << s.raw;
  }
  Tap(instrument);
  ASSERT_TRUE(pt::PollUntil([&] { return MenuItems(Now()).empty(); }, 10000)) << "the pop-up stayed: " << Now().raw;
  x_->Screenshot("tool_menu_x_closed_" + size);
  // 仪器 tapped again opens its own pop-up, and nothing else is open: had
  // the first tap reached 仪器 too, its pop-up would have been up already and
  // this tap, on its owner, would have closed it.
  Tap(instrument);
  ASSERT_TRUE(MenuItem("GPS状态")) << "仪器 did not open its pop-up: " << Now().raw;
  const Screen after = Now();
  EXPECT_EQ(after.Find([](const Item& i) { return i.kind == 'M' && i.text == "坐标转换"; }), nullptr) << after.raw;
  EXPECT_EQ(after.Windows(), windowsBefore + 1) << "a window besides the pop-up opened: " << after.raw;
  x_->Key("Escape");
  EXPECT_TRUE(pt::PollUntil([&] { return MenuItems(Now()).empty(); }, 10000)) << Now().raw;
}

INSTANTIATE_TEST_SUITE_P(Screens, ToolMenuOnX, ::testing::Values(std::make_pair(240, 320)), [](const auto& info) {
  return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
});

}  // namespace
