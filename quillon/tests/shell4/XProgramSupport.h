// The whole program under Xvfb, driven with real clicks: the test program
// started again as the child "x_program" runs Quillon as its main() does and
// every 150 ms writes where its windows, controls, list rows, menu items and
// soft keys lie on the screen, and where the newest survey point lies on the
// map (the view's WorldToClient), so that the test knows where to click.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/XSession.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "support/FakeReceiver.h"

namespace xprogram {

namespace fs = std::filesystem;

// One reported thing. Kinds: W a window (enabled: it is the active one),
// C a control, B a button that is no control (soft keys, message boxes),
// L a label, T a tab, M an item of an open popup menu, I a row of a list or
// tree (index: its place among the shown rows, text: its columns joined by
// " | "), P the newest survey point.
struct Item {
  char kind = 0;
  int window = 0, parent = 0, id = 0, index = 0;
  int x = 0, y = 0, w = 0, h = 0;
  int shown = 1, enabled = 1;
  std::string name, text;
  long cx() const { return x + w / 2; }
  long cy() const { return y + h / 2; }
};

struct Screen {
  std::vector<Item> items;
  std::vector<double> fix;  // valid tiltValid stationary workType compensation antennaHeight
  std::optional<Item> point;
  std::optional<int> pending;  // the vertices of the feature waiting on the map
  // The keyboard that a dialog's first box opened as the dialog came up,
  // while it stands (its window handle, one per keyboard).
  std::optional<unsigned long> opening;
  std::string raw;

  const Item* Find(const std::function<bool(const Item&)>& pred) const;
  // The number of the newest visible window with that title.
  int Window(const std::string& title) const;
  // Whether the newest window with that title takes input (taps before it
  // does reach the window under it).
  bool Active(const std::string& title) const;
  int Windows() const;
};

Screen Parse(const std::string& text);
std::string ReadText(const fs::path& p);
// The sqlite3 shell's answer, columns separated by '|'. The query and the
// answer are UTF-8; the file keeps names in the device's code page.
std::string Sql(const fs::path& db, const std::string& query);
std::vector<std::string> Split(const std::string& s, char sep);
// The numbers among a peer's whitespace-separated words (cct's, cs2cs's).
std::vector<double> Numbers(const std::string& text);
// One value of a settings file as xmllint reads it.
std::string XPath(const fs::path& file, const std::string& path);
fs::path FindFile(const fs::path& root, const std::string& extension);
// Whether python3 with numpy, the oracle of the runs' computations, is here.
bool HaveNumpy();

// A program run at one screen size (the parameter): the device root, the
// receiver on a pty replaying a recorded log, the program under Xvfb.
class XProgramTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The receiver's answers and the program on a freshly seeded device root.
  // The pole stands still at that pose (pitch, roll, heading) when given.
  void StartProgram(const std::optional<std::vector<double>>& pole);
  // The start of a survey, as a new user makes it: 新建 in the project
  // manager, the receiver connected when the new project asks for it, the
  // projection's central meridian typed on the keypad, the data file of the
  // mode (0 engineering survey, 2 attribute collection) with the dictionary
  // chosen in the file chooser when one is given (a host path under the
  // device root).
  void NewProjectAndConnect(int dataMode = 0, const fs::path& dictionary = {});

  // The screen as the program last reported it. A keyboard that a dialog's
  // first box opened as the dialog came up is answered with its Cancel once
  // it is in front, as a user who does not mean to type there does, unless
  // keepOpeningKeyboard_ is set; until it is gone no other window is active.
  Screen Now() const;
  // Waits until the program reports an item that matches; its last state.
  std::optional<Item> Wait(const std::function<bool(const Item&)>& pred, int timeoutMs = 30000);
  // A control of the newest window with that title; with no title, a
  // dialog's own control in any window.
  std::optional<Item> Control(const std::string& title, int id, int parent = -1, int timeoutMs = 30000);
  // A shown control or button of the newest window with that title, by its text.
  std::optional<Item> Labelled(const std::string& title, const std::string& text, int timeoutMs = 30000);
  // The item of the open popup menu with that text.
  std::optional<Item> MenuItem(const std::string& text);
  // An item of the command bar (its popups and its close button), by name.
  std::optional<Item> BarButton(const std::string& name);
  // A popup of the command bar by its place and text: from the bar, or,
  // where the bar has no room for it, from the overflow item's list.
  void OpenBarPopup(int index, const std::string& text);
  // A row of a list or tree whose text holds that text.
  std::optional<Item> Row(const std::string& text, int timeoutMs = 30000);
  // Types on the on-screen keyboard in front: CE, each character's key
  // (switching between the letters and the number pad where the key is on
  // the other) once the one before shows in the keyboard's edit, OK.
  bool KeyIn(const std::string& text);
  // Taps an edit that opens the keyboard until the keyboard is up (a tap
  // lost while the machine is busy; a tap on the edit that already has the
  // focus does nothing).
  bool OpenKeyboard(const std::optional<Item>& edit);
  bool OpenKeyboard(const std::string& title, int id);
  // The edit's keyboard opened, the text typed on it.
  bool TypeInto(const std::optional<Item>& edit, const std::string& text);
  bool Gone(const std::string& title, int timeoutMs = 30000);
  void Tap(const std::optional<Item>& i);
  std::string Out() const { return ReadText(dir_ / "program.log"); }
  // A geodetic position (degrees, metres) on the project's plane as PROJ's
  // cs2cs puts it with the ellipsoid and projection of the project's own
  // coordinate-system file: north, east, height.
  std::optional<std::array<double, 3>> OnProjectPlane(double latitude, double longitude, double height) const;
  // How many pixels of the colour ("#rrggbb") lie in the 7x7 square about
  // a point of a screenshot, as ImageMagick reads them.
  static int PixelsAround(const std::string& png, int x, int y, const std::string& colour);
  // Screenshots until at least `least` pixels of `colour` lie in the 7x7 box
  // at (x, y): a redraw may still be on its way, and the receiver's pointer,
  // drawn over the map with XOR, may pass over the box for a moment.
  // Returns the last screenshot's path.
  std::string ScreenshotShowing(const std::string& name, int x, int y, const std::string& colour, int least);

  bool keepOpeningKeyboard_ = false;
  // More of the program's environment ("NAME=value"), set before StartProgram.
  std::vector<std::string> programEnv_;
  // The receiver's magnetometer calibration (its "SENSOR.PARAMETER" text, 21
  // values joined by '@'), set before StartProgram: the receiver answers the
  // query with it and sends the pole's readings that it turns into the
  // pose's heading. Empty: the unit calibration.
  std::string poleCalibration_;
  // More options of the scripted receiver, set before StartProgram.
  std::vector<std::string> receiverOptions_;
  // The opening keyboards answered and when: a tap the busy machine lost is
  // given again after a while, never one that may reach the dialog behind.
  mutable std::vector<std::pair<unsigned long, std::chrono::steady_clock::time_point>> answeredKeyboards_;
  platform::testing::TempDir dir_;
  fs::path log_;
  fs::path report_ = dir_ / "screen.txt";
  std::unique_ptr<platform::testing::XSession> x_;
  pid_t program_ = -1;
  std::unique_ptr<platform::testing::PtyPair> pair_;
  std::unique_ptr<FakeReceiver> rx_;
  std::string size_;
  fs::path device_ = dir_ / "device";
  fs::path data_, system_;
};

}  // namespace xprogram
