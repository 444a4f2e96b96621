// The Shapefile export's folder, as the surveyor picks it: 导出 with either
// Shapefile type opens the folder chooser on the project's data folder, the
// folder tapped in its tree and its OK take the files, ogrinfo reads back
// the stored rows; the chooser's Cancel writes nothing anywhere on the
// device, and an OK with no folder tapped writes into the project.
#include <QAbstractItemView>
#include <QApplication>
#include <map>

#include "FeatureFixture.h"
#include "common/SelectFolderDlg.h"
#include "gis/Entity_ExportDlg.h"
#include "project/Project.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;

// Every file under a folder with its size and time: what an export changes.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Files(const fs::path& root) {
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out[e.path().string()] = {e.file_size(), e.last_write_time()};
  return out;
}

// The centre of the shown tree row with that text, in the tree's viewport.
bool RowCentre(CWnd* tree, const QString& text, QWidget** viewport, QPoint* centre) {
  auto* view = qobject_cast<QAbstractItemView*>(tree->GetWidget());
  if (!view || !view->model()) return false;
  const QModelIndexList found =
      view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
  if (found.isEmpty()) return false;
  const QRect r = view->visualRect(found.front());
  if (!r.isValid()) return false;
  *viewport = view->viewport();
  *centre = r.center();
  return true;
}

class ExportFolder : public FeatureUiTest {
 protected:
  void SetUp() override {
    FeatureUiTest::SetUp();
    if (HasFatalFailure()) return;
    AddFeatures();
    OpenInFrame();
    fs::create_directories(Host("Out"));
  }
  // 导出 with the type, tapped; in the window that opens next `act` runs
  // (and must close it); the window's class name, "" when none opened.
  std::string Export(CEntity_ExportDlg& dlg, int type, const std::function<void(CSelectFolderDlg&)>& act) {
    uitest::ChooseCombo(&dlg, 1215, type);
    std::string opened;
    uitest::OnNextActive([&](CWnd* w) {
      if (w == &dlg) return false;
      auto* chooser = dynamic_cast<CSelectFolderDlg*>(w);
      opened = chooser ? "CSelectFolderDlg" : typeid(*w).name();
      if (chooser) {
        act(*chooser);
        if (chooser->IsWindowVisible()) chooser->EndDialog(IDCANCEL);
      } else if (auto* d = dynamic_cast<CDialog*>(w))
        d->EndDialog(IDCANCEL);
      return true;
    });
    uitest::Tap(dlg.GetDlgItem(IDOK)->GetWidget());
    // A chooser that never came must not act on a later window.
    uitest::OnNextActive([](CWnd*) { return true; });
    return opened;
  }
};

TEST_P(ExportFolder, ShapefilesGoToTheFolderTappedAndCancelWritesNothing) {
  CEntity_ExportDlg dlg;
  dlg.m_strDataFolder = frame_->m_Project.GetDataPath();
  std::map<int, std::string> opened;
  std::map<int, std::vector<CString>> told;
  const auto before = Files(root_.path());
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> afterCancel;
  uitest::RunModal(dlg, [&] {
    // Cancel in the chooser: nothing is written, nothing is said.
    boxes_.Clear();
    opened[-1] = Export(dlg, 3, [](CSelectFolderDlg& f) { uitest::Tap(f.GetDlgItem(IDCANCEL)->GetWidget()); });
    told[-1] = boxes_.Texts();
    afterCancel = Files(root_.path());
    // OK before any folder is tapped: the chooser opened on the project's
    // data folder, and that is where the files go.
    boxes_.Clear();
    opened[0] = Export(dlg, 3, [](CSelectFolderDlg& f) {
      EXPECT_EQ(f.m_strPath, CString(u"\\Work\\Site\\Data\\"));
      EXPECT_EQ(f.m_tree.GetItemText(f.m_tree.GetSelectedItem()), CString(u"Data"));
      uitest::Tap(f.GetDlgItem(IDOK)->GetWidget());
    });
    told[0] = boxes_.Texts();
    for (int type : {3, 4}) {
      boxes_.Clear();
      opened[type] = Export(dlg, type, [&](CSelectFolderDlg& f) {
        QWidget* viewport = nullptr;
        QPoint at;
        ASSERT_TRUE(RowCentre(f.GetDlgItem(1335), QStringLiteral("Out"), &viewport, &at)) << "no Out in the tree";
        uitest::Tap(viewport, at.x(), at.y());
        EXPECT_EQ(f.m_strPath, CString(u"\\Out\\"));
        uitest::SaveScreenshot(&f, "export_folder_226_" + Screen());
        uitest::Tap(f.GetDlgItem(IDOK)->GetWidget());
      });
      told[type] = boxes_.Texts();
      // Both types write the same names: the second into a folder of its own.
      if (type == 3) fs::rename(Host("Out"), Host("Grid")), fs::create_directories(Host("Out"));
    }
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(opened[-1], "CSelectFolderDlg");
  EXPECT_TRUE(told[-1].empty()) << told[-1].front().ToUtf8();
  EXPECT_EQ(afterCancel, before) << "the cancelled export wrote files";
  for (int type : {0, 3, 4}) {
    EXPECT_EQ(opened[type], "CSelectFolderDlg") << type;
    EXPECT_EQ(told[type], std::vector<CString>{u"输出文件完成!"}) << type;
  }
  // Nothing beside the registry file at the device root.
  for (const auto& e : fs::directory_iterator(root_.path())) EXPECT_NE(e.path().extension(), ".shp") << e.path();

  // The files: the stored rows, in grid and in geodetic coordinates.
  for (const char* type : {"电杆", "道路", "地块"})
    for (const char* folder : {"Work/Site/Data", "Grid", "Out"})
      for (const char* ext : {".shp", ".shx", ".dbf", ".prj"})
        EXPECT_TRUE(fs::exists(Host(std::string(folder) + "/" + type + ext))) << folder << "/" << type << ext;
  const std::string grid = Ogr("-al " + Quoted("Grid/电杆.shp"));
  EXPECT_TRUE(Has(grid, "Feature Count: 1")) << grid;
  EXPECT_TRUE(Has(grid, "材质 (String) = 水泥")) << grid;
  EXPECT_TRUE(Has(grid, "高度 (Real) = 12.5")) << grid;
  EXPECT_TRUE(Has(grid, "POINT Z (500002 3300001 30.5)")) << grid;
  const std::string roads = Ogr("-al " + Quoted("Grid/道路.shp"));
  EXPECT_TRUE(Has(roads, "Feature Count: 2")) << roads;
  EXPECT_TRUE(Has(roads, "LINESTRING Z (500000 3300000 5,500000 3300100 6,500100 3300100 7)")) << roads;
  const std::string geo = Ogr("-al " + Quoted("Out/电杆.shp"));
  EXPECT_TRUE(Has(geo, "材质 (String) = 水泥")) << geo;
  EXPECT_TRUE(Has(geo, "POINT Z (114.00002 30.00001")) << geo;
}

INSTANTIATE_TEST_SUITE_P(Screens, ExportFolder, ::testing::ValuesIn(kFeatureScreens));

}  // namespace
