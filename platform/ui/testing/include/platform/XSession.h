// A program of the suite as a real window on a virtual X server (Xvfb),
// driven with xdotool: the server, the program started by the run command,
// its windows, clicks on its controls, typed keys and pictures of the screen.
#pragma once

#include <QImage>
#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace platform::testing {

// Waits for a condition that another process makes true (it sends no
// message to wait on): looks again every 50 ms; cond()'s last answer.
bool PollUntil(const std::function<bool()>& cond, int timeoutMs);

// Where a dialog's controls lie inside its top-level window, in pixels, as
// the window layer builds it (offscreen, at the screen size in use).
struct ControlLayout {
  SIZE window{};
  std::map<int, RECT> controls;
};
ControlLayout MeasureDialog(CDialog& dlg, const std::vector<int>& ids);

// An icon file as the window layer draws it: scaled to size x size and laid
// over a face of the given colour.
QImage IconOverFace(const std::string& file, int size, QRgb face);
// The share (0..1) of the icon's pixels that the screen shows, within a few
// levels, with the icon's top-left at `at`; also the share of the icon that
// differs from the face at all, in *shown, so a blank face cannot pass.
double IconMatch(const QImage& screen, QPoint at, const QImage& icon, QRgb face, double* notFace = nullptr);
// The best IconMatch with the top-left within `slack` pixels of `at`.
double BestIconMatch(const QImage& screen, QPoint at, int slack, const QImage& icon, QRgb face, QPoint* found = nullptr);

// The best share (0..1), over the sizes a window offers, of its icon's opaque
// pixels that equal the icon file scaled to that size, within a few levels.
double WindowIconMatch(const std::vector<QImage>& icons, const std::string& file);

class XSession {
 public:
  // Starts Xvfb with a screen of the given size; ok() tells whether it runs.
  XSession(int width, int height);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool ok() const { return !display_.empty(); }
  const std::string& display() const { return display_; }
  // "bash scripts/run.sh <program>" on this display, with the build in
  // buildDir and the extra environment; stdout and stderr go to logFile.
  pid_t StartProgram(const std::string& program, const std::string& buildDir,
                     const std::vector<std::string>& environment, const std::string& logFile);
  // Any command line (quoted as the shell wants it) on this display, with
  // an otherwise empty environment plus the extra one.
  pid_t StartCommand(const std::string& command, const std::vector<std::string>& environment,
                     const std::string& logFile);
  // Waits for the program to end; its exit code, -1 when it did not end in time.
  int WaitProgram(int timeoutMs);
  // Asks the program to end (SIGTERM) and waits for it; its exit code, -1
  // when a signal ended it or it did not end in time.
  int StopProgram(int timeoutMs);

  // The first visible window of the program whose name matches (xdotool's
  // regular expression; empty: any), or "" after the time-out.
  std::string WaitWindow(const std::string& name, int timeoutMs);
  // A visible window of the program other than `besides` (a message box
  // over the main window), or "" after the time-out.
  std::string WaitOtherWindow(const std::string& besides, int timeoutMs);
  // The program's visible windows now. The shell's input panel and its
  // button, which the window layer shows in the program's process, are the
  // shell's, not the program's: they are left out here and in the waits.
  std::vector<std::string> Windows();
  // The shell's windows shown now (the input panel and its button).
  std::vector<std::string> ShellWindows();
  // A visible window of the program that is none of `known` (a dialog
  // without a caption), or "" after the time-out.
  std::string WaitNewWindow(const std::vector<std::string>& known, int timeoutMs);
  // Waits until the program shows exactly these windows, in any order: the
  // expected ones open and every other closed (a menu or a list closes after
  // the tap that picks from it, so counting windows can match while the
  // wrong ones are shown, and a list still closing would take the next tap).
  bool WaitOnlyWindows(std::vector<std::string> windows, int timeoutMs);
  // Waits until the window has the keyboard focus, as the X server tells
  // it: a window shown takes the keys only once the program has seen it
  // mapped, a moment after the tools see it shown.
  bool WaitFocus(const std::string& window, int timeoutMs);
  // Position and size of a window on the screen.
  RECT Geometry(const std::string& window);
  // Clicks the centre of a control of the layout, scaled to the window.
  void ClickControl(const std::string& window, const ControlLayout& layout, int id);
  // Clicks a point of the screen.
  void Click(long x, long y);
  // The xdotool arguments that bring the pointer to a point of the screen
  // and wait until it is there ("mousemove --sync x y "), or none when it
  // is there already: a synchronous move to where the pointer stands waits
  // for a move that never comes.
  std::string MoveTo(long x, long y);
  // Clicks a control, selects its text and types text in its place.
  void TypeInto(const std::string& window, const ControlLayout& layout, int id, const std::string& text);
  // xdotool key / type into the focused window.
  void Key(const std::string& keys);
  void Type(const std::string& text);
  // The whole screen as a picture; the path.
  std::string Screenshot(const std::string& name);
  // The whole screen as a picture, also saved under the name.
  QImage Grab(const std::string& name);
  // The pictures of a window's _NET_WM_ICON (read with xprop), each size
  // the window offers; none when the property is not set.
  std::vector<QImage> WindowIcons(const std::string& window);

 private:
  std::string X(const std::string& arguments);
  std::vector<std::string> FindShellWindows(bool shownOnly);
  std::vector<std::string> AllShellWindows();
  pid_t server_ = -1;
  pid_t program_ = -1;
  std::string display_;
  int width_, height_;
};

}  // namespace platform::testing
