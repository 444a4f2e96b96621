// The editor under Xvfb at both controller sizes, typed into by pen alone:
// a new dictionary named on the file chooser's keyboard, then a point
// feature "pole" with the note "a&b" and its text attribute "label", each
// typed by taps on the shell's input panel. The saved file holds them, as
// the independent reader and xmllint read it.
#include <gtest/gtest.h>

#include <QWidget>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <map>
#include <vector>

#include "EntityAttributeTextDlg.h"
#include "LexicorView.h"
#include "common/InputDlg.h"
#include "platform/DialogDriver.h"
#include "platform/PanelOnX.h"
#include "platform/XSession.h"
#include "platform/testing/Paths.h"
#include "res/LexicorResource.h"
#include "xrun/XRunSupport.h"

namespace fs = std::filesystem;
namespace pt = platform::testing;
using platform::testing::RunCommand;

namespace {

// Every control the run taps, measured offscreen at one screen size.
struct InputRunLayouts : xrun::PanelRunLayouts {
  pt::ControlLayout keyboard, text;
  std::map<std::string, int> keyboardKeys;  // the chooser keyboard's letter keys by their label
};

InputRunLayouts InputRunMeasure(int width, int height) {
  InputRunLayouts l;
  // The chooser's keyboard with its letter keys by their label, and the
  // text attribute's dialog.
  const auto own = [&](const xrun::MeasuredMain& m) {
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
    CEntityAttributeTextDlg text(m.view);
    l.text = pt::MeasureDialog(text, {IDC_ATTRIBUTE_NAME, IDOK});
  };
  xrun::MeasurePanelRun(l, width, height, {IDC_ENTITY_NAME, IDC_ENTITY_NOTE, IDC_TYPE_POINT, IDOK}, own);
  return l;
}

TEST(EditorInputPanelOnX, AFeatureItsNoteAndAttributeTypedOnThePanelAreSaved) {
  ASSERT_TRUE(fs::exists(fs::current_path() / ".." / "bin" / "mlexicor")) << "build the program first";
  ASSERT_TRUE(pt::HaveProgram("xmllint")) << "xmllint is needed";
  for (auto [width, height] : {std::pair{480, 640}, std::pair{240, 320}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    const InputRunLayouts l = InputRunMeasure(width, height);
    ASSERT_TRUE(l.Measured());

    xrun::EditorRun e(width, height);
    ASSERT_TRUE(e.Started());
    pt::XSession& x = e.x;
    const std::string& main = e.main;
    pt::PanelOnX panel(x, l.panel);

    // 文件 → 新建 (the command bar's first item, its first entry); the name
    // on the chooser's own keyboard, tapped key by key.
    xrun::NewChooser newFile;
    ASSERT_TRUE(xrun::OpenNewChooser(e, l.chooser, &newFile));
    for (char c : std::string("poles")) {
      const auto key = l.keyboardKeys.find(std::string(1, c));
      ASSERT_NE(key, l.keyboardKeys.end()) << "the keyboard has no key " << c;
      x.ClickControl(newFile.keyboard, l.keyboard, key->second);
    }
    x.ClickControl(newFile.keyboard, l.keyboard, IDOK);
    fs::path file;
    ASSERT_TRUE(xrun::SaveNewDictionary(e, l.chooser, newFile.chooser, &file));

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
    std::string read;
    EXPECT_TRUE(xrun::ReaderFinds(file, "ENTITY_NAME=pole", &read)) << read;
    EXPECT_NE(read.find("entity ENTITY_NAME=pole ENTITY_NOTE=a&b ENTITY_TYPE=0"), std::string::npos) << read;

    // 属性管理 → 新建属性 → 文字 (the kind menu's third entry): its name on the panel.
    xrun::NewAttribute opened;
    ASSERT_TRUE(xrun::OpenNewAttribute(e, l, 3, "text attribute dialog", &opened));
    const std::string& attributes = opened.attributes;
    const std::string& text = opened.dialog;
    x.ClickControl(text, l.text, IDC_ATTRIBUTE_NAME);
    ASSERT_TRUE(panel.Raise());
    ASSERT_TRUE(panel.Type("label"));
    x.Screenshot("mlexicor_panel_attribute_" + size);
    ASSERT_TRUE(panel.Lower());
    x.ClickControl(text, l.text, IDOK);
    ASSERT_TRUE(xrun::ShowsOnly(x, {main, attributes})) << "the text attribute dialog stayed open";
    x.Key("Escape");
    EXPECT_TRUE(xrun::ReaderFinds(file, "ATTRIBUTE_NAME=label", &read)) << read;
    EXPECT_NE(read.find("attribute ATTRIBUTE_NAME=label ATTRIBUTE_TYPE=2"), std::string::npos) << read;
    EXPECT_NE(read.find("entity ENTITY_NAME=pole ENTITY_NOTE=a&b ENTITY_TYPE=0"), std::string::npos) << read;
    int status = -1;
    RunCommand("xmllint --noout '" + file.string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << "xmllint refuses the file";
    x.StopProgram(10000);
  }
}

}  // namespace
