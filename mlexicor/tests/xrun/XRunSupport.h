// What the editor's runs under Xvfb share: the main window measured
// offscreen, the editor started on its own virtual screen, the steps every
// run takes on its way to a dictionary and a new attribute, the wait for
// exactly a set of shown windows, and reading back what the program wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/DialogDriver.h"
#include "platform/PanelOnX.h"
#include "platform/XSession.h"
#include "platform/testing/Paths.h"

class CMainFrame;
class CLexicorView;

namespace xrun {

// The whole file, or nothing when it is not there.
std::string ReadFile(const std::filesystem::path& p);

// Waits until exactly these windows are shown: the expected ones open and
// every other closed (a menu or a list closes after the key that picks from
// it, so counting windows can match while the wrong ones are shown).
bool ShowsOnly(platform::testing::XSession& x, std::vector<std::string> windows);

// What the independent reader makes of a dictionary: its canonical lines, or
// its complaint; its exit code in *status.
std::string ReaderLines(const std::filesystem::path& file, int* status);
// Waits until the reader reads the file and its lines hold `what` (the
// program writes the file a moment after the dialog closes); the last
// reading in *read.
bool ReaderFinds(const std::filesystem::path& file, const std::string& what, std::string* read);

// The main window as the application makes it (the frame with its form
// view), opened offscreen to measure it and the dialogs it owns; the frame
// is destroyed with this. `frame` and `view` are null when it did not come up.
class MeasuredMain {
 public:
  MeasuredMain();
  ~MeasuredMain();
  MeasuredMain(const MeasuredMain&) = delete;
  MeasuredMain& operator=(const MeasuredMain&) = delete;

  // The window's size and the places of `ids` in it; with `listRow`, the
  // feature list's first row (where a new feature shows) in place of the list.
  platform::testing::ControlLayout Layout(std::initializer_list<int> ids, bool listRow) const;
  // The file chooser in its save mode, with its name box and OK.
  platform::testing::ControlLayout SaveChooser() const;

  CMainFrame* frame = nullptr;
  CLexicorView* view = nullptr;

 private:
  std::unique_ptr<CSingleDocTemplate> tmpl_;
};

// What a run that makes a dictionary, a feature and an attribute on the
// shell's input panel taps, measured offscreen at its screen size.
struct PanelRunLayouts {
  platform::testing::ControlLayout main;        // 新建要素, 属性管理, the list's first row
  platform::testing::ControlLayout chooser;     // the save chooser
  platform::testing::ControlLayout entity;      // the feature dialog
  platform::testing::ControlLayout attributes;  // the attribute list, 新建属性
  platform::testing::PanelLayout panel;

  // Success when the main window and the input panel came up offscreen.
  ::testing::AssertionResult Measured() const;
};
// Measures them at this screen, the feature dialog's controls `entityIds`;
// `more` measures the run's own dialogs while the main window is up, with a
// feature "measure" in its dictionary. Nothing is measured when the main
// window does not come up.
void MeasurePanelRun(PanelRunLayouts& l, int width, int height, std::initializer_list<int> entityIds,
                     const std::function<void(const MeasuredMain&)>& more);

// The editor started by the run command on a virtual screen of this size,
// with a device root and a home of its own. The folders outlive the
// program, which the session ends first.
class EditorRun {
 public:
  EditorRun(int width, int height);
  // Success once the main window is up; else what is missing, or what the
  // program wrote.
  ::testing::AssertionResult Started() const;
  std::string Output() const { return ReadFile(home / "mlexicor.out"); }

  platform::testing::TempDir home, device;
  platform::testing::XSession x;
  std::string main;
};

// 文件 → 新建 (the command bar's first item, its first entry), then a tap on
// the chooser's name box: the chooser and the keyboard the tap opens.
struct NewChooser {
  std::string chooser, keyboard;
};
::testing::AssertionResult OpenNewChooser(EditorRun& e, const platform::testing::ControlLayout& chooser,
                                          NewChooser* opened);
// Once the name is typed on the chooser's keyboard and the keyboard is told
// to close: the keyboard gone, the chooser's 确定, the dictionary it makes in
// the device root in *file, and the chooser gone.
::testing::AssertionResult SaveNewDictionary(EditorRun& e, const platform::testing::ControlLayout& layout,
                                             const std::string& chooser, std::filesystem::path* file);

// 属性管理 on the feature list's first row, 新建属性, and the kind menu's
// entry `entry` (from 1) by as many Down keys and Return: the attribute
// list, the kind menu, and the kind's dialog (`dialogName` when it does not
// open).
struct NewAttribute {
  std::string attributes, kinds, dialog;
};
::testing::AssertionResult OpenNewAttribute(EditorRun& e, const PanelRunLayouts& l, int entry,
                                            const std::string& dialogName, NewAttribute* opened);

// The panel run's windows with the menu attribute dialog (名称, 注释, 新建,
// 确定) and its item dialog (the items box, 确定).
struct MenuRunLayouts : PanelRunLayouts {
  platform::testing::ControlLayout menu, item;
};
MenuRunLayouts MeasureMenuRun(int width, int height);

// 文件 → 新建 saves "kinds" in the device root (*file) with a point feature
// "pole"; 属性管理 → 新建属性 → 菜单 opens the menu attribute dialog, its
// name "kind" is typed, then `beforeNew` runs and 新建 opens 菜单项编辑.
struct MenuItemRun {
  std::filesystem::path file;
  NewAttribute opened;  // the attribute list and the menu attribute dialog
  std::string item;     // 菜单项编辑
};
::testing::AssertionResult OpenMenuItemDialog(EditorRun& e, const MenuRunLayouts& l,
                                              const std::function<void()>& beforeNew, MenuItemRun* run);
// A tap on the menu attribute dialog's 确定. It lies where the item dialog's
// was: a pointer already there would keep xdotool's synchronous move
// waiting, so the tap lands a little aside.
void TapMenuOk(platform::testing::XSession& x, const std::string& menu, const MenuRunLayouts& l);

bool Overlap(const RECT& a, const RECT& b);
std::string RectText(const RECT& r);

}  // namespace xrun
