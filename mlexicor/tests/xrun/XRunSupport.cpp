/*
 * Carries out the shared steps of the Xvfb runs, in two halves that must agree. The first half
 * measures control places in this process, through a real document template at the run's screen
 * size. The second half drives the separately started editor through XSession and clicks at those
 * measured places. The opening helpers each wait for a window that is new against the ones already
 * known, so they work only in the flow's order: chooser, save, feature, then attribute. Read-backs
 * go through the external reader with polling, because the file is written a moment after a dialog
 * closes.
 */
#include "XRunSupport.h"

#include <QWidget>
#include <fstream>
#include <iterator>
#include <utility>

#include "AttributeDlg.h"
#include "EntityAttributeMenuDlg.h"
#include "EntityAttributeMenuItemDlg.h"
#include "EntityDlg.h"
#include "LexicorApp.h"
#include "LexicorView.h"
#include "MainFrame.h"
#include "common/SelectFileDlg.h"
#include "platform/testing/Paths.h"
#include "res/ChooserDialogs.h"
#include "res/LexicorResource.h"
#include "support/EditorHarness.h"

namespace fs = std::filesystem;
namespace pt = platform::testing;

namespace xrun {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  // The stream is never checked: a file that did not open yields an end iterator at once, and so
  // an empty string. The extra parentheses keep this a value, not a function declaration.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool ShowsOnly(pt::XSession& x, std::vector<std::string> windows) {
  // Each call waits up to 10 seconds before giving up.
  return x.WaitOnlyWindows(std::move(windows), 10000);
}

std::string ReaderLines(const fs::path& file, int* status) {
  const std::string reader = (pt::SourceDir() / "tools/xdic/xdic_reader.py").string();
  // Both paths are put in single quotes for the shell, and stderr is joined to stdout so the
  // reader's complaint comes back as the text.
  return pt::RunCommand("/usr/bin/python3 '" + reader + "' '" + file.string() + "' 2>&1", status);
}

bool ReaderFinds(const fs::path& file, const std::string& what, std::string* read) {
  return pt::PollUntil(
      [&] {
        // Each poll takes a fresh reading; *read keeps the last one, failed or not, so the caller
        // can print it.
        int status = -1;
        *read = ReaderLines(file, &status);
        return status == 0 && read->find(what) != std::string::npos;
      },
      10000);
}

MeasuredMain::MeasuredMain()
    : tmpl_(std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, RUNTIME_CLASS(CLexicorDoc), RUNTIME_CLASS(CMainFrame),
                                                 RUNTIME_CLASS(CLexicorView))) {
  // Opening with no file makes a new document with its frame and view; the frame is then taken
  // from the global main frame, not from this call.
  tmpl_->OpenDocumentFile(nullptr);
  frame = g_pMainFrame;
  // The view stays null when no frame came up or the active view is of another class; Layout and
  // MeasurePanelRun test this.
  view = frame ? dynamic_cast<CLexicorView*>(frame->GetActiveView()) : nullptr;
}

MeasuredMain::~MeasuredMain() {
  // Runs before tmpl_ is freed, because members are destroyed after the destructor's body.
  if (frame) frame->DestroyWindow();
}

pt::ControlLayout MeasuredMain::Layout(std::initializer_list<int> ids, bool listRow) const {
  pt::ControlLayout l;
  if (!view) return l;
  // Places are kept relative to the top-level window, since the runs add them to that window's X
  // geometry.
  QWidget* window = frame->GetWidget()->window();
  l.window = SIZE{window->width(), window->height()};
  for (int id : ids) {
    QWidget* c = view->GetDlgItem(id)->GetWidget();
    const QPoint p = c->mapTo(window, QPoint(0, 0));
    // For example, a 100x20 control whose corner maps to (10,40) gives {10,40,110,60}.
    l.controls[id] = RECT{p.x(), p.y(), p.x() + c->width(), p.y() + c->height()};
  }
  if (!listRow) return l;
  // A row is added only to measure it and is deleted again, so the list is empty for any later
  // measuring. This entry replaces the list's own place if its id was also in `ids`.
  if (auto* list = dynamic_cast<CListCtrl*>(view->GetDlgItem(IDC_ENTITY_LIST))) {
    list->InsertItem(0, u"measure");
    CRect row;
    list->GetItemRect(0, &row, LVIR_BOUNDS);
    list->ClientToScreen(&row);
    const QPoint p = window->mapFromGlobal(QPoint(row.left, row.top));
    // The row's client rectangle goes to screen coordinates and back into the window's, matching
    // the other controls.
    l.controls[IDC_ENTITY_LIST] = RECT{p.x(), p.y(), p.x() + row.Width(), p.y() + row.Height()};
    list->DeleteAllItems();
  }
  return l;
}

pt::ControlLayout MeasuredMain::SaveChooser() const {
  CSelectFileDlg save(view);
  save.SetSaveMode(TRUE);
  return pt::MeasureDialog(save, {IDC_FILE_NAME, IDOK});
}

::testing::AssertionResult PanelRunLayouts::Measured() const {
  if (main.controls.empty()) return ::testing::AssertionFailure() << "the main window did not come up offscreen";
  if (panel.letters.empty()) return ::testing::AssertionFailure() << "the panel did not come up offscreen";
  return ::testing::AssertionSuccess();
}

void MeasurePanelRun(PanelRunLayouts& l, int width, int height, std::initializer_list<int> entityIds,
                     const std::function<void(const MeasuredMain&)>& more) {
  // The application has to exist at this screen size before any window is made.
  edtest::EnsureApp(width, height);
  {
    MeasuredMain m;
    // Returning here also skips the panel, so Measured reports the main window first.
    if (!m.view) return;
    l.main = m.Layout({IDC_NEW_ENTITY, IDC_MANAGE_ATTRIBUTES}, true);
    l.chooser = m.SaveChooser();
    CEntityDlg entity(m.view);
    l.entity = pt::MeasureDialog(entity, entityIds);
    // The attribute list needs a feature to list.
    auto feature = std::make_shared<CEntity>();
    feature->strName = u"measure";
    m.frame->m_EntityDictionary.Add(feature);
    CAttributeDlg attributes(m.view);
    // Index 0 is the only feature just added.
    attributes.m_nEntityIndex = 0;
    l.attributes = pt::MeasureDialog(attributes, {IDC_NEW_ATTRIBUTE});
    // Called while `m` is still alive; the frame is destroyed when the block closes, before the
    // panel is measured.
    more(m);
  }
  l.panel = pt::MeasureInputPanel();
}

// home and device are declared before x, so they are made first and destroyed after the session.
EditorRun::EditorRun(int width, int height) : x(width, height) {
  if (!x.ok()) return;
  // The command runs from the build folder, with the device root and home pointed at this run's
  // temporary folders, and the program's output goes to the file Output reads.
  x.StartProgram("mlexicor", (fs::current_path() / "..").string(),
                 {"SUITE_DEVICE_ROOT=" + device.path().string(), "HOME=" + home.path().string()},
                 (home / "mlexicor.out").string());
  // Stays empty when no window with this title shows within 30 seconds; Started reports that.
  main = x.WaitWindow("Lexicor", 30000);
}

::testing::AssertionResult EditorRun::Started() const {
  if (!x.ok()) return ::testing::AssertionFailure() << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
  if (main.empty()) return ::testing::AssertionFailure() << "no editor window: " << Output();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult OpenNewChooser(EditorRun& e, const pt::ControlLayout& chooser, NewChooser* opened) {
  pt::XSession& x = e.x;
  const RECT w = x.Geometry(e.main);
  // The point 20 right and 10 down from the window's corner falls on 文件, the command bar's first
  // item.
  x.Click(w.left + 20, w.top + 10);
  const std::string fileMenu = x.WaitNewWindow({e.main}, 5000);
  if (fileMenu.empty()) return ::testing::AssertionFailure() << "no 文件 menu";
  // One Down selects the first entry, 新建.
  x.Key("Down");
  x.Key("Return");
  opened->chooser = x.WaitNewWindow({e.main, fileMenu}, 10000);
  if (opened->chooser.empty()) return ::testing::AssertionFailure() << "no chooser";
  x.ClickControl(opened->chooser, chooser, IDC_FILE_NAME);
  opened->keyboard = x.WaitNewWindow({e.main, opened->chooser}, 10000);
  if (opened->keyboard.empty()) return ::testing::AssertionFailure() << "no keyboard";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SaveNewDictionary(EditorRun& e, const pt::ControlLayout& layout, const std::string& chooser,
                                             fs::path* file) {
  // The caller has typed the name and pressed Return; the keyboard must be gone before 确定 is
  // tapped.
  if (!ShowsOnly(e.x, {e.main, chooser})) return ::testing::AssertionFailure() << "the keyboard stayed open";
  e.x.ClickControl(chooser, layout, IDOK);
  // Cleared so that a run with no new file leaves it empty; with several .xdic files, the last one
  // listed wins.
  file->clear();
  const bool made = pt::PollUntil(
      [&] {
        for (const auto& entry : fs::directory_iterator(e.device.path()))
          if (entry.path().extension() == ".xdic") *file = entry.path();
        return !file->empty();
      },
      10000);
  if (!made) return ::testing::AssertionFailure() << "no dictionary made: " << e.Output();
  if (!ShowsOnly(e.x, {e.main})) return ::testing::AssertionFailure() << "the chooser stayed open";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult OpenNewAttribute(EditorRun& e, const PanelRunLayouts& l, int entry,
                                            const std::string& dialogName, NewAttribute* opened) {
  pt::XSession& x = e.x;
  // With listRow measured, this place is the first row rather than the list as a whole.
  x.ClickControl(e.main, l.main, IDC_ENTITY_LIST);  // its first row
  x.ClickControl(e.main, l.main, IDC_MANAGE_ATTRIBUTES);
  opened->attributes = x.WaitNewWindow({e.main}, 10000);
  if (opened->attributes.empty())
    return ::testing::AssertionFailure() << "no attribute list: was the feature selected?";
  x.ClickControl(opened->attributes, l.attributes, IDC_NEW_ATTRIBUTE);
  opened->kinds = x.WaitNewWindow({e.main, opened->attributes}, 5000);
  if (opened->kinds.empty()) return ::testing::AssertionFailure() << "no kind menu";
  // `entry` counts from 1, so entry 1 means one Down.
  for (int i = 0; i < entry; ++i) x.Key("Down");
  x.Key("Return");
  opened->dialog = x.WaitNewWindow({e.main, opened->attributes, opened->kinds}, 10000);
  if (opened->dialog.empty()) return ::testing::AssertionFailure() << "no " << dialogName;
  return ::testing::AssertionSuccess();
}

MenuRunLayouts MeasureMenuRun(int width, int height) {
  MenuRunLayouts l;
  MeasurePanelRun(l, width, height, {IDC_ENTITY_NAME, IDC_TYPE_POINT, IDOK}, [&](const MeasuredMain& m) {
    CEntityAttributeMenuDlg menu(m.view);
    l.menu = platform::testing::MeasureDialog(menu, {IDC_ATTRIBUTE_NAME, IDC_ATTRIBUTE_NOTE, IDC_ITEM_NEW, IDOK});
    CEntityAttributeMenuItemDlg item(m.view);
    l.item = platform::testing::MeasureDialog(item, {IDC_ITEM_TEXT, IDOK});
  });
  return l;
}

::testing::AssertionResult OpenMenuItemDialog(EditorRun& e, const MenuRunLayouts& l,
                                              const std::function<void()>& beforeNew, MenuItemRun* run) {
  platform::testing::XSession& x = e.x;
  NewChooser newFile;
  // A failed step's result is returned as it is, so its message reaches the test.
  if (auto r = OpenNewChooser(e, l.chooser, &newFile); !r) return r;
  x.Type("kinds");
  x.Key("Return");
  if (auto r = SaveNewDictionary(e, l.chooser, newFile.chooser, &run->file); !r) return r;

  x.ClickControl(e.main, l.main, IDC_NEW_ENTITY);
  const std::string entity = x.WaitNewWindow({e.main}, 10000);
  if (entity.empty()) return ::testing::AssertionFailure() << "no feature dialog";
  x.TypeInto(entity, l.entity, IDC_ENTITY_NAME, "pole");
  x.ClickControl(entity, l.entity, IDC_TYPE_POINT);
  x.ClickControl(entity, l.entity, IDOK);
  if (!ShowsOnly(x, {e.main})) return ::testing::AssertionFailure() << "the feature dialog stayed open";

  // The kind menu's first entry is 菜单.
  if (auto r = OpenNewAttribute(e, l, 1, "menu attribute dialog", &run->opened); !r) return r;
  const std::string& menu = run->opened.dialog;
  x.TypeInto(menu, l.menu, IDC_ATTRIBUTE_NAME, "kind");
  // Runs after the name is typed and before 新建, so a caller can act on the dialog in that state.
  if (beforeNew) beforeNew();
  x.ClickControl(menu, l.menu, IDC_ITEM_NEW);
  run->item = x.WaitNewWindow({e.main, run->opened.attributes, menu}, 10000);
  if (run->item.empty()) return ::testing::AssertionFailure() << "no 菜单项编辑";
  return ::testing::AssertionSuccess();
}

void TapMenuOk(platform::testing::XSession& x, const std::string& menu, const MenuRunLayouts& l) {
  const RECT at = x.Geometry(menu);
  const RECT& ok = l.menu.controls.at(IDOK);
  // Clicks at the measured middle of OK, 3 pixels to the right, with no scaling: for OK at
  // (100,200)-(160,224) in a dialog at (10,300), the click lands at (143,512).
  x.Click(at.left + (ok.left + ok.right) / 2 + 3, at.top + (ok.top + ok.bottom) / 2);
}

bool Overlap(const RECT& a, const RECT& b) {
  // Comparisons are strict, so rectangles that only share an edge (a bottom of 300 against a top
  // of 300) do not overlap.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string RectText(const RECT& r) {
  // Renders the rectangle as "(left,top)-(right,bottom)" for failure messages.
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

}  // namespace xrun
