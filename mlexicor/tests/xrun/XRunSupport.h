// What the editor's runs under Xvfb share: the main window measured
// offscreen, the wait for exactly a set of shown windows, and reading back
// what the program wrote.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/DialogDriver.h"
#include "platform/XSession.h"

class CMainFrame;
class CLexicorView;

namespace xrun {

// The whole file, or nothing when it is not there.
std::string ReadFile(const std::filesystem::path& p);

// Waits until exactly these windows are shown: the expected ones open and
// every other closed (a menu or a list closes after the key that picks from
// it, so counting windows can match while the wrong ones are shown).
bool ShowsOnly(platform::testing::XSession& x, std::vector<std::string> windows);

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

}  // namespace xrun
