// 菜单项编辑 ended by the shell's input panel under Xvfb at both controller
// sizes, by real taps: the items box tapped with the panel up (the panel
// goes to the top for it), a;b typed and the panel's Enter. 属性－菜单 is
// active again; the 新建 tapped to open the item dialog had its focus, but
// with the panel up the user is typing, and the panel's very next key goes
// on from where the typing ended in the dialog's last box: the name box, or
// 注释 when the user typed there after the name. The panel, still up, lies
// at the foot, over neither the dialog's caption nor that box, and the
// saved dictionary, read back, holds the key in the box it went to.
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

// The items box tapped, the panel raised over it, a;b typed and Enter.
::testing::AssertionResult EndRunTypeItems(pt::XSession& x, pt::PanelOnX& panel, const xrun::MenuRunLayouts& l,
                                           const std::string& item) {
  x.ClickControl(item, l.item, IDC_ITEM_TEXT);
  if (!panel.Raise()) return ::testing::AssertionFailure() << "no input-panel button, or it raised nothing";
  if (!panel.Type("a;b")) return ::testing::AssertionFailure() << "the panel's keys were not found";
  if (!panel.Tap("enter")) return ::testing::AssertionFailure() << "no Enter on the panel";
  return ::testing::AssertionSuccess();
}

// Where the user typed in 属性－菜单 before tapping 新建, and what the
// dictionary holds once the panel's next key after 菜单项编辑 went there.
struct EndRunCase {
  const char* what;
  bool typesNote;       // 注释 typed in after the name box
  int lastBox;          // the box the next panel key goes to
  const char* written;  // the attribute's line as the reader gives it
};

TEST(EditorItemDialogEndOnX, ThePanelsNextKeyAfterTheItemDialogLandsInTheMenuDialogsLastBox) {
  ASSERT_TRUE(fs::exists(fs::current_path() / ".." / "bin" / "mlexicor")) << "build the program first";
  const EndRunCase cases[] = {
      {"the name box typed in", false, IDC_ATTRIBUTE_NAME, "ATTRIBUTE_NAME=kindz ATTRIBUTE_TYPE=0 ATTRIBUTE_NOTE= "},
      {"注释 typed in after the name", true, IDC_ATTRIBUTE_NOTE,
       "ATTRIBUTE_NAME=kind ATTRIBUTE_TYPE=0 ATTRIBUTE_NOTE=memoz "},
  };
  for (auto [width, height] : {std::pair{480, 640}, std::pair{240, 320}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    const xrun::MenuRunLayouts l = xrun::MeasureMenuRun(width, height);
    ASSERT_TRUE(l.Measured());
    for (const EndRunCase& c : cases) {
      SCOPED_TRACE(c.what);
      xrun::EditorRun e(width, height);
      ASSERT_TRUE(e.Started());
      pt::XSession& x = e.x;
      const std::string& main = e.main;
      pt::PanelOnX panel(x, l.panel);

      // A dictionary with a point feature, its menu attribute named (and
      // 注释 typed), then 新建 → 菜单项编辑.
      xrun::MenuItemRun run;
      ASSERT_TRUE(xrun::OpenMenuItemDialog(
          e, l, [&] { if (c.typesNote) x.TypeInto(run.opened.dialog, l.menu, IDC_ATTRIBUTE_NOTE, "memo"); }, &run));
      const fs::path& file = run.file;
      const std::string& attributes = run.opened.attributes;
      const std::string& menu = run.opened.dialog;
      const std::string& item = run.item;
      ASSERT_TRUE(EndRunTypeItems(x, panel, l, item));
      ASSERT_TRUE(xrun::ShowsOnly(x, {main, attributes, menu})) << "the panel's Enter did not end 菜单项编辑";
      ASSERT_TRUE(x.WaitFocus(menu, 5000));

      // The panel's very next key, with no tap before it.
      ASSERT_TRUE(panel.Type("z"));

      // The panel, still up, leaves the caption and the box in sight.
      RECT shown{}, dialog{}, top{};
      const RECT& inside = l.menu.controls.at(c.lastBox);
      const bool clear = pt::PollUntil(
          [&] {
            const std::string p = panel.PanelWindow();
            if (p.empty()) return false;
            shown = x.Geometry(p);
            dialog = x.Geometry(menu);
            // The caption and the boxes down to the last one.
            top = RECT{dialog.left, dialog.top, dialog.right, dialog.top + inside.bottom};
            return !xrun::Overlap(shown, top);
          },
          5000);
      x.Screenshot("mlexicor_panel_after_items_" + size + (c.typesNote ? "_note" : "_name"));
      EXPECT_TRUE(clear) << "the panel at " << xrun::RectText(shown) << " over the caption and the box at "
                         << xrun::RectText(top);

      ASSERT_TRUE(panel.Lower());
      xrun::TapMenuOk(x, menu, l);
      ASSERT_TRUE(xrun::ShowsOnly(x, {main, attributes})) << "the menu attribute dialog stayed open";
      x.Key("Escape");
      std::string read;
      EXPECT_TRUE(xrun::ReaderFinds(file, c.written, &read)) << read;
      EXPECT_NE(read.find("MENU_ARRAY=a;b;"), std::string::npos) << read;
      x.StopProgram(10000);
    }
  }
}

}  // namespace
