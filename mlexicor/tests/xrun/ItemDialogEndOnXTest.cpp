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

struct EndRunLayouts : xrun::PanelRunLayouts {
  pt::ControlLayout menu, item;
};

EndRunLayouts EndRunMeasure(int width, int height) {
  EndRunLayouts l;
  xrun::MeasurePanelRun(l, width, height, {IDC_ENTITY_NAME, IDC_TYPE_POINT, IDOK}, [&](const xrun::MeasuredMain& m) {
    CEntityAttributeMenuDlg menu(m.view);
    l.menu = pt::MeasureDialog(menu, {IDC_ATTRIBUTE_NAME, IDC_ATTRIBUTE_NOTE, IDC_ITEM_NEW, IDOK});
    CEntityAttributeMenuItemDlg item(m.view);
    l.item = pt::MeasureDialog(item, {IDC_ITEM_TEXT, IDOK});
  });
  return l;
}

bool EndRunOverlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string EndRunText(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// The items box tapped, the panel raised over it, a;b typed and Enter.
::testing::AssertionResult EndRunTypeItems(pt::XSession& x, pt::PanelOnX& panel, const EndRunLayouts& l,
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
    const EndRunLayouts l = EndRunMeasure(width, height);
    ASSERT_TRUE(l.Measured());
    for (const EndRunCase& c : cases) {
      SCOPED_TRACE(c.what);
      xrun::EditorRun e(width, height);
      ASSERT_TRUE(e.Started());
      pt::XSession& x = e.x;
      const std::string& main = e.main;
      pt::PanelOnX panel(x, l.panel);

      // 文件 → 新建, a dictionary "kinds" with a point feature "pole".
      xrun::NewChooser newFile;
      ASSERT_TRUE(xrun::OpenNewChooser(e, l.chooser, &newFile));
      x.Type("kinds");
      x.Key("Return");
      fs::path file;
      ASSERT_TRUE(xrun::SaveNewDictionary(e, l.chooser, newFile.chooser, &file));
      x.ClickControl(main, l.main, IDC_NEW_ENTITY);
      const std::string entity = x.WaitNewWindow({main}, 10000);
      ASSERT_FALSE(entity.empty()) << "no feature dialog";
      x.TypeInto(entity, l.entity, IDC_ENTITY_NAME, "pole");
      x.ClickControl(entity, l.entity, IDC_TYPE_POINT);
      x.ClickControl(entity, l.entity, IDOK);
      ASSERT_TRUE(xrun::ShowsOnly(x, {main})) << "the feature dialog stayed open";

      // 属性管理 → 新建属性 → 菜单, its name (and 注释) typed, then 新建 →
      // 菜单项编辑.
      xrun::NewAttribute opened;
      ASSERT_TRUE(xrun::OpenNewAttribute(e, l, 1, "menu attribute dialog", &opened));
      const std::string& attributes = opened.attributes;
      const std::string& menu = opened.dialog;
      x.TypeInto(menu, l.menu, IDC_ATTRIBUTE_NAME, "kind");
      if (c.typesNote) x.TypeInto(menu, l.menu, IDC_ATTRIBUTE_NOTE, "memo");
      x.ClickControl(menu, l.menu, IDC_ITEM_NEW);
      const std::string item = x.WaitNewWindow({main, attributes, menu}, 10000);
      ASSERT_FALSE(item.empty()) << "no 菜单项编辑";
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
            return !EndRunOverlap(shown, top);
          },
          5000);
      x.Screenshot("mlexicor_panel_after_items_" + size + (c.typesNote ? "_note" : "_name"));
      EXPECT_TRUE(clear) << "the panel at " << EndRunText(shown) << " over the caption and the box at "
                         << EndRunText(top);

      ASSERT_TRUE(panel.Lower());
      const RECT at = x.Geometry(menu);
      const RECT& ok = l.menu.controls.at(IDOK);
      x.Click(at.left + (ok.left + ok.right) / 2 + 3, at.top + (ok.top + ok.bottom) / 2);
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
