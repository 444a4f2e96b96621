// The icon menu bar over the map, tapped as the surveyor does: each tile
// opens its popup of the main menu at the tile's corner, owned by the frame;
// the survey tile's popup follows the project's data mode; a command chosen
// there reaches the frame. Pictures at both screens.
#include <QWidget>
#include <utility>

#include "project/Project.h"
#include "shell/FrameBars.h"
#include "shell4/BarToolTestSupport.h"
#include "support/UiHarness.h"

namespace bartool {
namespace {

class BarMenuTest : public BarToolTest {
 protected:
  void SetDataMode(int mode) {
    DataOption option = frame_->m_Project.GetDataOption();
    option.Mode = mode;
    frame_->m_Project.SetDataOption(option);
  }
};

// Tile, data mode, the popup's command ids as menu 128 lists them.
struct TileRow {
  int tile;
  int dataMode;
  std::vector<UINT> ids;
};

TEST_F(BarMenuTest, EachTileOpensItsPopupAtItsCornerOwnedByTheFrame) {
  bartest::RecordingFrame& f = Open();
  const std::vector<UINT> allWorks = {32829, 32817, 32818, 32949, 32819, 32820, 32993, 32773, 32774};
  const TileRow rows[] = {
      {1004, 0, {32845, 32837, 32866, 32864, 32865, 32927, 32928, 32808}},
      {1005, 0, {32860, 32782, 32947, 32799, 32842, 32800, 32986, 32924}},
      {1007, 0, {32848, 32796, 32985, 33022, 33026, 33025}},
      {1006, 0, {32847, 32816, 32872, 32786, 32912, 32780, 32983, 32987}},
      {1011, 0, {32850, 32778, 32822, 32900, 32901, 32902, 32979, 32793, 32911, 32989, 32930, 32977, 33005, 33007,
                 33032, 33058}},
      {1008, 0, allWorks},
      {1008, 3, allWorks},
      {1008, 1, {32829, 32817, 32818, 32773, 32774}},
      {1008, 2, {32788, 32817, 32818}},
  };
  for (const TileRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "tile " << row.tile << " mode " << row.dataMode);
    SetDataMode(row.dataMode);
    popups_.clear();
    TapButton(f.m_wndMenuBar, row.tile);
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0].ids, row.ids);
    CRect tile;
    f.m_wndMenuBar.GetDlgItem(row.tile)->GetWindowRect(&tile);
    EXPECT_EQ(popups_[0].at.x, tile.left);
    EXPECT_EQ(popups_[0].at.y, tile.top);
    EXPECT_EQ(popups_[0].flags, 0u);  // opens downwards and to the right
    EXPECT_EQ(popups_[0].owner, static_cast<CWnd*>(&f));
  }
  EXPECT_TRUE(f.commands.empty());
}

TEST_F(BarMenuTest, TheChosenCommandReachesTheFrame) {
  bartest::RecordingFrame& f = Open();
  AnswerPopupWith(32817);
  SetDataMode(2);
  TapButton(f.m_wndMenuBar, 1008);
  EXPECT_TRUE(uitest::PumpUntil([&] { return !f.commands.empty(); }));
  EXPECT_EQ(f.commands, std::vector<UINT>{32817});
}

TEST_F(BarMenuTest, TilesAtBothScreens) {
  for (const auto& [w, h] : {std::pair{480, 640}, {240, 320}}) {
    SCOPED_TRACE(w);
    bartest::RecordingFrame& f = Open(w, h);
    CInfobarMenuDlg& bar = f.m_wndMenuBar;
    // Shown at start, docked at the top.
    EXPECT_TRUE(bar.IsVisible());
    CRect client, r;
    f.GetClientRect(&client);
    bar.GetWindowRect(&r);
    f.ScreenToClient(&r);
    EXPECT_EQ(r.top, client.top);
    const std::pair<int, const char16_t*> tiles[] = {{1004, u"项目"}, {1005, u"仪器"}, {1007, u"校正"},
                                                     {1008, u"测量"}, {1006, u"配置"}, {1011, u"工具"}};
    for (const auto& [id, caption] : tiles) {
      auto* tile = static_cast<CIconButton_Big*>(bar.GetDlgItem(id));
      ASSERT_TRUE(tile) << id;
      CString text;
      tile->GetWindowText(text);
      EXPECT_EQ(text, CString(caption));
      EXPECT_TRUE(tile->drawFrame) << id;
      EXPECT_EQ(tile->cx, w == 480 ? 128 : 64) << id;
      EXPECT_TRUE(tile->buttonIcon) << id;
    }
    ShowOnly(&bar);
    Shot(&bar, "icon_menu_" + std::to_string(w) + "x" + std::to_string(h));
    Close();
  }
}

}  // namespace
}  // namespace bartool
