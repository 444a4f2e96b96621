// The Shapefile export on a real X server (Xvfb) with real clicks (xdotool):
// the type picked from the drop-down, 导出, the folder chooser on the
// project's data folder; its Cancel writes nothing anywhere, its OK with no
// folder tapped writes into the project (never beside the device's own files
// at its root), and a folder tapped in its tree and OK take the files, which
// ogrinfo reads back.
//
// The test program starts itself again as the child "export_on_x": it opens
// the project and data file the test made, runs the export dialog and every
// 100 ms writes where the windows, controls and list rows are, the chooser's
// path and the message boxes shown (answered with their default button).
#include <QAbstractItemView>
#include <QApplication>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "FeatureFixture.h"
#include "common/SelectFolderDlg.h"
#include "gis/Entity_ExportDlg.h"
#include "platform/DevicePath.h"
#include "platform/XSession.h"
#include "platform/testing/Child.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/Project.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;

// ---------------------------------------------------------------- the shown dialog

std::string OneLine(const QString& s) {
  std::string t = s.toStdString();
  for (char& c : t)
    if (c == '\n' || c == '\r') c = ' ';
  return t;
}

QPoint Centre(QWidget* w, const QRect& r) { return w->mapToGlobal(r.center()); }

// The shown rows of a list or tree (open folders' rows included).
void Rows(std::ostream& out, QAbstractItemView* view, const QModelIndex& parent) {
  QAbstractItemModel* model = view->model();
  if (!model) return;
  const QRect visible = view->viewport()->rect();
  for (int r = 0; r < model->rowCount(parent); ++r) {
    const QModelIndex index = model->index(r, 0, parent);
    const QRect rect = view->visualRect(index);
    if (rect.isValid() && visible.contains(rect.center())) {
      const QPoint c = Centre(view->viewport(), rect);
      out << "I " << c.x() << ' ' << c.y() << ' ' << OneLine(index.data().toString()) << '\n';
    }
    if (auto* tree = qobject_cast<QTreeView*>(view); tree && tree->isExpanded(index)) Rows(out, view, index);
  }
}

//   W kind active               a shown window: export, chooser or other
//   C kind id x y enabled       a control of the export dialog or the chooser
//   I x y text                  a shown row of any list, tree or drop-down
//   T type                      the export dialog's selected output type
//   S path                      the chooser's path
//   X text                      a message box shown so far
void Report(std::ostream& out, CEntity_ExportDlg& dlg, const pt::MessageBoxRecorder& boxes) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    CWnd* wnd = CWnd::FromWidget(top);
    auto* chooser = dynamic_cast<CSelectFolderDlg*>(wnd);
    const char* kind = wnd == &dlg ? "export" : chooser ? "chooser" : "other";
    out << "W " << kind << ' ' << (top == QApplication::activeWindow()) << '\n';
    if (chooser) out << "S " << chooser->m_strPath.ToUtf8() << '\n';
    for (QWidget* w : top->findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      if (auto* view = qobject_cast<QAbstractItemView*>(w)) Rows(out, view, QModelIndex());
      CWnd* c = CWnd::FromWidget(w);
      if (std::string(kind) != "other" && c && c->GetWidget() == w && c->GetParent() == wnd) {
        const QPoint p = Centre(w, w->rect());
        out << "C " << kind << ' ' << c->GetDlgCtrlID() << ' ' << p.x() << ' ' << p.y() << ' ' << w->isEnabled()
            << '\n';
      }
    }
  }
  if (dlg.GetSafeHwnd()) out << "T " << dlg.m_comboType.GetCurSel() << '\n';
  for (const CString& text : boxes.Texts()) out << "X " << OneLine(QString::fromStdString(text.ToUtf8())) << '\n';
}

// "export_on_x <device root> <project file> <report file>"
TEST_CHILD(export_on_x) {
  if (argc != 4) return 2;
  static int qtArgc = 1;
  QApplication app(qtArgc, argv);
  uitest::EnsureApp(480, 640);
  setenv("SUITE_DEVICE_ROOT", argv[1], 1);
  const std::string report = argv[3];
  pt::MessageBoxRecorder boxes;
  CMainFrame frame;
  if (!frame.m_Project.Open(CString::FromUtf8(argv[2]))) return 3;
  CString data = frame.m_Project.GetDataPath();
  data.TrimRight(u"\\");
  if (!frame.m_PointManage.Open(data + u"\\F.GD")) {
    std::fprintf(stderr, "cannot open %s\n", (data + u"\\F.GD").ToUtf8().c_str());
    return 4;
  }
  CEntity_ExportDlg dlg;
  dlg.m_strDataFolder = frame.m_Project.GetDataPath();
  boxes.Clear();  // the frame's own start-up messages
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    std::ostringstream out;
    Report(out, dlg, boxes);
    {
      std::ofstream f(report + ".tmp", std::ios::binary);
      f << out.str() << "END\n";
    }
    std::rename((report + ".tmp").c_str(), report.c_str());
  });
  tick.start(100);
  const INT_PTR result = dlg.DoModal();
  std::printf("RESULT %d\n", static_cast<int>(result));
  return 0;
}

// ---------------------------------------------------------------- the test

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Shown {
  std::vector<std::string> lines;
  std::string raw;
  // The words after the line's start, of the first line that starts so.
  std::optional<std::vector<std::string>> Line(const std::string& start) const {
    for (const std::string& l : lines) {
      if (l.rfind(start, 0) != 0) continue;
      std::vector<std::string> words;
      std::istringstream in(l.substr(start.size()));
      for (std::string w; in >> w;) words.push_back(w);
      return words;
    }
    return std::nullopt;
  }
  bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.rfind("X ", 0) == 0) out.push_back(l.substr(2));
    return out;
  }
};

class ExportOnX : public FeatureUiTest {
 protected:
  void SetUp() override {
    FeatureUiTest::SetUp();
    if (HasFatalFailure()) return;
    AddFeatures();
    OpenInFrame();
    fs::create_directories(Host("Out"));
    frame_->m_PointManage.Close();
  }
  Shown Now() const {
    Shown s;
    s.raw = ReadText(report_);
    std::istringstream in(s.raw);
    for (std::string l; std::getline(in, l);) s.lines.push_back(l);
    return s;
  }
  // Waits for a report that satisfies the condition.
  bool WaitFor(const std::function<bool(const Shown&)>& cond, int timeoutMs = 20000) const {
    return pt::PollUntil([&] { return cond(Now()); }, timeoutMs);
  }
  // Clicks a control of the window of that kind once it is reported enabled.
  bool ClickControl(const std::string& kind, int id) {
    std::optional<std::vector<std::string>> c;
    if (!WaitFor([&](const Shown& s) {
          c = s.Line("C " + kind + " " + std::to_string(id) + " ");
          return c && c->size() == 3 && (*c)[2] == "1";
        }))
      return false;
    x_->Click(std::stol((*c)[0]), std::stol((*c)[1]));
    return true;
  }
  // Clicks the shown row with that text.
  bool ClickRow(const std::string& text) {
    std::optional<std::vector<std::string>> at;
    if (!WaitFor([&](const Shown& s) {
          for (const std::string& l : s.lines) {
            const size_t end = l.rfind(' ' + text);
            if (l.rfind("I ", 0) == 0 && end != std::string::npos && end + 1 + text.size() == l.size()) {
              at = Shown{{l}, l}.Line("I ");
              return true;
            }
          }
          return false;
        }))
      return false;
    x_->Click(std::stol((*at)[0]), std::stol((*at)[1]));
    return true;
  }
  // The output type picked from the drop-down with two clicks.
  bool PickType(int index, const std::string& text) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!ClickControl("export", 1215) || !ClickRow(text)) return false;
      if (WaitFor([&](const Shown& s) { return s.Has("T " + std::to_string(index)) && !s.Has("W other 1"); }, 5000))
        return true;
    }
    return false;
  }
  // The chooser, or a box in its place; a box shown by an earlier export is
  // no answer to this one.
  bool ChooserActive() const {
    const size_t before = Now().Boxes().size();
    return WaitFor([&](const Shown& s) { return s.Has("W chooser 1") || s.Boxes().size() > before; }) &&
           Now().Has("W chooser 1");
  }
  // Every file under the device root with its size and time.
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Files() const {
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> out;
    for (const auto& e : fs::recursive_directory_iterator(root_.path()))
      if (e.is_regular_file()) out[e.path().string()] = {e.file_size(), e.last_write_time()};
    return out;
  }

  pt::TempDir dir_;
  fs::path report_ = dir_ / "screen.txt";
  std::unique_ptr<pt::XSession> x_;
};

TEST_P(ExportOnX, TheShapefileExportAsksForItsFolderAndCancelWritesNothing) {
  x_ = std::make_unique<pt::XSession>(GetParam().first, GetParam().second);
  ASSERT_TRUE(x_->ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
  const fs::path log = dir_ / "child.out";
  x_->StartCommand(pt::ChildCommand("export_on_x") + " " + Quote(root_.path().string()) + " " +
                       Quote(frame_->m_Project.GetFilePath().ToUtf8()) + " " + Quote(report_.string()),
                   {"QT_QPA_PLATFORM=xcb"}, log.string());
  ASSERT_TRUE(WaitFor([](const Shown& s) { return s.Has("W export 1"); }, 30000))
      << ReadText(log) << Now().raw << "\nexit " << x_->WaitProgram(0);
  const auto before = Files();

  // 地方坐标, 导出: the folder chooser on the project's data folder; its
  // Cancel writes nothing.
  ASSERT_TRUE(PickType(3, "shp文件(地方坐标)")) << Now().raw;
  ASSERT_TRUE(ClickControl("export", IDOK)) << Now().raw;
  ASSERT_TRUE(ChooserActive()) << "no folder chooser: " << Now().raw;
  EXPECT_TRUE(WaitFor([](const Shown& s) { return s.Has("S \\Work\\Site\\Data\\"); })) << Now().raw;
  x_->Screenshot("export_on_x_chooser");
  ASSERT_TRUE(ClickControl("chooser", IDCANCEL)) << Now().raw;
  ASSERT_TRUE(WaitFor([](const Shown& s) { return s.Has("W export 1") && !s.Has("W chooser 1"); })) << Now().raw;
  EXPECT_TRUE(Now().Boxes().empty()) << Now().raw;
  EXPECT_EQ(Files(), before) << "the cancelled export wrote files";

  // OK with no folder tapped (what the second tap of a double tap on 导出
  // does, the chooser's OK lying where 导出 was): into the project.
  ASSERT_TRUE(ClickControl("export", IDOK)) << Now().raw;
  ASSERT_TRUE(ChooserActive()) << "no folder chooser: " << Now().raw;
  ASSERT_TRUE(WaitFor([](const Shown& s) { return s.Has("S \\Work\\Site\\Data\\"); })) << Now().raw;
  ASSERT_TRUE(ClickControl("chooser", IDOK)) << Now().raw;
  ASSERT_TRUE(WaitFor([](const Shown& s) { return !s.Boxes().empty(); })) << Now().raw;
  EXPECT_EQ(Now().Boxes(), std::vector<std::string>{"输出文件完成!"});

  // A folder tapped in the tree and OK.
  ASSERT_TRUE(ClickControl("export", IDOK)) << Now().raw;
  ASSERT_TRUE(ChooserActive()) << "no folder chooser: " << Now().raw;
  ASSERT_TRUE(ClickRow("Out")) << Now().raw;
  ASSERT_TRUE(WaitFor([](const Shown& s) { return s.Has("S \\Out\\"); })) << Now().raw;
  ASSERT_TRUE(ClickControl("chooser", IDOK)) << Now().raw;
  ASSERT_TRUE(WaitFor([](const Shown& s) { return s.Boxes().size() == 2; })) << Now().raw;
  EXPECT_EQ(Now().Boxes(), std::vector<std::string>(2, "输出文件完成!"));

  ASSERT_TRUE(ClickControl("export", IDCANCEL)) << Now().raw;
  EXPECT_EQ(x_->WaitProgram(20000), 0) << ReadText(log);
  EXPECT_NE(ReadText(log).find("RESULT 2"), std::string::npos) << ReadText(log);

  // Nothing at the device root; each folder has the three types' files.
  for (const auto& e : fs::directory_iterator(root_.path())) EXPECT_NE(e.path().extension(), ".shp") << e.path();
  for (const char* folder : {"Work/Site/Data", "Out"})
    for (const char* type : {"电杆", "道路", "地块"})
      for (const char* ext : {".shp", ".shx", ".dbf", ".prj"})
        EXPECT_TRUE(fs::exists(Host(std::string(folder) + "/" + type + ext))) << folder << "/" << type << ext;
  const std::string grid = Ogr("-al " + Quoted("Out/电杆.shp"));
  EXPECT_TRUE(Has(grid, "材质 (String) = 水泥")) << grid;
  EXPECT_TRUE(Has(grid, "POINT Z (500002 3300001 30.5)")) << grid;
  const std::string roads = Ogr("-al " + Quoted("Out/道路.shp"));
  EXPECT_TRUE(Has(roads, "Feature Count: 2")) << roads;
  EXPECT_TRUE(Has(roads, "LINESTRING Z (500000 3300000 5,500000 3300100 6,500100 3300100 7)")) << roads;
}

INSTANTIATE_TEST_SUITE_P(Screens, ExportOnX, ::testing::Values(std::make_pair(480, 640)), [](const auto& info) {
  return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
});

}  // namespace
