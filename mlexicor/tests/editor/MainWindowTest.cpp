// The editor's main window as a user drives it: the menu's new and open,
// the feature buttons, the note, and the file written after every change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "EntityDlg.h"
#include "LexicorApp.h"
#include "LexicorView.h"
#include "MainFrame.h"
#include "common/SelectFileDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "res/ChooserDialogs.h"
#include "res/LexicorResource.h"
#include "support/EditorHarness.h"

namespace fs = std::filesystem;
using platform::testing::MessageBoxRecorder;

namespace {

std::string MainWindowReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The program as its application starts it: template, frame, view.
class Editor {
 public:
  explicit Editor(int width = 480, int height = 640) {
    edtest::EnsureApp(width, height);
    tmpl_ = std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, RUNTIME_CLASS(CLexicorDoc), RUNTIME_CLASS(CMainFrame),
                                                 RUNTIME_CLASS(CLexicorView));
    tmpl_->OpenDocumentFile(nullptr);
    frame = g_pMainFrame;
    view = frame ? dynamic_cast<CLexicorView*>(frame->GetActiveView()) : nullptr;
  }
  ~Editor() {
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
  }

  void Command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }

  // 文件 → 新建, the name typed into the chooser.
  void NewFile(const CString& name) {
    edtest::OnNextDialog<CSelectFileDlg>([name](CSelectFileDlg& d) {
      edtest::Type(&d, IDC_FILE_NAME, name);
      edtest::Click(&d, IDOK);
    });
    Command(ID_NEW_DICTIONARY);
  }

  // 文件 → 打开, the file (a device path) chosen in the chooser's tree.
  void OpenFile(const CString& file) {
    edtest::OnNextDialog<CSelectFileDlg>([file](CSelectFileDlg& d) {
      EXPECT_TRUE(d.m_tree.SelectPath(file));
      edtest::Click(&d, IDOK);
    });
    Command(ID_OPEN_DICTIONARY);
  }

  // 新建要素 with the name typed and the rest as the dialog opens.
  void NewEntity(const CString& name) {
    edtest::OnNextDialog<CEntityDlg>([name](CEntityDlg& d) {
      edtest::Type(&d, IDC_ENTITY_NAME, name);
      edtest::Click(&d, IDOK);
    });
    edtest::Click(view, IDC_NEW_ENTITY);
  }

  BOOL Enabled(int id) const { return view->GetDlgItem(id)->IsWindowEnabled(); }
  int Rows() const { return view->m_EntityList.GetItemCount(); }
  CEntityDictionary& Dictionary() const { return frame->m_EntityDictionary; }

  CMainFrame* frame = nullptr;
  CLexicorView* view = nullptr;

 private:
  std::unique_ptr<CSingleDocTemplate> tmpl_;
};

}  // namespace

TEST(MainWindow, OpensWithMenuIconsAndDisabledButtons) {
  for (auto [w, h, icon] : {std::tuple{480, 640, 64}, std::tuple{240, 320, 32}}) {
    Editor e(w, h);
    ASSERT_NE(e.view, nullptr);
    EXPECT_EQ(g_nIconWidth, icon);
    CMenu* menu = e.frame->m_wndCommandBar.GetMenu();
    ASSERT_NE(menu, nullptr);
    CMenu* file = menu->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetMenuItemID(0), static_cast<UINT>(ID_NEW_DICTIONARY));
    EXPECT_EQ(file->GetMenuItemID(1), static_cast<UINT>(ID_OPEN_DICTIONARY));
    EXPECT_EQ(file->GetMenuItemID(3), static_cast<UINT>(ID_APP_ABOUT_LEXICOR));
    for (int id : {IDC_NEW_ENTITY, IDC_EDIT_ENTITY, IDC_DELETE_ENTITY, IDC_MANAGE_ATTRIBUTES, IDC_NOTE})
      EXPECT_FALSE(e.Enabled(id)) << id;
    CRect client;
    e.view->m_EntityList.GetClientRect(&client);
    EXPECT_EQ(e.view->m_EntityList.GetColumnWidth(0), client.Width() - 5);
    ASSERT_NE(e.view->m_btnNewEntity.buttonIcon, nullptr);
    EXPECT_EQ(GetIconSize(e.view->m_btnNewEntity.buttonIcon).cx, icon);
    edtest::Screenshot(e.frame, "main_" + std::to_string(w) + "x" + std::to_string(h));
  }
}

TEST(MainWindow, NewFileIsWrittenAndEnablesTheFeatureButtons) {
  Editor e;
  e.NewFile(_T("roads"));
  const fs::path file = edtest::DeviceRoot() / "roads.xdic";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(MainWindowReadBytes(file).find("ENTITY"), std::string::npos);
  for (int id : {IDC_NEW_ENTITY, IDC_EDIT_ENTITY, IDC_DELETE_ENTITY, IDC_NOTE}) EXPECT_TRUE(e.Enabled(id)) << id;
  EXPECT_FALSE(e.Enabled(IDC_MANAGE_ATTRIBUTES));

  // The same name again: No opens the chooser anew, whose Cancel ends it.
  MessageBoxRecorder boxes;
  boxes.Answer(IDNO);
  e.Dictionary().strTip = _T("kept");
  edtest::OnNextDialog<CSelectFileDlg>([](CSelectFileDlg& d) {
    edtest::Type(&d, IDC_FILE_NAME, _T("roads"));
    edtest::OnNextDialog<CSelectFileDlg>([](CSelectFileDlg& again) { edtest::Click(&again, IDCANCEL); });
    edtest::Click(&d, IDOK);
  });
  e.Command(ID_NEW_DICTIONARY);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(_T("该文件已经存在，是否覆盖？")));
  EXPECT_EQ(e.Dictionary().strTip, CString(_T("kept")));
}

TEST(MainWindow, EdgeCasesOfTheFeatureCommands) {
  Editor e;
  e.NewFile(_T("edges"));
  const fs::path file = edtest::DeviceRoot() / "edges.xdic";

  // Names differing only in case are both accepted.
  e.NewEntity(_T("Road"));
  e.NewEntity(_T("road"));
  ASSERT_EQ(e.Rows(), 2);
  EXPECT_EQ(e.Dictionary().GetCount(), 2);
  EXPECT_NE(MainWindowReadBytes(file).find("road"), std::string::npos);
  EXPECT_TRUE(e.Enabled(IDC_MANAGE_ATTRIBUTES));

  // The same name exactly is refused, and nothing is added.
  {
    MessageBoxRecorder boxes;
    e.NewEntity(_T("road"));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], CString(_T("要素名称不能重复，请重新输入！")));
    EXPECT_EQ(e.Rows(), 2);
  }

  // A cancelled edit still hands the edited feature's values to the next new
  // feature.
  e.Dictionary().GetAt(0)->strNote = _T("from Road");
  e.view->m_EntityList.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  edtest::OnNextDialog<CEntityDlg>([](CEntityDlg& d) { edtest::Click(&d, IDCANCEL); });
  edtest::Click(e.view, IDC_EDIT_ENTITY);
  EXPECT_EQ(e.view->m_EntityDefaults.strNote, CString(_T("from Road")));

  // Renaming to another feature's name is refused with its own text.
  {
    MessageBoxRecorder boxes;
    e.view->m_EntityList.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    edtest::OnNextDialog<CEntityDlg>([](CEntityDlg& d) {
      edtest::Type(&d, IDC_ENTITY_NAME, _T("road"));
      edtest::Click(&d, IDOK);
    });
    edtest::Click(e.view, IDC_EDIT_ENTITY);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], CString(_T("要素名称不能重复，请重新修改 ！")));
    EXPECT_EQ(e.Dictionary().GetAt(0)->strName, CString(_T("Road")));
  }

  // The note is written whenever its box loses the focus, changed or not.
  fs::remove(file);
  e.view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_NOTE, EN_KILLFOCUS),
                      reinterpret_cast<LPARAM>(e.view->GetDlgItem(IDC_NOTE)->GetSafeHwnd()));
  EXPECT_TRUE(fs::exists(file));

  // Deleting the last row selects the new last row.
  {
    MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    e.view->m_EntityList.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    edtest::Click(e.view, IDC_DELETE_ENTITY);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], CString(_T("确定删除要素road?")));
    EXPECT_EQ(e.Rows(), 1);
    EXPECT_EQ(e.view->GetSelectedRow(), 0);
    EXPECT_EQ(MainWindowReadBytes(file).find("\"road\""), std::string::npos);
  }
}

TEST(MainWindow, OpenFailureKeepsTheOpenDictionary) {
  Editor e;
  e.NewFile(_T("kept"));
  e.NewEntity(_T("well"));
  const fs::path broken = edtest::DeviceRoot() / "broken.xdic";
  std::ofstream(broken) << "<not xml";
  MessageBoxRecorder boxes;
  e.OpenFile(u"\\broken.xdic");
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(_T("打开数据字典文件失败，请检查！")));
  EXPECT_EQ(CString(boxes.Shown()[0].caption), CString(_T("Lexicor")));
  EXPECT_EQ(e.Rows(), 1);

  // A good file replaces the dictionary and lists its features.
  e.OpenFile(u"\\kept.xdic");
  EXPECT_EQ(e.Rows(), 1);
  EXPECT_EQ(e.view->m_EntityList.GetItemText(0, 0), CString(_T("well")));
  EXPECT_EQ(e.view->GetSelectedRow(), -1);
}

TEST(MainWindow, FailedSaveWarnsAndKeepsTheChangeInMemory) {
  Editor e;
  const fs::path folder = edtest::DeviceRoot() / "gone";
  fs::create_directories(folder);
  e.NewFile(_T("lost"));
  // The file's folder disappears: no write can succeed, even as root.
  e.view->m_strFilePath = CString::FromUtf8((folder / "lost.xdic").string());
  fs::remove_all(folder);
  MessageBoxRecorder boxes;
  e.NewEntity(_T("unsaved"));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(_T("数据字典文件保存失败，请检查！")));
  EXPECT_EQ(CString(boxes.Shown()[0].caption), CString(_T("提示")));
  EXPECT_EQ(e.Dictionary().GetCount(), 1);
  EXPECT_EQ(e.Rows(), 1);
}
