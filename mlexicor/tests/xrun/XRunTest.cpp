// The editor as a user runs it: scripts/run.sh on a virtual X server at both
// controller screen sizes, with an empty device root, driven by real taps and
// typed keys (xdotool). Where each control lies is measured offscreen from
// the same templates at the same screen size.
#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "AttributeDlg.h"
#include "EntityAttributeMenuItemDlg.h"
#include "EntityAttributeStepRelationshipMenuDlg.h"
#include "EntityAttributeStepRelationshipMenuIetmDlg.h"
#include "EntityDictionary.h"
#include "EntityDlg.h"
#include "EntityStyleLineDlg.h"
#include "EntityStylePointDlg.h"
#include "LexicorApp.h"
#include "LexicorView.h"
#include "MainFrame.h"
#include "common/SelectFileDlg.h"
#include "platform/ColorDialog.h"
#include "platform/XSession.h"
#include "platform/testing/Paths.h"
#include "res/ChooserDialogs.h"
#include "res/LexicorResource.h"
#include "support/EditorHarness.h"
#include "xrun/XRunSupport.h"

namespace fs = std::filesystem;
namespace pt = platform::testing;
using platform::testing::RunCommand;

namespace {

std::string Python() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// The independent reader's canonical lines of a dictionary, or its complaint.
std::string ReadBack(const fs::path& file, int* status) {
  return RunCommand(Python() + " '" + (pt::SourceDir() / "tools/xdic/xdic_reader.py").string() + "' '" +
                        file.string() + "' 2>&1",
                    status);
}

// Every control a flow taps, measured offscreen at one screen size.
struct Layouts {
  pt::ControlLayout main, chooserSave, chooserOpen, entity, line, point, colour, attributes, steps, stepEntries, item;
  int red = 0;  // the colour dialog's red swatch
};

// The swatch of pure red among the colour dialog's basic colours.
int RedSwatch() {
  for (int i = 0; i < CColorDialog::kSwatchCount; ++i)
    if (CColorDialog::BasicColor(i) == RGB(255, 0, 0)) return CColorDialog::kFirstSwatchId + i;
  return 0;
}

Layouts Measure(int width, int height) {
  edtest::EnsureApp(width, height);
  Layouts l;
  xrun::MeasuredMain m;
  CLexicorView* view = m.view;
  if (!view) return l;
  l.main = m.Layout({IDC_NEW_ENTITY, IDC_MANAGE_ATTRIBUTES, IDC_ENTITY_LIST}, false);
  {
    l.chooserSave = m.SaveChooser();
    CSelectFileDlg open(view);
    l.chooserOpen = pt::MeasureDialog(open, {IDC_DIR_TREE, IDOK});
  }
  {
    CEntityDlg entity(view);
    l.entity = pt::MeasureDialog(entity, {IDC_ENTITY_NAME, IDC_TYPE_LINE, IDC_STYLE, IDOK});
    CEntityStyleLineDlg line(view);
    l.line = pt::MeasureDialog(line, {IDC_LINE_COLOR, IDC_LINE_WIDTH, IDOK});
    CEntityStylePointDlg point(view);
    l.point = pt::MeasureDialog(point, {IDC_POINT_SIZE, IDC_POINT_SIZE_SPIN, IDC_POINT_COLOR, IDOK});
    l.red = RedSwatch();
    CColorDialog colour(0, 0, view);
    l.colour = pt::MeasureDialog(colour, {l.red, IDOK});
  }
  {
    // The attribute list needs a feature to list.
    auto feature = std::make_shared<CEntity>();
    feature->strName = u"measure";
    m.frame->m_EntityDictionary.Add(feature);
    CAttributeDlg attributes(view);
    attributes.m_nEntityIndex = 0;
    l.attributes = pt::MeasureDialog(attributes, {IDC_NEW_ATTRIBUTE});
    CEntityAttributeStepRelationshipMenuDlg steps(view);
    l.steps = pt::MeasureDialog(steps, {IDC_ATTRIBUTE_NAME, IDC_TOTAL_STEPS, 1003, 1007, 1010, IDOK});
    CEntityAttributeStepRelationshipMenuIetmDlg entries(view);
    l.stepEntries = pt::MeasureDialog(entries, {IDC_ITEM_NEW, IDOK});
    CEntityAttributeMenuItemDlg item(view);
    l.item = pt::MeasureDialog(item, {IDC_ITEM_TEXT, IDC_ITEM_IMPORT, IDOK});
  }
  return l;
}

// The run command on a virtual screen with an empty device root of its own.
class EditorOnX : public xrun::EditorRun {
 public:
  EditorOnX(int width, int height)
      : EditorRun(width, height), size(std::to_string(width) + "x" + std::to_string(height)) {}
  std::string Shot(const std::string& name) { return x.Screenshot("mlexicor_x_" + name + "_" + size); }

  // The command bar's 文件 menu, then its n-th entry by the keyboard.
  void FileMenu(int entry) {
    const std::vector<std::string> before = x.Windows();
    const RECT w = x.Geometry(main);
    // 文件 is the first entry of the command bar at the window's top left.
    x.Click(w.left + 20, w.top + 10);
    const std::string menu = x.WaitNewWindow(before, 5000);
    Shot("file_menu");
    for (int i = 0; i <= entry; ++i) x.Key("Down");
    x.Key("Return");
    // The menu closes before the entry's window is looked for: while it is
    // still shown, it is the new window that a search finds. The entry's
    // own window may already be up by then, so only the menu is waited for.
    pt::PollUntil(
        [&] {
          const std::vector<std::string> shown = x.Windows();
          return std::find(shown.begin(), shown.end(), menu) == shown.end();
        },
        10000);
  }

  // Waits until exactly these windows are shown.
  bool ShowsOnly(std::vector<std::string> windows) { return xrun::ShowsOnly(x, std::move(windows)); }

  std::string size;
};

TEST(EditorUnderXvfb, UserMakesALineFeatureAndACascadeThatQuillonReads) {
  const fs::path build = fs::current_path() / "..";
  ASSERT_TRUE(fs::exists(build / "bin" / "mlexicor")) << "build the program first";
  const fs::path handOff = build / "bin" / "xdic_survey_db_quillon";
  ASSERT_TRUE(fs::exists(handOff)) << handOff << " is missing: build the tools";
  for (const char* tool : {"xmllint", "sqlite3"}) ASSERT_TRUE(pt::HaveProgram(tool)) << tool << " is needed";
  for (auto [width, height, icon] : {std::tuple{480, 640, 64}, std::tuple{240, 320, 32}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const Layouts l = Measure(width, height);
    ASSERT_FALSE(l.main.controls.empty());
    // Measured with the program's own icon size for this screen.
    ASSERT_EQ(g_nIconWidth, icon);

    EditorOnX e(width, height);
    ASSERT_TRUE(e.x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
    ASSERT_FALSE(e.main.empty()) << "no editor window: " << e.Output();
    pt::XSession& x = e.x;

    // The nine symbol fonts are unpacked before the window shows.
    int installed = 0;
    const fs::path fonts = e.device.path() / "Windows" / "Fonts";
    if (fs::exists(fonts))
      for (const auto& entry : fs::directory_iterator(fonts)) installed += entry.path().extension() == ".ttf";
    EXPECT_EQ(installed, 9);
    e.Shot("main");

    // 文件 → 新建: the name typed into the chooser gets the dictionary's extension.
    e.FileMenu(0);
    const std::string chooser = x.WaitNewWindow({e.main}, 10000);
    ASSERT_FALSE(chooser.empty()) << "no chooser";
    e.Shot("new_chooser");
    // The name box opens the on-screen keyboard; typed keys go to it and
    // Return hands the text back.
    x.ClickControl(chooser, l.chooserSave, IDC_FILE_NAME);
    const std::string keyboard = x.WaitNewWindow({e.main, chooser}, 10000);
    ASSERT_FALSE(keyboard.empty()) << "no keyboard";
    x.Type("roads");
    e.Shot("keyboard");
    x.Key("Return");
    ASSERT_TRUE(e.ShowsOnly({e.main, chooser})) << "the keyboard stayed open";
    x.ClickControl(chooser, l.chooserSave, IDOK);
    const fs::path file = e.device.path() / "roads.xdic";
    ASSERT_TRUE(pt::PollUntil([&] { return fs::exists(file); }, 10000)) << e.Output();

    // 新建要素: a line feature whose style has a chosen colour and width 3.
    ASSERT_TRUE(e.ShowsOnly({e.main}));
    x.ClickControl(e.main, l.main, IDC_NEW_ENTITY);
    const std::string entity = x.WaitNewWindow({e.main}, 10000);
    ASSERT_FALSE(entity.empty()) << "no feature dialog";
    x.TypeInto(entity, l.entity, IDC_ENTITY_NAME, "road");
    x.ClickControl(entity, l.entity, IDC_TYPE_LINE);
    e.Shot("feature");
    x.ClickControl(entity, l.entity, IDC_STYLE);
    const std::string line = x.WaitNewWindow({e.main, entity}, 10000);
    ASSERT_FALSE(line.empty()) << "no line style dialog";
    x.ClickControl(line, l.line, IDC_LINE_COLOR);
    // The colour dialog, answered as a user does: the red swatch, 确定.
    const std::string colour = x.WaitNewWindow({e.main, entity, line}, 10000);
    ASSERT_FALSE(colour.empty()) << "no colour dialog";
    e.Shot("colour");
    x.ClickControl(colour, l.colour, l.red);
    x.ClickControl(colour, l.colour, IDOK);
    ASSERT_TRUE(e.ShowsOnly({e.main, entity, line})) << "the colour dialog stayed open";
    x.TypeInto(line, l.line, IDC_LINE_WIDTH, "3");
    e.Shot("line_style");
    x.ClickControl(line, l.line, IDOK);
    ASSERT_TRUE(e.ShowsOnly({e.main, entity})) << "the line style dialog stayed open";
    x.ClickControl(entity, l.entity, IDOK);
    int status = -1;
    std::string read;
    EXPECT_TRUE(pt::PollUntil(
        [&] {
          read = ReadBack(file, &status);
          return status == 0 && read.find("ENTITY_NAME=road") != std::string::npos;
        },
        10000))
        << read;
    EXPECT_NE(read.find("ENTITY_TYPE=1"), std::string::npos) << read;
    // Red as the dialog answered it, stored as the device's 0x00BBGGRR.
    EXPECT_NE(read.find("ENTITY_STYLE_LINE_COLOR=255 ENTITY_STYLE_LINE_WIDTH=3"), std::string::npos) << read;
    RunCommand("xmllint --noout '" + file.string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0);
    e.Shot("feature_saved");

    // 文件 → 打开 the dictionary again, pick the feature, 属性管理.
    e.FileMenu(1);
    const std::string open = x.WaitNewWindow({e.main}, 10000);
    ASSERT_FALSE(open.empty()) << "no chooser";
    x.ClickControl(open, l.chooserOpen, IDC_DIR_TREE);
    x.Key("End");  // the file is the tree's last entry, below the folders
    e.Shot("open_chooser");
    x.ClickControl(open, l.chooserOpen, IDOK);
    ASSERT_TRUE(e.ShowsOnly({e.main})) << "the chooser stayed open";
    x.ClickControl(e.main, l.main, IDC_ENTITY_LIST);
    x.Key("Home");
    x.ClickControl(e.main, l.main, IDC_MANAGE_ATTRIBUTES);
    const std::string attributes = x.WaitNewWindow({e.main}, 10000);
    ASSERT_FALSE(attributes.empty()) << "no attribute list: was the feature selected?";

    // 新建属性 → 级联菜单 (the kind menu's last entry).
    std::vector<std::string> known = {e.main, attributes};
    x.ClickControl(attributes, l.attributes, IDC_NEW_ATTRIBUTE);
    const std::string menu = x.WaitNewWindow(known, 5000);
    ASSERT_FALSE(menu.empty()) << "no kind menu";
    e.Shot("kind_menu");
    x.Key("Up");
    x.Key("Return");
    std::vector<std::string> withMenu = known;
    withMenu.push_back(menu);
    const std::string steps = x.WaitNewWindow(withMenu, 10000);
    ASSERT_FALSE(steps.empty()) << "no cascade dialog";
    x.TypeInto(steps, l.steps, IDC_ATTRIBUTE_NAME, "pole");
    // 总级数: 三级, chosen in the box's list.
    x.ClickControl(steps, l.steps, IDC_TOTAL_STEPS);
    for (const char* key : {"Home", "Down", "Down", "Return"}) x.Key(key);
    known = {e.main, attributes, steps};
    ASSERT_TRUE(e.ShowsOnly(known)) << "the kind menu or the list of 总级数 stayed open";

    // One level after the other: the entry list, a new entry, the entries
    // typed (";" separates them) or imported from a text file.
    const fs::path import = e.device.path() / "kinds.txt";
    std::ofstream(import, std::ios::binary) << "\xCB\xAE\xC4\xE0\r\n\xB8\xD6";  // 水泥, 钢 in GBK
    const auto level = [&](int editButton, const char* typed, const std::string& name) {
      x.ClickControl(steps, l.steps, editButton);
      const std::string entries = x.WaitNewWindow(known, 10000);
      ASSERT_FALSE(entries.empty()) << "no entry list for " << name;
      std::vector<std::string> open = known;
      open.push_back(entries);
      x.ClickControl(entries, l.stepEntries, IDC_ITEM_NEW);
      const std::string item = x.WaitNewWindow(open, 10000);
      ASSERT_FALSE(item.empty()) << "no entry dialog for " << name;
      open.push_back(item);
      if (typed) {
        x.TypeInto(item, l.item, IDC_ITEM_TEXT, typed);
      } else {
        x.ClickControl(item, l.item, IDC_ITEM_IMPORT);
        const std::string txt = x.WaitNewWindow(open, 10000);
        ASSERT_FALSE(txt.empty()) << "no chooser for the import";
        x.ClickControl(txt, l.chooserOpen, IDC_DIR_TREE);
        x.Key("End");
        e.Shot("import_chooser");
        x.ClickControl(txt, l.chooserOpen, IDOK);
        ASSERT_TRUE(e.ShowsOnly(open)) << "the chooser stayed open";
      }
      e.Shot(name + "_entry");
      x.ClickControl(item, l.item, IDOK);
      open.pop_back();
      ASSERT_TRUE(e.ShowsOnly(open)) << "the entry dialog stayed open";
      e.Shot(name + "_entries");
      x.ClickControl(entries, l.stepEntries, IDOK);
      ASSERT_TRUE(e.ShowsOnly(known)) << "the entry list stayed open";
    };
    level(1003, "pole;tower", "level1");
    level(1007, nullptr, "level2");
    level(1010, "round;square", "level3");
    e.Shot("cascade");
    x.ClickControl(steps, l.steps, IDOK);
    ASSERT_TRUE(e.ShowsOnly({e.main, attributes})) << "the cascade dialog stayed open";
    e.Shot("attributes");
    x.Key("Escape");

    EXPECT_TRUE(pt::PollUntil(
        [&] {
          read = ReadBack(file, &status);
          return status == 0 && read.find("ATTRIBUTE_NAME=pole") != std::string::npos;
        },
        10000))
        << read;
    for (const char* entry : {"STEPRELATIONSHIPMENU_MENU=,pole,1", "STEPRELATIONSHIPMENU_MENU=,tower,1",
                              "STEPRELATIONSHIPMENU_MENU=pole,水泥,2", "STEPRELATIONSHIPMENU_MENU=pole,钢,2",
                              "STEPRELATIONSHIPMENU_MENU=水泥,round,3", "STEPRELATIONSHIPMENU_MENU=水泥,square,3",
                              "STEPRELATIONSHIPMENU_TOTALSTEP=3"})
      EXPECT_NE(read.find(entry), std::string::npos) << entry << "\n" << read;
    RunCommand("xmllint --noout '" + file.string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0);

    // Quillon reads the file and types the feature's table by kind.
    const fs::path db = e.home / "survey.db";
    RunCommand("'" + handOff.string() + "' '" + file.string() + "' '" + db.string() + "'", &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(RunCommand("sqlite3 '" + db.string() + "' \"SELECT name || ' ' || type FROM pragma_table_info('Entity_road');\""),
              "Index INTEGER\nEntityID INT64\npole CHAR\n");
  }
}

// 属性管理 has no OK or Cancel: the caption bar's close ends it, as the
// window system's close does, and changes nothing in the file.
TEST(EditorUnderXvfb, TheAttributeListClosesByItsCaptionBarAndLeavesTheFileAsItWas) {
  const fs::path build = fs::current_path() / "..";
  ASSERT_TRUE(fs::exists(build / "bin" / "mlexicor")) << "build the program first";
  for (auto [width, height] : {std::pair{480, 640}, std::pair{240, 320}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const Layouts l = Measure(width, height);
    ASSERT_FALSE(l.main.controls.empty());
    const int band = GetSystemMetrics(SM_CYCAPTION);

    EditorOnX e(width, height);
    ASSERT_TRUE(e.x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
    ASSERT_FALSE(e.main.empty()) << "no editor window: " << e.Output();
    pt::XSession& x = e.x;

    // A dictionary with one feature and one attribute, made by the model.
    const fs::path file = e.device.path() / "poles.xdic";
    {
      CEntityDictionary dictionary;
      auto feature = std::make_shared<CEntity>();
      feature->strName = u"pole";
      auto height = std::make_shared<CEntityAttribute_Numeric>();
      height->strName = u"height";
      feature->AddAttribute(height);
      dictionary.Add(feature);
      ASSERT_TRUE(dictionary.Save(CString::FromUtf8(file.string())));
    }

    e.FileMenu(1);
    const std::string open = x.WaitNewWindow({e.main}, 10000);
    ASSERT_FALSE(open.empty()) << "no chooser";
    x.ClickControl(open, l.chooserOpen, IDC_DIR_TREE);
    x.Key("End");
    x.ClickControl(open, l.chooserOpen, IDOK);
    ASSERT_TRUE(e.ShowsOnly({e.main})) << "the chooser stayed open";
    x.ClickControl(e.main, l.main, IDC_ENTITY_LIST);
    x.Key("Home");
    x.ClickControl(e.main, l.main, IDC_MANAGE_ATTRIBUTES);
    const std::string attributes = x.WaitNewWindow({e.main}, 10000);
    ASSERT_FALSE(attributes.empty()) << "no attribute list: was the feature selected?";
    const std::string before = xrun::ReadFile(file);
    ASSERT_FALSE(before.empty());
    e.Shot("attributes_caption");

    // The close at the right end of the caption bar, the window's top strip.
    const RECT r = x.Geometry(attributes);
    x.Click(r.right - band / 2, r.top + band / 2);
    EXPECT_TRUE(e.ShowsOnly({e.main})) << "the attribute list is still open";
    EXPECT_EQ(xrun::ReadFile(file), before) << "closing the attribute list changed the file";
    e.Shot("attributes_closed");
  }
}

// The point style by pen alone: three taps of the size's ▲ make 12 into 15,
// a swatch of the colour dialog (a dialog of the controller, within the
// screen) gives its colour; a typed 20 and one ▲ make 21.
TEST(EditorUnderXvfb, PointSizeByTheArrowsAndColourByASwatch) {
  const fs::path build = fs::current_path() / "..";
  ASSERT_TRUE(fs::exists(build / "bin" / "mlexicor")) << "build the program first";
  for (const char* tool : {"xmllint", "python3"}) ASSERT_TRUE(pt::HaveProgram(tool)) << tool << " is needed";
  for (const auto& screen : {std::pair{480, 640}, std::pair{240, 320}}) {
    const int width = screen.first, height = screen.second;  // plain variables, which the lambdas below may capture
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const Layouts l = Measure(width, height);
    ASSERT_FALSE(l.main.controls.empty());
    ASSERT_NE(l.red, 0);
    ASSERT_EQ(l.colour.controls.count(l.red), 1u) << "no red swatch measured";

    EditorOnX e(width, height);
    ASSERT_TRUE(e.x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
    ASSERT_FALSE(e.main.empty()) << "no editor window: " << e.Output();
    pt::XSession& x = e.x;

    // An empty dictionary, made by the model, opened as the user does.
    const fs::path file = e.device.path() / "points.xdic";
    ASSERT_TRUE(CEntityDictionary().Save(CString::FromUtf8(file.string())));
    e.FileMenu(1);
    const std::string open = x.WaitNewWindow({e.main}, 10000);
    ASSERT_FALSE(open.empty()) << "no chooser";
    x.ClickControl(open, l.chooserOpen, IDC_DIR_TREE);
    x.Key("End");
    x.ClickControl(open, l.chooserOpen, IDOK);
    ASSERT_TRUE(e.ShowsOnly({e.main})) << "the chooser stayed open";

    // A tap at a height within a control (0.5 its middle); xdotool's
    // move without --sync, which would wait for ever for a pointer already
    // there (two dialogs' OK buttons in one place, taps repeated).
    const auto tap = [&](const std::string& window, const pt::ControlLayout& layout, int id, double down = 0.5) {
      const RECT w = x.Geometry(window);
      const RECT& c = layout.controls.at(id);
      const double sx = static_cast<double>(w.right - w.left) / layout.window.cx;
      const double sy = static_cast<double>(w.bottom - w.top) / layout.window.cy;
      const long px = w.left + static_cast<long>((c.left + c.right) / 2.0 * sx);
      const long py = w.top + static_cast<long>((c.top + (c.bottom - c.top) * down) * sy);
      RunCommand("DISPLAY=" + x.display() + " xdotool mousemove " + std::to_string(px) + " " + std::to_string(py) +
                 " click 1");
    };
    // A new point feature whose style dialog the given steps fill in.
    const auto feature = [&](const std::string& name,
                             const std::function<void(const std::vector<std::string>&)>& style) {
      tap(e.main, l.main, IDC_NEW_ENTITY);
      const std::string entity = x.WaitNewWindow({e.main}, 10000);
      ASSERT_FALSE(entity.empty()) << "no feature dialog";
      x.TypeInto(entity, l.entity, IDC_ENTITY_NAME, name);
      tap(entity, l.entity, IDC_STYLE);
      const std::string point = x.WaitNewWindow({e.main, entity}, 10000);
      ASSERT_FALSE(point.empty()) << "no point style dialog";
      style({e.main, entity, point});
      e.Shot(name + "_point_style");
      tap(point, l.point, IDOK);
      ASSERT_TRUE(e.ShowsOnly({e.main, entity})) << "the point style dialog stayed open";
      tap(entity, l.entity, IDOK);
      ASSERT_TRUE(e.ShowsOnly({e.main})) << "the feature dialog stayed open";
    };

    feature("pole", [&](const std::vector<std::string>& open) {
      const std::string& point = open.back();
      tap(point, l.point, IDC_POINT_COLOR);
      const std::string colour = x.WaitNewWindow(open, 10000);
      ASSERT_FALSE(colour.empty()) << "no colour dialog";
      // The whole dialog on the screen, no scrolling needed to reach a swatch.
      const RECT g = x.Geometry(colour);
      EXPECT_TRUE(g.left >= 0 && g.top >= 0 && g.right <= width && g.bottom <= height)
          << g.left << "," << g.top << " " << g.right << "," << g.bottom;
      e.Shot("colour_swatches");
      tap(colour, l.colour, l.red);
      tap(colour, l.colour, IDOK);
      ASSERT_TRUE(e.ShowsOnly(open)) << "the colour dialog stayed open";
      // Three taps on the upper half of the size's up-down (▲).
      for (int i = 0; i < 3; ++i) tap(point, l.point, IDC_POINT_SIZE_SPIN, 0.25);
    });
    feature("tower", [&](const std::vector<std::string>& open) {
      x.TypeInto(open.back(), l.point, IDC_POINT_SIZE, "20");
      tap(open.back(), l.point, IDC_POINT_SIZE_SPIN, 0.25);
    });

    int status = -1;
    std::string read;
    EXPECT_TRUE(pt::PollUntil(
        [&] {
          read = ReadBack(file, &status);
          return status == 0 && read.find("ENTITY_NAME=tower") != std::string::npos;
        },
        10000))
        << read;
    // Red as COLORREF 0x0000FF.
    EXPECT_NE(read.find("ENITTY_STYLE_POINT_SIZE=15 ENTITY_STYLE_POINT_COLOR=255\n"), std::string::npos) << read;
    EXPECT_NE(read.find("ENITTY_STYLE_POINT_SIZE=21 "), std::string::npos) << read;
    RunCommand("xmllint --noout '" + file.string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0);
  }
}

}  // namespace
