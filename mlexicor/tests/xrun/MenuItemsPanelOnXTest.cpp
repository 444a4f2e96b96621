// The menu attribute's item box under Xvfb at both controller sizes, typed
// into on the shell's input panel by taps: the box is taller than the room
// the panel leaves below the title bar, and yet the whole box stays in
// sight above or below the panel, the dialog's caption stays in the work
// area (never over the screen's title bar), the items typed reach the
// saved dictionary, and the dialog is back in its place once the panel is
// lowered.
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>

#include "LexicorView.h"
#include "platform/DialogDriver.h"
#include "platform/PanelOnX.h"
#include "platform/XSession.h"
#include "platform/testing/Paths.h"
#include "res/LexicorResource.h"
#include "xrun/XRunSupport.h"

namespace fs = std::filesystem;
namespace pt = platform::testing;

namespace {

TEST(EditorMenuItemsOnX, TheWholeItemsBoxStaysInSightAboveThePanelAndTheCaptionBelowTheTitleBar) {
  ASSERT_TRUE(fs::exists(fs::current_path() / ".." / "bin" / "mlexicor")) << "build the program first";
  for (auto [width, height] : {std::pair{480, 640}, std::pair{240, 320}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    const xrun::MenuRunLayouts l = xrun::MeasureMenuRun(width, height);
    ASSERT_TRUE(l.Measured());
    const RECT work = platform::GetWorkArea();
    const int screenHeight = height;

    xrun::EditorRun e(width, height);
    ASSERT_TRUE(e.Started());
    pt::XSession& x = e.x;
    const std::string& main = e.main;
    pt::PanelOnX panel(x, l.panel);

    // A dictionary "kinds" with a point feature, its menu attribute named,
    // then 新建 → 菜单项编辑.
    xrun::MenuItemRun run;
    ASSERT_TRUE(xrun::OpenMenuItemDialog(e, l, nullptr, &run));
    ASSERT_EQ(run.file, e.device.path() / "kinds.xdic");
    const fs::path& file = run.file;
    const std::string& attributes = run.opened.attributes;
    const std::string& menu = run.opened.dialog;
    const std::string& item = run.item;

    // The items box, tapped, with the panel raised by its button.
    const RECT home0 = x.Geometry(item);
    x.ClickControl(item, l.item, IDC_ITEM_TEXT);
    ASSERT_TRUE(panel.Raise()) << "no input-panel button, or it raised nothing";
    const RECT& inside = l.item.controls.at(IDC_ITEM_TEXT);
    RECT dialog{}, box{}, shown{};
    const bool clear = pt::PollUntil(
        [&] {
          const std::string p = panel.PanelWindow();
          if (p.empty()) return false;
          shown = x.Geometry(p);
          dialog = x.Geometry(item);
          box = RECT{dialog.left + inside.left, dialog.top + inside.top, dialog.left + inside.right,
                     dialog.top + inside.bottom};
          return !xrun::Overlap(shown, box) && box.top >= 0 && box.bottom <= screenHeight && dialog.top >= work.top;
        },
        5000);
    x.Screenshot("mlexicor_panel_menu_items_" + size);
    EXPECT_TRUE(clear) << "the panel at " << xrun::RectText(shown) << ", the items box at " << xrun::RectText(box)
                       << ", the dialog at " << xrun::RectText(dialog) << " (at " << xrun::RectText(home0)
                       << " before), the work area from " << work.top;

    ASSERT_TRUE(panel.Type("a;b"));
    ASSERT_TRUE(panel.Lower());
    EXPECT_TRUE(pt::PollUntil(
        [&] {
          const RECT now = x.Geometry(item);
          return now.left == home0.left && now.top == home0.top;
        },
        5000))
        << "the dialog did not go back to " << xrun::RectText(home0);
    x.ClickControl(item, l.item, IDOK);
    ASSERT_TRUE(xrun::ShowsOnly(x, {main, attributes, menu})) << "the item dialog stayed open";
    xrun::TapMenuOk(x, menu, l);
    ASSERT_TRUE(xrun::ShowsOnly(x, {main, attributes})) << "the menu attribute dialog stayed open";
    x.Key("Escape");
    std::string read;
    EXPECT_TRUE(xrun::ReaderFinds(file, "ATTRIBUTE_NAME=kind", &read)) << read;
    EXPECT_NE(read.find("MENU_ARRAY=a;b;"), std::string::npos) << read;
    x.StopProgram(10000);
  }
}

}  // namespace
