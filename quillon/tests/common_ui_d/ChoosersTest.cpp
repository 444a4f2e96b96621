// The file and folder choosers on folders of a temporary device root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/UiHarness.h"
#include "common/SelectFileDlg.h"
#include "common/SelectFolderDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "res/ChooserDialogs.h"

using namespace uitest;
namespace fs = std::filesystem;

namespace {

// Creates a one-byte file, making its folders first; an existing file is truncated and written
// again.
void Touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

// Each test rebuilds a Chooser folder under the device root: six files with extensions in mixed
// case, a .cache folder, an empty Zeta folder, and alpha holding one .cot. TearDown removes it
// afterwards.
class Choosers : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    UseScreen(480, 640);
    dir_ = DeviceRoot() / "Chooser";
    // Removing first clears anything left behind by a test that stopped before its TearDown.
    fs::remove_all(dir_);
    for (const char* f : {"b.COT", "A.cot", "c.txt", "abc.DIC", "old.COT", "road.xdic"}) Touch(dir_ / f);
    fs::create_directories(dir_ / ".cache");
    fs::create_directories(dir_ / "Zeta");
    Touch(dir_ / "alpha" / "inner.cot");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Lists the text of an item's direct children in tree order; the tests compare these lists
  // whole, so the order matters as much as which names appear.
  static std::vector<CString> Children(CTreeCtrl& tree, HTREEITEM item) {
    std::vector<CString> names;
    for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c)) names.push_back(tree.GetItemText(c));
    return names;
  }
  // Returns the first child whose text equals name, or null; the match uses CString equality, so
  // the case must match.
  static HTREEITEM Child(CTreeCtrl& tree, HTREEITEM item, const CString& name) {
    for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
      if (tree.GetItemText(c) == name) return c;
    return nullptr;
  }
  // Builds an expected list from UTF-16 literals, turning each one into a CString.
  static std::vector<CString> Names(std::initializer_list<const char16_t*> list) {
    return std::vector<CString>(list.begin(), list.end());
  }
  fs::path dir_;
};

TEST_F(Choosers, FolderListsFoldersThenMatchingFilesOnce) {
  struct Case {
    const char* name;
    std::vector<CString> patterns;
    std::vector<CString> listed;
  };
  // In every case the folders come first (.cache, alpha, Zeta) and the files after them, so each
  // list fixes the order as well as the matches. Within each group the order ignores case, as in
  // A.cot before b.COT and alpha before Zeta. With no pattern only folders show, and ?.cot matches
  // one-letter names only, so abc.DIC is left out.
  const std::vector<Case> cases = {
      // Two patterns matching the same file still list it once.
      {"cot twice", {u"*.COT", u"*.cot"}, Names({u".cache", u"alpha", u"Zeta", u"A.cot", u"b.COT", u"old.COT"})},
      // The whole pattern counts: *.xdic is not *.DIC.
      {"xdic", {u"*.xdic"}, Names({u".cache", u"alpha", u"Zeta", u"road.xdic"})},
      {"all first", {u"*.*"},
       Names({u".cache", u"alpha", u"Zeta", u"A.cot", u"abc.DIC", u"b.COT", u"c.txt", u"old.COT", u"road.xdic"})},
      {"no pattern", {}, Names({u".cache", u"alpha", u"Zeta"})},
      {"question mark", {u"?.cot"}, Names({u".cache", u"alpha", u"Zeta", u"A.cot", u"b.COT"})},
  };
  // Each case gets a new dialog, so the filters added for one case do not carry into the next.
  for (const Case& c : cases) {
    CSelectFileDlg dlg;
    for (const CString& p : c.patterns) dlg.AddFilter(p);
    std::vector<CString> listed;
    bool selected = false;
    // The action selects the folder, reads its children and cancels so that RunModal returns; the
    // checks run after it.
    RunModal(dlg, [&] {
      selected = dlg.m_tree.SelectPath(u"\\Chooser");
      listed = Children(dlg.m_tree, dlg.m_tree.GetSelectedItem());
      Click(&dlg, IDCANCEL);
    });
    EXPECT_TRUE(selected) << c.name;
    EXPECT_EQ(listed, c.listed) << c.name;
  }
}

// The top item has empty text; choosing a file fills m_strPath and enables OK; an empty folder
// still offers to open; selecting the top item clears the name and the path and disables OK.
TEST_F(Choosers, FoldersOfferToOpenAndTopItemIsTheDeviceRoot) {
  CSelectFileDlg dlg;
  dlg.AddFilter(u"*.COT");
  CString topText = u"?", name = u"?";
  bool okEnabled = true, emptyFolderOffers = false, okOnFile = false;
  CString path;
  RunModal(dlg, [&] {
    CDirTreeCtrl& tree = dlg.m_tree;
    HTREEITEM top = tree.GetRootItem();
    topText = tree.GetItemText(top);
    ASSERT_TRUE(tree.SelectPath(u"\\Chooser\\old.COT"));
    okOnFile = dlg.m_btnOK.IsWindowEnabled();
    path = dlg.m_strPath;
    HTREEITEM folder = tree.GetParentItem(tree.GetSelectedItem());
    HTREEITEM zeta = Child(tree, folder, u"Zeta");
    // Zeta holds nothing, yet ItemHasChildren is expected to be true, so a folder is offered as
    // openable before its content is read.
    emptyFolderOffers = zeta && tree.ItemHasChildren(zeta);
    tree.SelectItem(top);
    name = dlg.m_strName;
    okEnabled = dlg.m_btnOK.IsWindowEnabled();
    Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(topText, CString());
  EXPECT_TRUE(okOnFile);
  EXPECT_EQ(path, CString(u"\\Chooser\\old.COT"));
  EXPECT_TRUE(emptyFolderOffers);
  EXPECT_EQ(name, CString());
  EXPECT_FALSE(okEnabled);
  EXPECT_EQ(dlg.m_strPath, CString());
}

TEST_F(Choosers, OpenModeReturnsTheChosenFile) {
  CSelectFileDlg dlg;
  dlg.AddFilter(u"*.COT");
  INT_PTR r = RunModal(dlg, [&] {
    dlg.m_tree.SelectPath(u"\\chooser\\B.cot");  // found whatever the case
    Click(&dlg, IDOK);
  });
  EXPECT_EQ(r, IDOK);
  // The path comes back with the names as they are on disk, Chooser and b.COT, not as they were
  // typed.
  EXPECT_EQ(dlg.GetFilePath(), CString(u"\\Chooser\\b.COT"));
}

// Zeta is read first while empty; selecting the same folder again must read it afresh and list the
// file made in between.
TEST_F(Choosers, ReopeningAFolderShowsNewFiles) {
  CSelectFileDlg dlg;
  dlg.AddFilter(u"*.COT");
  std::vector<CString> before, after;
  bool walked = false;
  RunModal(dlg, [&] {
    dlg.m_tree.SelectPath(u"\\Chooser\\Zeta");
    before = Children(dlg.m_tree, dlg.m_tree.GetSelectedItem());
    Touch(dir_ / "Zeta" / "new.COT");
    walked = dlg.m_tree.SelectPath(u"\\Chooser\\Zeta");
    after = Children(dlg.m_tree, dlg.m_tree.GetSelectedItem());
    Click(&dlg, IDCANCEL);
  });
  EXPECT_TRUE(before.empty());
  EXPECT_TRUE(walked);
  EXPECT_EQ(after, Names({u"new.COT"}));
}

// A SelectPath that fails returns false and keeps the earlier selection, alpha, rather than
// clearing it.
TEST_F(Choosers, MissingPathLeavesTheSelection) {
  CSelectFileDlg dlg;
  dlg.AddFilter(u"*.COT");
  bool found = true;
  CString selected;
  RunModal(dlg, [&] {
    dlg.m_tree.SelectPath(u"\\Chooser\\alpha");
    found = dlg.m_tree.SelectPath(u"\\Chooser\\nothing.COT");
    selected = dlg.m_tree.GetItemPath(dlg.m_tree.GetSelectedItem());
    Click(&dlg, IDCANCEL);
  });
  EXPECT_FALSE(found);
  EXPECT_EQ(selected, CString(u"\\Chooser\\alpha"));
}

// A typed name with no extension gets the default .COT, while one already ending in .cot keeps its
// own extension and case. Choosing a file puts its name, without the extension, in the name box;
// OK with that name returns the file, and a name typed beside a file goes into that file's folder.
// At the device root the result sits straight under the backslash.
TEST_F(Choosers, SaveModeNaming) {
  struct Case {
    const char* name;
    const char16_t* select;  // tree item chosen first
    const char16_t* typed;   // typed name (null: keep what the tree gave)
    const char16_t* shown;   // name box after the selection
    const char16_t* result;
  };
  const Case cases[] = {
      {"abc", u"\\Chooser", u"abc", u"", u"\\Chooser\\abc.COT"},
      {"abc.cot kept", u"\\Chooser", u"abc.cot", u"", u"\\Chooser\\abc.cot"},
      {"existing file", u"\\Chooser\\old.COT", nullptr, u"old", u"\\Chooser\\old.COT"},
      {"name beside a file", u"\\Chooser\\old.COT", u"next", u"old", u"\\Chooser\\next.COT"},
      {"device root", u"\\", u"top", u"", u"\\top.COT"},
  };
  for (const Case& c : cases) {
    CSelectFileDlg dlg;
    dlg.AddFilter(u"*.COT");
    dlg.SetSaveMode(TRUE);
    dlg.SetDefaultExt(u".COT");
    CString shown, caption;
    bool nameEnabled = false;
    INT_PTR r = RunModal(dlg, [&] {
      dlg.m_tree.SelectPath(c.select);
      shown = dlg.m_strName;
      nameEnabled = dlg.m_editName.IsWindowEnabled();
      dlg.GetWindowText(caption);
      // A null typed value keeps whatever the selection put in the name box.
      if (c.typed) dlg.m_editName.SetWindowText(c.typed);
      Click(&dlg, IDOK);
    });
    EXPECT_EQ(r, IDOK) << c.name;
    EXPECT_TRUE(nameEnabled) << c.name;
    EXPECT_EQ(caption, CString(u"确定")) << c.name;
    EXPECT_EQ(shown, CString(c.shown)) << c.name;
    EXPECT_EQ(dlg.GetFilePath(), CString(c.result)) << c.name;
  }
}

// Each refused name leaves the dialog open, so the second click cancels and RunModal returns
// IDCANCEL. An empty name is refused with no message box; each of the others shows exactly one, so
// u"" expects 0 and u"..\\x" expects 1.
TEST_F(Choosers, SaveModeRefusesEmptyAndUnsafeNames) {
  for (const char16_t* typed : {u"", u"..\\x", u"a/b", u".."}) {
    CSelectFileDlg dlg;
    dlg.AddFilter(u"*.COT");
    dlg.SetSaveMode(TRUE);
    dlg.SetDefaultExt(u".COT");
    // Made inside the loop, so the count of boxes starts at zero for each name.
    platform::testing::MessageBoxRecorder boxes;
    bool stayed = false;
    INT_PTR r = RunModal(dlg, [&] {
      dlg.m_tree.SelectPath(u"\\Chooser");
      dlg.m_editName.SetWindowText(typed);
      Click(&dlg, IDOK);
      stayed = dlg.IsWindowVisible();
      Click(&dlg, IDCANCEL);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(boxes.Shown().size(), CString(typed).IsEmpty() ? 0u : 1u);
  }
}

// With two filters and the all-files option, the type combo holds one joined entry and then the
// all-files entry. No .GGF or .SGF file exists, so the filtered list shows folders only; choosing
// index 1 lists every file, and choosing index 0 again narrows the list back.
TEST_F(Choosers, TypeListAndAllFiles) {
  CSelectFileDlg dlg;
  dlg.AddFilter(u"*.GGF");
  dlg.AddFilter(u"*.SGF");
  dlg.SetAllFilesFilter(TRUE);
  std::vector<CString> types, before, after, back;
  RunModal(dlg, [&] {
    for (int i = 0; i < dlg.m_comboType.GetCount(); ++i) {
      CString s;
      dlg.m_comboType.GetLBText(i, s);
      types.push_back(s);
    }
    CDirTreeCtrl& tree = dlg.m_tree;
    tree.SelectPath(u"\\Chooser\\alpha");
    // chooser is looked up again after each ChooseCombo, so no tree item is kept across a change
    // of type.
    HTREEITEM chooser = tree.GetParentItem(tree.GetSelectedItem());
    before = Children(tree, chooser);
    ChooseCombo(&dlg, IDC_FILE_TYPE, 1);
    chooser = tree.GetParentItem(tree.GetSelectedItem());
    after = Children(tree, chooser);
    ChooseCombo(&dlg, IDC_FILE_TYPE, 0);
    chooser = tree.GetParentItem(tree.GetSelectedItem());
    back = Children(tree, chooser);
    Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(types, Names({u"Files(*.GGF;*.SGF)", u"All Files(*.*)"}));
  EXPECT_EQ(before, Names({u".cache", u"alpha", u"Zeta"}));
  EXPECT_EQ(after,
            Names({u".cache", u"alpha", u"Zeta", u"A.cot", u"abc.DIC", u"b.COT", u"c.txt", u"old.COT", u"road.xdic"}));
  EXPECT_EQ(back, before);
}

TEST_F(Choosers, FolderChooserListsFoldersOnly) {
  struct Case {
    const char16_t* select;
    const char16_t* result;
  };
  // Both cases walk to alpha first to read the lists, then select the path under test; a subfolder
  // comes back with a trailing backslash, and the root comes back as the single backslash.
  for (const Case& c : {Case{u"\\Chooser\\alpha", u"\\Chooser\\alpha\\"}, Case{u"\\", u"\\"}}) {
    CSelectFolderDlg dlg;
    std::vector<CString> inChooser, inAlpha;
    INT_PTR r = RunModal(dlg, [&] {
      CDirTreeCtrl& tree = dlg.m_tree;
      ASSERT_TRUE(tree.SelectPath(u"\\Chooser\\alpha"));
      inAlpha = Children(tree, tree.GetSelectedItem());
      inChooser = Children(tree, tree.GetParentItem(tree.GetSelectedItem()));
      tree.SelectPath(c.select);
      Click(&dlg, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(inChooser, Names({u".cache", u"alpha", u"Zeta"}));
    EXPECT_TRUE(inAlpha.empty());
    EXPECT_EQ(dlg.m_strPath, CString(c.result));
  }
}

// ShowTree with a start path roots the tree at \Chooser: the top item shows that path, paths below
// it are found, and \Other beside it is not. After the file filter is added, the folder chooser
// walks down to a file.
TEST_F(Choosers, TreeRootedBelowTheDeviceRoot) {
  fs::create_directories(DeviceRoot() / "Other");
  CSelectFolderDlg dlg;
  CString topText, walkedTo;
  bool inside = false, outside = true;
  RunModal(dlg, [&] {
    CDirTreeCtrl& tree = dlg.m_tree;
    tree.ClearFileFilters();
    tree.AddFileFilter(u"*.cot");
    ASSERT_TRUE(tree.ShowTree(u"\\Chooser", TRUE));
    topText = tree.GetItemText(tree.GetRootItem());
    inside = tree.SelectPath(u"\\Chooser\\alpha\\inner.cot");
    walkedTo = tree.GetItemPath(tree.GetSelectedItem());
    outside = tree.SelectPath(u"\\Other");
    Click(&dlg, IDCANCEL);
  });
  // Other is removed here because the fixture's TearDown only clears Chooser.
  fs::remove_all(DeviceRoot() / "Other");
  EXPECT_EQ(topText, CString(u"\\Chooser"));
  EXPECT_TRUE(inside);
  EXPECT_EQ(walkedTo, CString(u"\\Chooser\\alpha\\inner.cot"));
  EXPECT_FALSE(outside);
}

TEST_F(Choosers, Screenshots) {
  // The screen size is set before the dialogs are made, and 480x640 is put back after the loop for
  // the tests that follow.
  for (auto [w, h] : {std::pair{480, 640}, std::pair{240, 320}}) {
    UseScreen(w, h);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    CSelectFileDlg file;
    file.AddFilter(u"*.COT");
    file.SetAllFilesFilter(TRUE);
    std::string p1, p2;
    RunModal(file, [&] {
      file.m_tree.SelectPath(u"\\Chooser\\old.COT");
      p1 = SaveScreenshot(&file, "select_file_" + size);
      Click(&file, IDCANCEL);
    });
    CSelectFolderDlg folder;
    RunModal(folder, [&] {
      folder.m_tree.SelectPath(u"\\Chooser\\alpha");
      p2 = SaveScreenshot(&folder, "select_folder_" + size);
      Click(&folder, IDCANCEL);
    });
    EXPECT_TRUE(fs::exists(p1)) << p1;
    EXPECT_TRUE(fs::exists(p2)) << p2;
    std::printf("screenshot %s\nscreenshot %s\n", p1.c_str(), p2.c_str());
  }
  UseScreen(480, 640);
}

}  // namespace
