// The editor under Xvfb at both controller sizes, typed into by pen alone:
// a new dictionary named on the file chooser's keyboard, then a point
// feature "pole" with the note "a&b" and its text attribute "label", each
// typed by taps on the shell's input panel. The saved file holds them, as
// the independent reader and xmllint read it.
#include <gtest/gtest.h>

#include <QWidget>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "AttributeDlg.h"
#include "EntityAttributeTextDlg.h"
#include "EntityDlg.h"
#include "LexicorApp.h"
#include "LexicorView.h"
#include "MainFrame.h"
#include "common/InputDlg.h"
#include "common/SelectFileDlg.h"
#include "platform/DialogDriver.h"
#include "platform/PanelOnX.h"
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

// Every control the run taps, measured offscreen at one screen size.
struct PanelRunLayouts {
  pt::ControlLayout main, chooser, keyboard, entity, attributes, text;
  std::map<std::string, int> keyboardKeys;  // the chooser keyboard's letter keys by their label
  pt::PanelLayout panel;
};

PanelRunLayouts PanelRunMeasure(int width, int height) {
  edtest::EnsureApp(width, height);
  PanelRunLayouts l;
  {
    xrun::MeasuredMain m;
    if (!m.view) return l;
    // The list's first row, where the new feature shows.
    l.main = m.Layout({IDC_NEW_ENTITY, IDC_MANAGE_ATTRIBUTES}, true);
    l.chooser = m.SaveChooser();
    CInputDlg keyboard(nullptr);
    std::vector<int> ids(std::begin(CInputDlg::kLetterIds), std::end(CInputDlg::kLetterIds));
    l.keyboard = pt::MeasureDialog(keyboard, ids);
    CInputDlg labels(nullptr);
    pt::RunModal(labels, [&] {
      for (int id : ids) {
        CString text;
        labels.GetDlgItem(id)->GetWindowText(text);
        std::string label = text.ToUtf8();
        for (char& c : label) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (label.size() == 1 && !l.keyboardKeys.count(label)) l.keyboardKeys[label] = id;
      }
      labels.EndDialog(IDCANCEL);
    });
    CEntityDlg entity(m.view);
    l.entity = pt::MeasureDialog(entity, {IDC_ENTITY_NAME, IDC_ENTITY_NOTE, IDC_TYPE_POINT, IDOK});
    auto feature = std::make_shared<CEntity>();
    feature->strName = u"measure";
    m.frame->m_EntityDictionary.Add(feature);
    CAttributeDlg attributes(m.view);
    attributes.m_nEntityIndex = 0;
    l.attributes = pt::MeasureDialog(attributes, {IDC_NEW_ATTRIBUTE});
    CEntityAttributeTextDlg text(m.view);
    l.text = pt::MeasureDialog(text, {IDC_ATTRIBUTE_NAME, IDOK});
  }
  l.panel = pt::MeasureInputPanel();
  return l;
}

TEST(EditorInputPanelOnX, AFeatureItsNoteAndAttributeTypedOnThePanelAreSaved) {
  const fs::path build = fs::current_path() / "..";
  ASSERT_TRUE(fs::exists(build / "bin" / "mlexicor")) << "build the program first";
  ASSERT_TRUE(pt::HaveProgram("xmllint")) << "xmllint is needed";
  for (auto [width, height] : {std::pair{480, 640}, std::pair{240, 320}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    const PanelRunLayouts l = PanelRunMeasure(width, height);
    ASSERT_FALSE(l.main.controls.empty());
    ASSERT_FALSE(l.panel.letters.empty()) << "the panel did not come up offscreen";

    pt::TempDir home, device;
    pt::XSession x(width, height);
    ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
    x.StartProgram("mlexicor", build.string(),
                   {"SUITE_DEVICE_ROOT=" + device.path().string(), "HOME=" + home.path().string()},
                   (home / "mlexicor.out").string());
    const std::string main = x.WaitWindow("Lexicor", 30000);
    ASSERT_FALSE(main.empty()) << "no editor window: " << xrun::ReadFile(home / "mlexicor.out");
    pt::PanelOnX panel(x, l.panel);

    // 文件 → 新建 (the command bar's first item, its first entry); the name
    // on the chooser's own keyboard, tapped key by key.
    const RECT w = x.Geometry(main);
    x.Click(w.left + 20, w.top + 10);
    const std::string fileMenu = x.WaitNewWindow({main}, 5000);
    ASSERT_FALSE(fileMenu.empty()) << "no 文件 menu";
    x.Key("Down");
    x.Key("Return");
    const std::string chooser = x.WaitNewWindow({main, fileMenu}, 10000);
    ASSERT_FALSE(chooser.empty()) << "no chooser";
    x.ClickControl(chooser, l.chooser, IDC_FILE_NAME);
    const std::string keyboard = x.WaitNewWindow({main, chooser}, 10000);
    ASSERT_FALSE(keyboard.empty()) << "no keyboard";
    for (char c : std::string("poles")) {
      const auto key = l.keyboardKeys.find(std::string(1, c));
      ASSERT_NE(key, l.keyboardKeys.end()) << "the keyboard has no key " << c;
      x.ClickControl(keyboard, l.keyboard, key->second);
    }
    x.ClickControl(keyboard, l.keyboard, IDOK);
    ASSERT_TRUE(xrun::ShowsOnly(x, {main, chooser})) << "the keyboard stayed open";
    x.ClickControl(chooser, l.chooser, IDOK);
    fs::path file;
    ASSERT_TRUE(pt::PollUntil(
        [&] {
          for (const auto& e : fs::directory_iterator(device.path()))
            if (e.path().extension() == ".xdic") file = e.path();
          return !file.empty();
        },
        10000))
        << xrun::ReadFile(home / "mlexicor.out");
    ASSERT_TRUE(xrun::ShowsOnly(x, {main}));

    // 新建要素: the name and the note on the panel, a point, 确定.
    x.ClickControl(main, l.main, IDC_NEW_ENTITY);
    const std::string entity = x.WaitNewWindow({main}, 10000);
    ASSERT_FALSE(entity.empty()) << "no feature dialog";
    x.ClickControl(entity, l.entity, IDC_ENTITY_NAME);
    ASSERT_TRUE(panel.Raise()) << "no input-panel button, or it raised nothing";
    ASSERT_TRUE(panel.Type("pole"));
    x.ClickControl(entity, l.entity, IDC_ENTITY_NOTE);
    ASSERT_TRUE(panel.Type("a&b"));
    x.Screenshot("mlexicor_panel_feature_" + size);
    // The panel lies over 确定: down with it first, as the user does.
    ASSERT_TRUE(panel.Lower());
    x.ClickControl(entity, l.entity, IDC_TYPE_POINT);
    x.ClickControl(entity, l.entity, IDOK);
    ASSERT_TRUE(xrun::ShowsOnly(x, {main})) << "the feature dialog stayed open";
    int status = -1;
    std::string read;
    const std::string reader = (pt::SourceDir() / "tools/xdic/xdic_reader.py").string();
    auto readBack = [&] {
      return RunCommand("/usr/bin/python3 '" + reader + "' '" + file.string() + "' 2>&1", &status);
    };
    EXPECT_TRUE(pt::PollUntil(
        [&] {
          read = readBack();
          return status == 0 && read.find("ENTITY_NAME=pole") != std::string::npos;
        },
        10000))
        << read;
    EXPECT_NE(read.find("entity ENTITY_NAME=pole ENTITY_NOTE=a&b ENTITY_TYPE=0"), std::string::npos) << read;

    // 属性管理 → 新建属性 → 文字 (the kind menu's third entry): its name on the panel.
    x.ClickControl(main, l.main, IDC_ENTITY_LIST);  // its first row
    x.ClickControl(main, l.main, IDC_MANAGE_ATTRIBUTES);
    const std::string attributes = x.WaitNewWindow({main}, 10000);
    ASSERT_FALSE(attributes.empty()) << "no attribute list: was the feature selected?";
    x.ClickControl(attributes, l.attributes, IDC_NEW_ATTRIBUTE);
    const std::string menu = x.WaitNewWindow({main, attributes}, 5000);
    ASSERT_FALSE(menu.empty()) << "no kind menu";
    for (const char* key : {"Down", "Down", "Down", "Return"}) x.Key(key);
    const std::string text = x.WaitNewWindow({main, attributes, menu}, 10000);
    ASSERT_FALSE(text.empty()) << "no text attribute dialog";
    x.ClickControl(text, l.text, IDC_ATTRIBUTE_NAME);
    ASSERT_TRUE(panel.Raise());
    ASSERT_TRUE(panel.Type("label"));
    x.Screenshot("mlexicor_panel_attribute_" + size);
    ASSERT_TRUE(panel.Lower());
    x.ClickControl(text, l.text, IDOK);
    ASSERT_TRUE(xrun::ShowsOnly(x, {main, attributes})) << "the text attribute dialog stayed open";
    x.Key("Escape");
    EXPECT_TRUE(pt::PollUntil(
        [&] {
          read = readBack();
          return status == 0 && read.find("ATTRIBUTE_NAME=label") != std::string::npos;
        },
        10000))
        << read;
    EXPECT_NE(read.find("attribute ATTRIBUTE_NAME=label ATTRIBUTE_TYPE=2"), std::string::npos) << read;
    EXPECT_NE(read.find("entity ENTITY_NAME=pole ENTITY_NOTE=a&b ENTITY_TYPE=0"), std::string::npos) << read;
    RunCommand("xmllint --noout '" + file.string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << "xmllint refuses the file";
    x.StopProgram(10000);
  }
}

}  // namespace
