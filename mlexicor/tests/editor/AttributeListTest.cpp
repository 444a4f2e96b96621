// The attribute list: every step rewrites the file, which xmllint and the
// independent Python reader then read back; menu items, their text import
// and cascading menus.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "AttributeDlg.h"
#include "EntityAttributeMenuDlg.h"
#include "EntityAttributeMenuItemDlg.h"
#include "EntityAttributeStepRelationshipMenuDlg.h"
#include "EntityAttributeStepRelationshipMenuIetmDlg.h"
#include "EntityAttributeTextDlg.h"
#include "EntityCopyAttributeDlg.h"
#include "MainFrame.h"
#include "platform/CodePage.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "res/LexicorResource.h"
#include "support/EditorHarness.h"

namespace fs = std::filesystem;
using platform::testing::MessageBoxRecorder;
using platform::testing::RunCommand;

namespace {

// Reads the raw bytes so a test can compare the file before and after a step; a missing file reads
// as empty.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file read back by the peers: well-formed for xmllint, and the Python
// reader's lines.
std::string ReadBack(const fs::path& file) {
  int status = -1;
  // With --noout xmllint prints nothing for a well-formed file, and both commands merge stderr, so
  // a failure's message shows beside the failed expectation.
  std::string out = RunCommand("xmllint --noout '" + file.string() + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << "xmllint: " << out;
  out = RunCommand("/usr/bin/python3 '" + (platform::testing::SourceDir() / "tools/xdic/xdic_reader.py").string() +
                       "' '" + file.string() + "' 2>&1",
                   &status);
  EXPECT_EQ(status, 0) << out;
  return out;
}

// The first feature's attribute names in the file, in order, as the Python
// reader lists them.
std::vector<std::string> NamesInFile(const fs::path& file) {
  std::vector<std::string> names;
  std::string dump = ReadBack(file);
  // The dump is cut before the second "entity " so that only the first feature's names are
  // collected; with a single feature find gives npos and the whole dump is kept.
  const size_t first = dump.find("entity ");
  dump = dump.substr(0, dump.find("entity ", first + 1));
  size_t at = 0;
  while ((at = dump.find("ATTRIBUTE_NAME=", at)) != std::string::npos) {
    // Skips the 15 characters of "ATTRIBUTE_NAME=", so the name runs from there to the next space,
    // or to the end of the dump when no space follows.
    at += 15;
    names.push_back(dump.substr(at, dump.find(' ', at) - at));
  }
  return names;
}

std::vector<std::string> NamesInModel(const CEntity& e) {
  std::vector<std::string> names;
  for (int i = 0; i < e.GetAttributeCount(); ++i) names.push_back(e.GetAttribute(i)->strName.ToUtf8());
  return names;
}

// The dictionary holds "pole", whose attributes the list edits, and "other", the source for
// copying. It is saved once so the file exists before the dialog rewrites it.
class AttributeList : public ::testing::Test {
 protected:
  void SetUp() override {
    edtest::EnsureApp();
    // Created after EnsureApp; constructing the frame points g_pMainFrame at it, and through it
    // the dialogs reach this dictionary.
    frame_ = std::make_unique<CMainFrame>();
    auto feature = std::make_shared<CEntity>();
    feature->strName = u"pole";
    Dictionary().Add(feature);
    auto other = std::make_shared<CEntity>();
    other->strName = u"other";
    Dictionary().Add(other);
    file_ = dir_ / "list.xdic";
    ASSERT_TRUE(Dictionary().Save(Path()));
  }
  CEntityDictionary& Dictionary() { return frame_->m_EntityDictionary; }
  CEntity& Feature() { return *Dictionary().GetAt(0); }
  CString Path() const { return CString::FromUtf8(file_.string()); }

  // Runs the attribute list with act inside it.
  void Run(const std::function<void(CAttributeDlg&)>& act) {
    // Index 0 is "pole"; the path is where the list saves each change.
    CAttributeDlg dlg;
    dlg.m_nEntityIndex = 0;
    dlg.m_strFilePath = Path();
    // Cancel is clicked after act, so the modal loop ends whatever act did.
    edtest::RunModal(dlg, [&] {
      act(dlg);
      edtest::Click(&dlg, IDCANCEL);
    });
  }

  // 新建属性 → 文字 with the name typed.
  static void AddText(CAttributeDlg& dlg, const CString& name) {
    // Queued before the command is sent, because the text dialog runs modally inside SendMessage
    // and the handler must already be waiting.
    edtest::OnNextDialog<CEntityAttributeTextDlg>([name](CEntityAttributeTextDlg& d) {
      edtest::Type(&d, IDC_ATTRIBUTE_NAME, name);
      edtest::Click(&d, IDOK);
    });
    dlg.SendMessage(WM_COMMAND, ID_ATTRIBUTE_TEXT, 0);
  }

  // Compares whole ordered lists, so both the names and their places in the file must match the
  // model.
  void ExpectFileMatchesModel() { EXPECT_EQ(NamesInFile(file_), NamesInModel(Feature())); }

  platform::testing::TempDir dir_;
  fs::path file_;
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace

TEST_F(AttributeList, AddEditDeleteMoveAndCopyRewriteTheFile) {
  // Gives "other" one date attribute, the only thing the copy step below can bring over.
  auto copied = CEntityAttribute::CreateByType(ATTRIBUTE_KIND_DATE);
  copied->strName = u"日期";
  Dictionary().GetAt(1)->AddAttribute(copied);
  Run([&](CAttributeDlg& dlg) {
    edtest::Screenshot(&dlg, "attribute_list");
    AddText(dlg, u"a");
    AddText(dlg, u"b");
    AddText(dlg, u"c");
    EXPECT_EQ(dlg.GetSelectedRow(), 0);  // the rows stay selected; the lowest counts
    ExpectFileMatchesModel();

    // A duplicate name is refused on adding and on editing.
    {
      MessageBoxRecorder boxes;
      // "a" already exists, so this add is refused with the first box.
      AddText(dlg, u"a");
      dlg.m_lstAttributes.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
      edtest::OnNextDialog<CEntityAttributeTextDlg>([](CEntityAttributeTextDlg& d) {
        edtest::Type(&d, IDC_ATTRIBUTE_NAME, u"c");
        edtest::Click(&d, IDOK);
      });
      // Only row 1 ("b") stays selected, and renaming it to the existing "c" is refused with the
      // second box.
      for (int i = 0; i < 3; ++i) dlg.m_lstAttributes.SetItemState(i, i == 1 ? LVIS_SELECTED : 0, LVIS_SELECTED);
      edtest::Click(&dlg, IDC_EDIT_ATTRIBUTE);
      ASSERT_EQ(boxes.Texts().size(), 2u);
      for (const CString& t : boxes.Texts()) EXPECT_EQ(t, CString(u"属性名称不能重复，请重新输入！"));
      EXPECT_EQ(Feature().GetAttributeCount(), 3);
      EXPECT_EQ(Feature().GetAttribute(1)->strName, CString(u"b"));
    }

    // Edit keeps the attribute's place and identity.
    const auto identity = Feature().GetAttribute(1);
    edtest::OnNextDialog<CEntityAttributeTextDlg>([](CEntityAttributeTextDlg& d) {
      edtest::Type(&d, IDC_ATTRIBUTE_NAME, u"b2");
      edtest::Click(&d, IDOK);
    });
    edtest::Click(&dlg, IDC_EDIT_ATTRIBUTE);
    EXPECT_EQ(Feature().GetAttribute(1), identity);
    EXPECT_EQ(dlg.m_lstAttributes.GetItemText(1, 0), CString(u"b2"));
    ExpectFileMatchesModel();

    // Several rows selected: the moves act on the lowest.
    for (int i = 0; i < 3; ++i) dlg.m_lstAttributes.SetItemState(i, i ? LVIS_SELECTED : 0, LVIS_SELECTED);
    edtest::Click(&dlg, IDC_ATTRIBUTE_UP);
    EXPECT_EQ(NamesInModel(Feature()), (std::vector<std::string>{"b2", "a", "c"}));
    ExpectFileMatchesModel();
    // Only "a" at row 1 is selected; moving it down gives b2, c, a.
    for (int i = 0; i < 3; ++i) dlg.m_lstAttributes.SetItemState(i, i == 1 ? LVIS_SELECTED : 0, LVIS_SELECTED);
    edtest::Click(&dlg, IDC_ATTRIBUTE_DOWN);
    EXPECT_EQ(NamesInModel(Feature()), (std::vector<std::string>{"b2", "c", "a"}));
    ExpectFileMatchesModel();

    // Delete asks nothing; the last row deleted selects the new last.
    for (int i = 0; i < 3; ++i) dlg.m_lstAttributes.SetItemState(i, i == 2 ? LVIS_SELECTED : 0, LVIS_SELECTED);
    edtest::Click(&dlg, IDC_DELETE_ATTRIBUTE);
    EXPECT_EQ(NamesInModel(Feature()), (std::vector<std::string>{"b2", "c"}));
    EXPECT_EQ(dlg.GetSelectedRow(), 1);
    ExpectFileMatchesModel();

    // Copy from the other feature.
    edtest::OnNextDialog<CEntityCopyAttributeDlg>([](CEntityCopyAttributeDlg& copy) {
      // Select all takes the one date attribute of "other", making three rows.
      edtest::Click(&copy, IDC_SELECT_ALL);
      edtest::Click(&copy, IDOK);
    });
    edtest::Click(&dlg, IDC_COPY_ATTRIBUTE);
    EXPECT_EQ(dlg.m_lstAttributes.GetItemCount(), 3);
    ExpectFileMatchesModel();
  });
}

TEST_F(AttributeList, CancelledKindDialogLeavesTheFileAsItWas) {
  Run([&](CAttributeDlg& dlg) {
    // One attribute is added and saved first, so the bytes compared below come from a real earlier
    // save.
    AddText(dlg, u"kept");
    const std::string before = ReadBytes(file_);
    edtest::OnNextDialog<CEntityAttributeTextDlg>([](CEntityAttributeTextDlg& d) { edtest::Click(&d, IDCANCEL); });
    // The kind dialog is cancelled when creating and, below, after typing a new name when editing;
    // neither may change a byte of the file.
    dlg.SendMessage(WM_COMMAND, ID_ATTRIBUTE_TEXT, 0);
    dlg.m_lstAttributes.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    edtest::OnNextDialog<CEntityAttributeTextDlg>([](CEntityAttributeTextDlg& d) {
      edtest::Type(&d, IDC_ATTRIBUTE_NAME, u"changed");
      edtest::Click(&d, IDCANCEL);
    });
    edtest::Click(&dlg, IDC_EDIT_ATTRIBUTE);
    EXPECT_EQ(ReadBytes(file_), before);
  });
}

TEST_F(AttributeList, FailedSaveWarnsAndKeepsTheChange) {
  // A folder in the file's place: no write can replace it, even as root.
  const fs::path blocked = dir_ / "blocked.xdic";
  fs::create_directories(blocked);
  std::ofstream(blocked / "inside") << "kept";
  CAttributeDlg dlg;
  dlg.m_nEntityIndex = 0;
  // The list saves to the blocked path, while the model it changes is the fixture's frame
  // dictionary.
  dlg.m_strFilePath = CString::FromUtf8(blocked.string());
  MessageBoxRecorder boxes;
  edtest::RunModal(dlg, [&] {
    AddText(dlg, u"unsaved");
    edtest::Click(&dlg, IDCANCEL);
  });
  // The add raises exactly one warning with the "提示" caption; the attribute stays in the model,
  // and the folder and its file are untouched.
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"数据字典文件保存失败，请检查！"));
  EXPECT_EQ(CString(boxes.Shown()[0].caption), CString(u"提示"));
  EXPECT_EQ(Feature().GetAttributeCount(), 1);
  EXPECT_TRUE(fs::is_directory(blocked));
  EXPECT_EQ(ReadBytes(blocked / "inside"), "kept");
}

TEST_F(AttributeList, UnknownKindIsListedWithoutImageDeletableAndMovable) {
  auto a = CEntityAttribute::CreateByType(ATTRIBUTE_KIND_TEXT);
  a->strName = u"first";
  Feature().AddAttribute(a);
  auto odd = CEntityAttribute::CreateByType(ATTRIBUTE_KIND_TEXT);
  odd->strName = u"odd";
  // Type 9 is a kind the list has no image for, so its row's image index must be negative.
  odd->nType = 9;
  Feature().AddAttribute(odd);
  Run([&](CAttributeDlg& dlg) {
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = 1;
    dlg.m_lstAttributes.GetItem(&item);
    EXPECT_LT(item.iImage, 0);
    dlg.m_lstAttributes.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    bool opened = false;
    // The watch outlives this test when nothing opens: once the click is
    // over it only stops itself, touching nothing of this test.
    auto watching = std::make_shared<bool>(true);
    // Reports whether any window other than the list became active during the edit click; once the
    // flag is cleared it does nothing.
    edtest::OnNextActive([&opened, &dlg, watching](CWnd* w) {
      if (!*watching) return true;
      opened = w != &dlg;
      return opened;
    });
    edtest::Click(&dlg, IDC_EDIT_ATTRIBUTE);
    *watching = false;
    EXPECT_FALSE(opened);
    // With "odd" still selected, moving it up puts it first, and deleting it then leaves one
    // attribute.
    edtest::Click(&dlg, IDC_ATTRIBUTE_UP);
    EXPECT_EQ(Feature().GetAttribute(0)->strName, CString(u"odd"));
    edtest::Click(&dlg, IDC_DELETE_ATTRIBUTE);
    EXPECT_EQ(Feature().GetAttributeCount(), 1);
  });
}

TEST(MenuItems, ImportedLinesGiveTheSameItemsWhateverTheLineEnds) {
  const std::string gbk = platform::ToMultiByte(u"电杆", CP_GBK);
  // Each case is a file's bytes and the items expected from it: every non-empty line, trimmed,
  // followed by ";".
  const struct {
    std::string bytes;
    const char16_t* items;
  } cases[] = {
      {"a\r\nb\r\n\r\nc\r\n", u"a;b;c;"},
      {"a\nb\n\nc\n", u"a;b;c;"},
      {"a\rb\r\rc\r", u"a;b;c;"},
      {"a\nb\nc", u"a;b;c;"},
      {"", u""},
      {"  " + gbk + "  \r\n", u"电杆;"},
  };
  // CR LF, LF, CR alone, a missing final line end and an empty file are all covered, so the split
  // cannot depend on one line-end style.
  for (const auto& c : cases) EXPECT_EQ(ItemsFromTextFile(c.bytes), CString(c.items)) << c.bytes;
  // The GBK bytes as iconv reads them.
  int status = -1;
  // The in-program GBK conversion is checked against iconv's reading of the bytes given to printf.
  const std::string viaIconv = RunCommand("printf '\\265\\347\\270\\313' | iconv -f GBK -t UTF-8", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ItemsFromTextFile(gbk).ToUtf8(), viaIconv + ";");
}

TEST(MenuItems, AddSplitsEditKeepsAndSeparatorsAreRefused) {
  edtest::EnsureApp();
  CEntityAttributeMenuDlg dlg;
  MessageBoxRecorder boxes;
  const INT_PTR result = edtest::RunModal(dlg, [&] {
    edtest::Type(&dlg, IDC_ATTRIBUTE_NAME, u"材质");
    // With no rows, OK is refused with the first box and the dialog stays open.
    edtest::Click(&dlg, IDOK);  // no rows yet
    CString many;
    // Builds 1005 segments with segment 1 a single space: only segments 0 to 1000 are read and the
    // blank one is dropped, giving 1000 rows that end in "1000".
    for (int i = 0; i < 1005; ++i) many += (i == 1 ? CString(u" ") : CString::FromUtf8(std::to_string(i))) + u";";
    edtest::OnNextDialog<CEntityAttributeMenuItemDlg>([many](CEntityAttributeMenuItemDlg& item) {
      edtest::Type(&item, IDC_ITEM_TEXT, many);
      edtest::Click(&item, IDOK);
    });
    edtest::Click(&dlg, IDC_ITEM_NEW);
    // Segments 0 to 1000, the blank one dropped.
    EXPECT_EQ(dlg.m_lstItems.GetItemCount(), 1000);
    EXPECT_EQ(dlg.m_lstItems.GetItemText(999, 1), CString(u"1000"));
    EXPECT_EQ(dlg.m_Rows.Selected(), 999);
    // An edit holding ";" is refused; one without is kept as typed.
    edtest::OnNextDialog<CEntityAttributeMenuItemDlg>([](CEntityAttributeMenuItemDlg& item) {
      edtest::Screenshot(&item, "menu_item_dialog");
      // "x;y" is refused with the second box, and the dialog stays open for the next text.
      edtest::Type(&item, IDC_ITEM_TEXT, u"x;y");
      edtest::Click(&item, IDOK);
      edtest::Type(&item, IDC_ITEM_TEXT, u" x ");
      edtest::Click(&item, IDOK);
    });
    edtest::Click(&dlg, IDC_ITEM_EDIT);
    EXPECT_EQ(dlg.m_lstItems.GetItemText(999, 1), CString(u" x "));
    edtest::Screenshot(&dlg, "menu_dialog");
    edtest::Click(&dlg, IDOK);
  });
  ASSERT_EQ(result, IDOK);
  ASSERT_EQ(boxes.Texts().size(), 2u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"菜单项不能为空，请重新输入！"));
  EXPECT_EQ(boxes.Texts()[1], CString(u"菜单项不能含有分号(;)，请重新输入！"));
  // The list kept " x " as typed, but the stored item comes out trimmed to "x".
  const auto& menu = static_cast<CEntityAttribute_Menu&>(dlg.WorkingCopy());
  EXPECT_EQ(menu.arrItems.GetSize(), 1000);
  EXPECT_EQ(menu.arrItems[999], CString(u"x"));
}

namespace {

CString BoxText(CComboBox& box, int i) {
  CString s;
  box.GetLBText(i, s);
  return s;
}

}  // namespace

TEST(Cascades, SharedChildrenOrphansKeptAndLevelsAboveTheCountStored) {
  edtest::EnsureApp();
  CEntityAttributeStepRelationshipMenuDlg dlg;
  auto& a = static_cast<CEntityAttribute_StepRelationShipMenu&>(dlg.WorkingCopy());
  // The two identical level-1 entries are both "杆", and the level-2 entry "水泥" has "杆" as its
  // first field.
  a.arrItems.Add({u"", u"杆", 1});
  a.arrItems.Add({u"", u"杆", 1});
  a.arrItems.Add({u"杆", u"水泥", 2});
  a.arrItems.Add({u"水泥", u"圆", 3});
  a.nTotalStep = 5;
  MessageBoxRecorder boxes;
  const INT_PTR result = edtest::RunModal(dlg, [&] {
    edtest::Screenshot(&dlg, "step_menu_dialog");
    // Both level-1 entries offer the same level-2 entries.
    for (int first : {0, 1}) {
      // Choosing either level-1 entry must offer exactly one level-2 entry, "水泥", and one level-3
      // entry.
      edtest::ChooseCombo(&dlg, 1002, first);
      ASSERT_EQ(dlg.m_cmbLevel[1].GetCount(), 1);
      EXPECT_EQ(BoxText(dlg.m_cmbLevel[1], 0), CString(u"水泥"));
      EXPECT_EQ(dlg.m_cmbLevel[2].GetCount(), 1);
    }
    // A "," in a cascade entry is refused by the item dialog.
    edtest::OnNextDialog<CEntityAttributeStepRelationshipMenuIetmDlg>(
        [](CEntityAttributeStepRelationshipMenuIetmDlg& list) {
          edtest::Screenshot(&list, "step_menu_entries");
          EXPECT_EQ(list.m_lstItems.GetItemCount(), 2);
          edtest::OnNextDialog<CEntityAttributeMenuItemDlg>([](CEntityAttributeMenuItemDlg& item) {
            // "a,b" is refused with the box, then the item dialog is cancelled, so no entry is
            // added.
            edtest::Type(&item, IDC_ITEM_TEXT, u"a,b");
            edtest::Click(&item, IDOK);
            edtest::Click(&item, IDCANCEL);
          });
          edtest::Click(&list, IDC_ITEM_NEW);
          // Remove the selected level-1 entry (the second "杆").
          for (int i = 0; i < 2; ++i) list.m_lstItems.SetItemState(i, i == 1 ? LVIS_SELECTED : 0, LVIS_SELECTED);
          edtest::Click(&list, IDC_ITEM_DELETE);
          edtest::Click(&list, IDOK);
        });
    // The click runs the entries dialog queued above; afterwards level 0 holds the remaining
    // entry, unselected, and the other levels are empty.
    edtest::Click(&dlg, 1003);
    EXPECT_EQ(dlg.m_cmbLevel[0].GetCount(), 1);
    EXPECT_EQ(dlg.m_cmbLevel[0].GetCurSel(), -1);
    for (int k = 1; k < 5; ++k) EXPECT_EQ(dlg.m_cmbLevel[k].GetCount(), 0) << k;
    // 二级: levels 3 to 5 disabled, not emptied.
    edtest::ChooseCombo(&dlg, IDC_TOTAL_STEPS, 1);
    EXPECT_TRUE(dlg.GetDlgItem(1006)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(1008)->IsWindowEnabled());
    // The name is typed with spaces around it and is expected stored trimmed.
    edtest::Type(&dlg, IDC_ATTRIBUTE_NAME, u" 杆型 ");
    edtest::Click(&dlg, IDOK);
  });
  ASSERT_EQ(result, IDOK);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"级联菜单项不能含有逗号(,)，请重新输入！"));
  EXPECT_EQ(a.strName, CString(u"杆型"));
  EXPECT_EQ(a.nTotalStep, 2);
  EXPECT_EQ(a.nType, ATTRIBUTE_KIND_STEPMENU);
  // The orphaned level-2 and level-3 entries stay stored.
  ASSERT_EQ(a.arrItems.GetSize(), 3);
  EXPECT_EQ(a.arrItems[0].strValue, CString(u"水泥"));
  EXPECT_EQ(a.arrItems[1].nStep, 3);
  EXPECT_EQ(a.arrItems[2].strValue, CString(u"杆"));
}

TEST(HandOff, QuillonReadsTheFileAndTypesTheFeatureTableByKind) {
  // The converter is looked for in ../bin from the working directory, so the test depends on where
  // it is run from.
  const fs::path tool = fs::current_path() / ".." / "bin" / "xdic_survey_db_quillon";
  ASSERT_TRUE(fs::exists(tool)) << tool << " is missing: build the tools";
  ASSERT_TRUE(platform::testing::HaveProgram("sqlite3")) << "the sqlite3 shell is needed";
  edtest::EnsureApp();
  platform::testing::TempDir dir;
  CEntityDictionary dictionary;
  auto feature = std::make_shared<CEntity>();
  feature->strName = u"pole";
  const char16_t* names[] = {u"m", u"n", u"t", u"d", u"h", u"f", u"s", u"c"};
  // Adds one attribute for each kind from 0 to ATTRIBUTE_KIND_STEPMENU, named from names by kind.
  for (int kind = 0; kind <= ATTRIBUTE_KIND_STEPMENU; ++kind) {
    auto a = CEntityAttribute::CreateByType(kind);
    a->strName = names[kind];
    feature->AddAttribute(a);
  }
  dictionary.Add(feature);
  const fs::path file = dir / "handoff.xdic";
  ASSERT_TRUE(dictionary.Save(CString::FromUtf8(file.string())));
  int status = -1;
  // The converter reads the saved dictionary and writes the database whose Entity_pole table is
  // checked below.
  RunCommand("'" + tool.string() + "' '" + file.string() + "' '" + (dir / "survey.db").string() + "'", &status);
  ASSERT_EQ(status, 0);
  const std::string columns = RunCommand("sqlite3 '" + (dir / "survey.db").string() +
                                             "' \"SELECT name || ' ' || type FROM pragma_table_info('Entity_pole');\"",
                                         &status);
  EXPECT_EQ(status, 0);
  // Index and EntityID come first, then one column per attribute in order with its type; no column
  // named "s" is expected.
  EXPECT_EQ(columns,
            "Index INTEGER\nEntityID INT64\nm CHAR\nn DOUBLE\nt CHAR\nd DATETIME\nh DATETIME\nf CHAR\nc CHAR\n");
}
