/*
 * Runs a private Xvfb server for UI tests, starts the program under test on it through a shell
 * with a bare environment, and drives and inspects it with xdotool, xprop and ImageMagick's
 * import. Windows are handled as the id strings that xdotool prints. Searches are limited to
 * program_'s pid, so a program must be started before any window query. The input panel's own
 * windows, the shell windows whose names begin with kInputPanelTitle, are filtered out of the
 * program's windows. Waits poll through PollUntil. Free helpers measure dialogs offscreen so that
 * ClickControl can scale them, and compare icons pixel by pixel against screenshots or against a
 * window's icon property. The destructor terminates the program and then the server.
 */
#include "platform/XSession.h"

#include <QPainter>
#include <QWidget>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "platform/DialogDriver.h"
#include "platform/InputPanel.h"
#include "platform/testing/Child.h"
#include "platform/testing/Paths.h"

namespace platform::testing {

namespace fs = std::filesystem;

// The condition is tested before any sleep, so one that is already true returns at once, and a
// zero timeout still tests it once. Checks come about every 50 ms.
bool PollUntil(const std::function<bool()>& cond, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!cond()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

namespace {

std::string Quote(const std::string& s) {
  std::string q = "'";
  // Single-quotes for sh. An embedded quote closes the quoting, adds an escaped quote and reopens
  // it: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

ControlLayout MeasureDialog(CDialog& dlg, const std::vector<int>& ids) {
  ControlLayout layout;
  // Runs the dialog modally, reads each listed control's rectangle relative to its top-level
  // window, then cancels the dialog.
  RunModal(dlg, [&] {
    QWidget* window = dlg.GetWidget()->window();
    layout.window = SIZE{window->width(), window->height()};
    for (int id : ids) {
      CWnd* c = dlg.GetDlgItem(id);
      // An id without a control or widget is left out of controls, and ClickControl's at() throws
      // for such an id.
      if (!c || !c->GetWidget()) continue;
      const QPoint p = c->GetWidget()->mapTo(window, QPoint(0, 0));
      layout.controls[id] = RECT{p.x(), p.y(), p.x() + c->GetWidget()->width(), p.y() + c->GetWidget()->height()};
    }
    dlg.EndDialog(IDCANCEL);
  });
  return layout;
}

XSession::XSession(int width, int height) : width_(width), height_(height) {
  // With any tool missing, nothing is started and display_ stays empty.
  if (!HaveProgram("Xvfb") || !HaveProgram("xdotool") || !HaveProgram("import")) return;
  // The server picks a free display itself and names it on a pipe: choosing
  // one here and starting the server after would race other tests (and
  // other builds on the machine) for the same number.
  int pipefd[2];
  if (pipe(pipefd) != 0) return;
  const pid_t test = getpid();
  server_ = fork();
  if (server_ == 0) {
    EndWithTheTest(test);
    close(pipefd[0]);
    // For example, 480 by 640 gives "480x640x24", a 24-bit screen.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(pipefd[1]);
    // No reset when the last client leaves: a client that connects while
    // the server resets (a program starting just as an xdotool query ends)
    // is refused, and Qt gives up with "could not connect to display".
    // A key held by a test does not repeat for half a minute: the server's
    // repeats are release and press pairs that Qt, under load, can take for
    // a real release, which a controller's keypad never sends.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
           "-ardelay", "30000", nullptr);
    // Reached only if exec fails. The parent then reads end-of-file on the pipe.
    _exit(127);
  }
  // The parent must close its own copy of the write end, or read would never see end-of-file when
  // the server dies.
  close(pipefd[1]);
  std::string number;
  // Reads the display number one byte at a time until a newline, for at most 30 s. A poll that
  // times out or is interrupted just tries again.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{pipefd[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    if (read(pipefd[0], &c, 1) != 1) break;  // the server ended without naming a display
    if (c == '\n') break;
    number += c;
  }
  close(pipefd[0]);
  // Anything but a non-empty string of digits leaves display_ empty.
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return;
  // The server's socket must also exist, within 10 s, before display_ is set: a number "99" gives
  // ":99".
  if (PollUntil([&] { return fs::exists("/tmp/.X11-unix/X" + number); }, 10000)) display_ = ":" + number;
}

XSession::~XSession() {
  for (pid_t pid : {program_, server_}) {
    // A pid of zero or less is skipped: never started, or already reaped by WaitProgram, which
    // sets program_ to -1.
    if (pid <= 0) continue;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
}

pid_t XSession::StartProgram(const std::string& program, const std::string& buildDir,
                             const std::vector<std::string>& environment, const std::string& logFile) {
  std::vector<std::string> env{"SUITE_SKIP_BUILD=1", "BUILD_DIR=" + buildDir};
  env.insert(env.end(), environment.begin(), environment.end());
  // The run script runs under bash with the build step skipped and the build directory given. The
  // caller's environment entries follow these two.
  return StartCommand("bash " + Quote((SourceDir() / "scripts" / "run.sh").string()) + " " + program, env, logFile);
}

pid_t XSession::StartCommand(const std::string& command, const std::vector<std::string>& environment,
                             const std::string& logFile) {
  // env -i drops the test's whole environment, so the program sees only these variables, the
  // sanitizer options and the caller's entries.
  std::string env = "env -i PATH=/usr/bin:/bin HOME=" + Quote(fs::temp_directory_path().string()) +
                    " DISPLAY=" + display_ + " SUITE_SOUND_DEVICE=none SUITE_SCREEN=" + std::to_string(width_) + "x" +
                    std::to_string(height_);
  // The sanitizers' settings (suppression files) reach the program too.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) env += " " + Quote(std::string(name) + "=" + value);
  for (const std::string& e : environment) env += " " + Quote(e);
  // exec replaces the shell, so SIGTERM from StopProgram and the destructor goes to the command
  // itself and not to a shell waiting on it. Both output streams go to the log file.
  const std::string line = "exec " + env + " " + command + " >" + Quote(logFile) + " 2>&1";
  const pid_t test = getpid();
  program_ = fork();
  if (program_ == 0) {
    EndWithTheTest(test);
    execl("/bin/sh", "sh", "-c", line.c_str(), nullptr);
    _exit(127);
  }
  return program_;
}

int XSession::WaitProgram(int timeoutMs) {
  if (program_ <= 0) return -1;
  int status = 0;
  // After a timeout, program_ is kept, so StopProgram or the destructor can still end and reap the
  // process.
  const bool ended = PollUntil([&] { return waitpid(program_, &status, WNOHANG) == program_; }, timeoutMs);
  if (!ended) return -1;
  program_ = -1;
  // An exit status is 0 to 255, so -1 always means no program, a timeout, or an end by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int XSession::StopProgram(int timeoutMs) {
  if (program_ <= 0) return -1;
  // A program that does not catch SIGTERM dies by the signal, so this then returns -1.
  kill(program_, SIGTERM);
  return WaitProgram(timeoutMs);
}

std::string XSession::X(const std::string& arguments) {
  // Window names are UTF-8: xdotool matches and types them only in a UTF-8 locale.
  return RunCommand("DISPLAY=" + display_ + " LC_ALL=C.UTF-8 xdotool " + arguments + " 2>/dev/null");
}

std::string XSession::WaitWindow(const std::string& name, int timeoutMs) {
  std::string found;
  // The name, when given, goes to xdotool's --name, which xdotool matches as a regular expression.
  const std::string query = "search --all --onlyvisible --pid " + std::to_string(program_) +
                            (name.empty() ? std::string() : " --name " + Quote(name));
  PollUntil(
      [&] {
        found.clear();
        std::istringstream in(X(query));
        std::vector<std::string> shell;
        bool asked = false;
        for (std::string w; std::getline(in, w);) {
          if (w.empty()) continue;
          // The shell windows are asked for at most once per poll, and only once the search has
          // found a window.
          if (!asked) shell = AllShellWindows();
          asked = true;
          if (std::find(shell.begin(), shell.end(), w) == shell.end()) {
            found = w;
            return true;
          }
        }
        return false;
      },
      timeoutMs);
  return found;
}

std::vector<std::string> XSession::FindShellWindows(bool shownOnly) {
  std::vector<std::string> windows;
  std::istringstream in(X("search --all" + std::string(shownOnly ? " --onlyvisible" : "") + " --pid " +
                          std::to_string(program_) + " --name " + Quote(std::string("^") + kInputPanelTitle)));
  for (std::string w; std::getline(in, w);)
    if (!w.empty()) windows.push_back(w);
  return windows;
}

std::vector<std::string> XSession::ShellWindows() { return FindShellWindows(true); }

// The shell shows and hides its windows whenever the window in front
// changes, and may do so between two questions to the server: a window seen
// shown is told from the program's by whether the shell made it, shown or
// not. The shell names its windows as it makes them and keeps them.
std::vector<std::string> XSession::AllShellWindows() { return FindShellWindows(false); }

std::string XSession::WaitOtherWindow(const std::string& besides, int timeoutMs) {
  return WaitNewWindow({besides}, timeoutMs);
}

std::vector<std::string> XSession::Windows() {
  std::vector<std::string> windows;
  std::istringstream in(X("search --onlyvisible --pid " + std::to_string(program_)));
  for (std::string w; std::getline(in, w);)
    if (!w.empty()) windows.push_back(w);
  // With no visible windows, the shell windows are not asked for at all.
  if (windows.empty()) return windows;
  const std::vector<std::string> shell = AllShellWindows();
  std::erase_if(windows, [&](const std::string& w) { return std::find(shell.begin(), shell.end(), w) != shell.end(); });
  return windows;
}

std::string XSession::WaitNewWindow(const std::vector<std::string>& known, int timeoutMs) {
  std::string found;
  PollUntil(
      [&] {
        for (const std::string& w : Windows())
          if (std::find(known.begin(), known.end(), w) == known.end()) {
            found = w;
            return true;
          }
        return false;
      },
      timeoutMs);
  return found;
}

bool XSession::WaitOnlyWindows(std::vector<std::string> windows, int timeoutMs) {
  // Both lists are sorted, so order does not matter, but duplicates must match in number. An empty
  // list waits until the program shows no windows of its own.
  std::sort(windows.begin(), windows.end());
  return PollUntil(
      [&] {
        std::vector<std::string> shown = Windows();
        std::sort(shown.begin(), shown.end());
        return shown == windows;
      },
      timeoutMs);
}

bool XSession::WaitFocus(const std::string& window, int timeoutMs) {
  return PollUntil(
      [&] {
        std::string focus = X("getwindowfocus");
        while (!focus.empty() && (focus.back() == '\n' || focus.back() == ' ')) focus.pop_back();
        return focus == window;
      },
      timeoutMs);
}

RECT XSession::Geometry(const std::string& window) {
  std::map<std::string, LONG> g;
  std::istringstream in(X("getwindowgeometry --shell " + window));
  for (std::string kv; std::getline(in, kv);) {
    const auto eq = kv.find('=');
    // --shell prints lines such as WIDTH=300, and keys that are missing read as 0 through
    // operator[]. A failed query gives {0,0,0,0}. X=10, Y=20, WIDTH=300 and HEIGHT=200 give
    // {10,20,310,220}.
    if (eq != std::string::npos) g[kv.substr(0, eq)] = std::atoi(kv.c_str() + eq + 1);
  }
  return RECT{g["X"], g["Y"], g["X"] + g["WIDTH"], g["Y"] + g["HEIGHT"]};
}

void XSession::ClickControl(const std::string& window, const ControlLayout& layout, int id) {
  const RECT w = Geometry(window);
  const RECT& c = layout.controls.at(id);
  // The same layout at the window's own size (they agree unless the X
  // server's font metrics differ from the offscreen ones).
  const double sx = layout.window.cx > 0 ? static_cast<double>(w.right - w.left) / layout.window.cx : 1.0;
  const double sy = layout.window.cy > 0 ? static_cast<double>(w.bottom - w.top) / layout.window.cy : 1.0;
  // The cast truncates toward zero.
  const long x = w.left + static_cast<long>((c.left + c.right) / 2.0 * sx);
  const long y = w.top + static_cast<long>((c.top + c.bottom) / 2.0 * sy);
  Click(x, y);
}

std::string XSession::MoveTo(long x, long y) {
  // xdotool's "mousemove --sync" waits for the pointer to leave where it
  // was; sent to where it already is, it waits about 15 s before it gives
  // up, which a second tap on the same spot (two buttons one above the
  // other in successive dialogs, a menu opened again) always met.
  long atX = -1, atY = -1;
  std::istringstream in(X("getmouselocation --shell"));
  for (std::string kv; std::getline(in, kv);) {
    if (kv.rfind("X=", 0) == 0) atX = std::atol(kv.c_str() + 2);
    if (kv.rfind("Y=", 0) == 0) atY = std::atol(kv.c_str() + 2);
  }
  // An empty result leaves the click where the pointer already is. Otherwise the move ends in a
  // space so it joins "click 1" in one xdotool call. A location that cannot be read stays -1 and
  // forces a move.
  if (atX == x && atY == y) return std::string();
  return "mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " ";
}

void XSession::Click(long x, long y) { X(MoveTo(x, y) + "click 1"); }

void XSession::TypeInto(const std::string& window, const ControlLayout& layout, int id, const std::string& text) {
  ClickControl(window, layout, id);
  // Selects the control's existing text so that the typed text replaces it.
  Key("ctrl+a");
  Type(text);
}

// --clearmodifiers makes xdotool lift any held modifiers for the keystroke and restore them
// afterwards.
void XSession::Key(const std::string& keys) { X("key --clearmodifiers " + keys); }

// 20 ms between keystrokes.
void XSession::Type(const std::string& text) { X("type --delay 20 " + Quote(text)); }

// If the screenshot is not written, the QImage loads nothing and is null.
QImage XSession::Grab(const std::string& name) { return QImage(QString::fromStdString(Screenshot(name))); }

std::vector<QImage> XSession::WindowIcons(const std::string& window) {
  std::vector<QImage> icons;
  // "_NET_WM_ICON(CARDINAL) = w, h, argb..., w, h, argb..."
  const std::string out =
      RunCommand("DISPLAY=" + display_ + " xprop -notype -id " + window + " 32c _NET_WM_ICON 2>/dev/null");
  const auto eq = out.find('=');
  // Without '=', the property is absent or xprop failed, and the list stays empty.
  if (eq == std::string::npos) return icons;
  std::vector<unsigned long> numbers;
  std::istringstream in(out.substr(eq + 1));
  for (std::string item; std::getline(in, item, ',');) numbers.push_back(std::strtoul(item.c_str(), nullptr, 10));
  // Each icon is a width, a height, then width times height ARGB values row by row: "2, 1, a, b"
  // gives one 2x1 image. Parsing stops at the first entry with a zero side, a side over 1024, or
  // too few values left.
  for (size_t i = 0; i + 2 <= numbers.size();) {
    const unsigned long w = numbers[i], h = numbers[i + 1];
    if (w == 0 || h == 0 || w > 1024 || h > 1024 || i + 2 + w * h > numbers.size()) break;
    QImage img(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32);
    for (unsigned long p = 0; p < w * h; ++p)
      img.setPixel(static_cast<int>(p % w), static_cast<int>(p / w), static_cast<QRgb>(numbers[i + 2 + p]));
    icons.push_back(img);
    i += 2 + w * h;
  }
  return icons;
}

// Returns a null image for an unreadable file. Otherwise the icon is scaled to size by size,
// ignoring its aspect, and drawn over an opaque fill of face, as it would look on that colour.
QImage IconOverFace(const std::string& file, int size, QRgb face) {
  QImage icon(QString::fromStdString(file));
  if (icon.isNull()) return icon;
  icon = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied)
             .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage out(size, size, QImage::Format_RGB32);
  out.fill(face);
  QPainter p(&out);
  p.drawImage(0, 0, icon);
  return out;
}

// Returns the fraction of icon pixels whose screen pixel at the offset is within 4 per channel,
// with pixels off the screen counting as misses: 200 of a 16x16 icon gives about 0.78. notFace
// receives the fraction of icon pixels more than 8 away from face.
double IconMatch(const QImage& screen, QPoint at, const QImage& icon, QRgb face, double* notFace) {
  if (icon.isNull()) return 0;
  int same = 0, differs = 0;
  const auto close = [](QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
  };
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) {
      const QRgb want = icon.pixel(x, y);
      if (!close(want, face, 8)) ++differs;
      const QPoint s = at + QPoint(x, y);
      if (screen.rect().contains(s) && close(screen.pixel(s), want, 4)) ++same;
    }
  const double n = static_cast<double>(icon.width()) * icon.height();
  if (notFace) *notFace = differs / n;
  return same / n;
}

// Tries every offset within slack on both axes, which is 25 positions for a slack of 2. The strict
// comparison keeps the first of equal scores, and found is left untouched if every score is zero.
double BestIconMatch(const QImage& screen, QPoint at, int slack, const QImage& icon, QRgb face, QPoint* found) {
  double best = 0;
  for (int dy = -slack; dy <= slack; ++dy)
    for (int dx = -slack; dx <= slack; ++dx) {
      const double m = IconMatch(screen, at + QPoint(dx, dy), icon, face);
      if (m > best) {
        best = m;
        if (found) *found = at + QPoint(dx, dy);
      }
    }
  return best;
}

// For each icon from WindowIcons, the file is scaled to that icon's size and only the pixels that
// are fully opaque in the file are compared. A match needs every channel within 6 and a fully
// opaque shown pixel. The best fraction is returned, or 0 when there are no icons.
double WindowIconMatch(const std::vector<QImage>& icons, const std::string& file) {
  const QImage source = QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_ARGB32);
  double best = 0;
  for (const QImage& shown : icons) {
    const QImage want = source.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int opaque = 0, same = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const QRgb a = shown.pixel(x, y), b = want.pixel(x, y);
        if (qAlpha(b) < 255) continue;
        ++opaque;
        if (std::abs(qRed(a) - qRed(b)) <= 6 && std::abs(qGreen(a) - qGreen(b)) <= 6 &&
            std::abs(qBlue(a) - qBlue(b)) <= 6 && qAlpha(a) == 255)
          ++same;
      }
    if (opaque > 0) best = std::max(best, static_cast<double>(same) / opaque);
  }
  return best;
}

std::string XSession::Screenshot(const std::string& name) {
  // The file goes to screenshots/<name>.png under the working directory, and the directory is
  // created if needed. The path is returned whether or not import wrote the file.
  fs::create_directories("screenshots");
  const std::string path = (fs::current_path() / "screenshots" / (name + ".png")).string();
  RunCommand("DISPLAY=" + display_ + " import -window root " + Quote(path));
  return path;
}

}  // namespace platform::testing
