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

#include "EntityAttributeMenuDlg.h"
#include "EntityAttributeMenuItemDlg.h"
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

struct ItemsRunLayouts : xrun::PanelRunLayouts {
  pt::ControlLayout menu, item;
};

ItemsRunLayouts ItemsRunMeasure(int width, int height) {
  ItemsRunLayouts l;
  xrun::MeasurePanelRun(l, width, height, {IDC_ENTITY_NAME, IDC_TYPE_POINT, IDOK}, [&](const xrun::MeasuredMain& m) {
    CEntityAttributeMenuDlg menu(m.view);
    l.menu = pt::MeasureDialog(menu, {IDC_ATTRIBUTE_NAME, IDC_ITEM_NEW, IDOK});
    CEntityAttributeMenuItemDlg item(m.view);
    l.item = pt::MeasureDialog(item, {IDC_ITEM_TEXT, IDOK});
  });
  return l;
}

bool ItemsRunOverlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string ItemsRunText(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

TEST(EditorMenuItemsOnX, TheWholeItemsBoxStaysInSightAboveThePanelAndTheCaptionBelowTheTitleBar) {
  ASSERT_TRUE(fs::exists(fs::current_path() / ".." / "bin" / "mlexicor")) << "build the program first";
  for (auto [width, height] : {std::pair{480, 640}, std::pair{240, 320}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    const ItemsRunLayouts l = ItemsRunMeasure(width, height);
    ASSERT_TRUE(l.Measured());
    const RECT work = platform::GetWorkArea();
    const int screenHeight = height;

    xrun::EditorRun e(width, height);
    ASSERT_TRUE(e.Started());
    pt::XSession& x = e.x;
    const std::string& main = e.main;
    pt::PanelOnX panel(x, l.panel);

    // 文件 → 新建, named on the chooser's keyboard by the keys a keyboard sends.
    xrun::NewChooser newFile;
    ASSERT_TRUE(xrun::OpenNewChooser(e, l.chooser, &newFile));
    x.Type("kinds");
    x.Key("Return");
    fs::path file;
    ASSERT_TRUE(xrun::SaveNewDictionary(e, l.chooser, newFile.chooser, &file));
    ASSERT_EQ(file, e.device.path() / "kinds.xdic");

    // A point feature to hold the attribute.
    x.ClickControl(main, l.main, IDC_NEW_ENTITY);
    const std::string entity = x.WaitNewWindow({main}, 10000);
    ASSERT_FALSE(entity.empty()) << "no feature dialog";
    x.TypeInto(entity, l.entity, IDC_ENTITY_NAME, "pole");
    x.ClickControl(entity, l.entity, IDC_TYPE_POINT);
    x.ClickControl(entity, l.entity, IDOK);
    ASSERT_TRUE(xrun::ShowsOnly(x, {main})) << "the feature dialog stayed open";

    // 属性管理 → 新建属性 → 菜单 (the kind menu's first entry) → 新建.
    xrun::NewAttribute opened;
    ASSERT_TRUE(xrun::OpenNewAttribute(e, l, 1, "menu attribute dialog", &opened));
    const std::string& attributes = opened.attributes;
    const std::string& menu = opened.dialog;
    x.TypeInto(menu, l.menu, IDC_ATTRIBUTE_NAME, "kind");
    x.ClickControl(menu, l.menu, IDC_ITEM_NEW);
    const std::string item = x.WaitNewWindow({main, attributes, menu}, 10000);
    ASSERT_FALSE(item.empty()) << "no 菜单项编辑";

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
          return !ItemsRunOverlap(shown, box) && box.top >= 0 && box.bottom <= screenHeight && dialog.top >= work.top;
        },
        5000);
    x.Screenshot("mlexicor_panel_menu_items_" + size);
    EXPECT_TRUE(clear) << "the panel at " << ItemsRunText(shown) << ", the items box at " << ItemsRunText(box)
                       << ", the dialog at " << ItemsRunText(dialog) << " (at " << ItemsRunText(home0)
                       << " before), the work area from " << work.top;

    ASSERT_TRUE(panel.Type("a;b"));
    ASSERT_TRUE(panel.Lower());
    EXPECT_TRUE(pt::PollUntil(
        [&] {
          const RECT now = x.Geometry(item);
          return now.left == home0.left && now.top == home0.top;
        },
        5000))
        << "the dialog did not go back to " << ItemsRunText(home0);
    x.ClickControl(item, l.item, IDOK);
    ASSERT_TRUE(xrun::ShowsOnly(x, {main, attributes, menu})) << "the item dialog stayed open";
    // Its 确定 lies where the item dialog's was: a pointer already there
    // would keep xdotool's synchronous move waiting, so the tap lands aside.
    const RECT at = x.Geometry(menu);
    const RECT& ok = l.menu.controls.at(IDOK);
    x.Click(at.left + (ok.left + ok.right) / 2 + 3, at.top + (ok.top + ok.bottom) / 2);
    ASSERT_TRUE(xrun::ShowsOnly(x, {main, attributes})) << "the menu attribute dialog stayed open";
    x.Key("Escape");
    std::string read;
    EXPECT_TRUE(xrun::ReaderFinds(file, "ATTRIBUTE_NAME=kind", &read)) << read;
    EXPECT_NE(read.find("MENU_ARRAY=a;b;"), std::string::npos) << read;
    x.StopProgram(10000);
  }
}

}  // namespace
