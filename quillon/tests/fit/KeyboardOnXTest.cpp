// The keyboard as a real window on a 480 x 640 X server (Xvfb): every key's
// centre lies on the screen as the X server sees the window, and a click on
// OK, made with xdotool, ends the dialog.
//
// The test program starts itself again as its child show_keyboard, the program
// that shows the keyboard: it prints the keys' rectangles relative to the
// dialog, then the dialog's result when it ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "common/InputDlg.h"
#include "platform/testing/Child.h"
#include "platform/testing/Paths.h"
#include "platform/ui.h"
#include "shell/FrameServices.h"

namespace {

using platform::testing::HaveProgram;
using platform::testing::RunCommand;

// ---------------------------------------------------------------- the shown keyboard

TEST_CHILD(show_keyboard) {
  // The restarted process repeats the fit set-up by hand, with the screen fixed at 480 x 640
  // before the window layer starts.
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  platform::testing::TempDir root;
  setenv("SUITE_DEVICE_ROOT", root.path().c_str(), 1);
  std::filesystem::create_directories(root.path() / "Application Data");
  platform::SetScreenSize(480, 640);
  FillScreenMetrics(480, 640);
  platform::InitUiPlatform();
  platform::AddProgramResources("quillon", platform::testing::BuiltProgramDir().string());
  CInputDlg dlg(nullptr);
  // A zero-delay shot fires once DoModal's event loop runs, so the dialog and its keys already
  // have their geometry.
  QTimer::singleShot(0, &app, [&] {
    CRect d;
    dlg.GetWindowRect(&d);
    // Prints left, top, width and height. The parent reads them into RECT left, top, right and
    // bottom, so there right holds the width and bottom the height.
    std::printf("DIALOG %ld %ld %ld %ld\n", static_cast<long>(d.left), static_cast<long>(d.top),
                static_cast<long>(d.Width()), static_cast<long>(d.Height()));
    for (CWnd* c = dlg.GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
      // Hidden children are skipped, and so are the controls with ids 1018 and 1086, which are not
      // counted among the keys.
      if (!c->IsWindowVisible() || c->GetDlgCtrlID() == 1018 || c->GetDlgCtrlID() == 1086) continue;
      CRect r;
      c->GetWindowRect(&r);
      // Rectangles are relative to the dialog's top-left: a key at (110,300)-(150,340) in a dialog
      // at (100,200) prints "KEY id 10 100 50 140".
      std::printf("KEY %d %ld %ld %ld %ld\n", c->GetDlgCtrlID(), static_cast<long>(r.left - d.left),
                  static_cast<long>(r.top - d.top), static_cast<long>(r.right - d.left),
                  static_cast<long>(r.bottom - d.top));
    }
    std::printf("READY\n");
    // stdout is a pipe here and fully buffered, so without the flush the parent would see nothing
    // until the child exited.
    std::fflush(stdout);
  });
  INT_PTR result = dlg.DoModal();
  std::printf("RESULT %d\n", static_cast<int>(result));
  std::fflush(stdout);
  // The exit code is 0 only when the dialog ended with IDOK.
  return result == IDOK ? 0 : 1;
}

// ---------------------------------------------------------------- the test

struct Child {
  // pid stays -1 and out null when the pipe cannot be made.
  pid_t pid = -1;
  FILE* out = nullptr;
};

// The child's end of the pipe becomes extraFd, or stdout when none is given, before the child sets
// env and calls execvp; 127 reports a failed exec.
Child Spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env, int extraFd = -1) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    int to = extraFd >= 0 ? extraFd : 1;
    close(pipefd[0]);
    // When the pipe's end already has the target number, dup2 would do nothing and the close would
    // lose it.
    if (pipefd[1] != to) {
      dup2(pipefd[1], to);
      close(pipefd[1]);
    }
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // The parent drops its copy of the write end so that EOF arrives once the child closes its own.
  close(pipefd[1]);
  return Child{pid, fdopen(pipefd[0], "r")};
}

// Reads one line, giving up after the deadline.
bool ReadLine(FILE* f, std::string* line, std::chrono::steady_clock::time_point deadline) {
  line->clear();
  int fd = fileno(f);
  // Reading single bytes with read on the raw descriptor keeps stdio from buffering data past the
  // line, which select could not see.
  while (std::chrono::steady_clock::now() < deadline) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval tv{0, 100000};
    // A 100 ms timeout lets the deadline be checked; a timeout or an interrupted select just loops
    // again.
    if (select(fd + 1, &set, nullptr, nullptr, &tv) <= 0) continue;
    char c;
    ssize_t n = read(fd, &c, 1);
    // EOF or a read error gives false, leaving any partial text in line.
    if (n <= 0) return false;
    if (c == '\n') return true;
    line->push_back(c);
  }
  return false;
}

// Polls every 20 ms. It returns the exit code, -1 when a signal ended the child, or -2 after
// killing it at the limit; a limit of 0 kills at once.
int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -2;
}

TEST(KeyboardOnX, EveryKeyIsOnTheScreenAndOkEndsTheDialog) {
  ASSERT_TRUE(HaveProgram("Xvfb")) << "Xvfb is missing: install the Debian package xvfb (scripts/install-deps.sh)";
  ASSERT_TRUE(HaveProgram("xdotool")) << "xdotool is missing: install the Debian package xdotool (scripts/install-deps.sh)";
  // One deadline covers every read that follows.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);

  // The server picks a free display and writes its number to fd 3; it must
  // not reset between clients (one connecting during a reset is refused).
  Child x = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "480x640x24", "-nolisten", "tcp", "-noreset"}, {}, 3);
  ASSERT_GT(x.pid, 0);
  std::string number;
  ASSERT_TRUE(ReadLine(x.out, &number, deadline)) << "Xvfb did not start";
  // -displayfd writes only the number, for example "99", which becomes ":99".
  std::string display = ":" + number;
  struct StopServer {
    pid_t pid;
    // Runs on every return from the test, including a failed ASSERT, so the server never outlives
    // it.
    ~StopServer() {
      kill(pid, SIGTERM);
      WaitExit(pid, std::chrono::seconds(5));
    }
  } stopServer{x.pid};

  // The server's own screen size, printed as "480 640".
  std::string geometry = RunCommand("DISPLAY=" + display + " xdotool getdisplaygeometry");
  EXPECT_EQ(geometry, "480 640\n");

  // DISPLAY and the xcb platform make the child a real client of this server instead of an
  // offscreen one.
  Child kb = Spawn({platform::testing::SelfExecutable(), "--child=show_keyboard"}, {{"DISPLAY", display}, {"QT_QPA_PLATFORM", "xcb"}});
  ASSERT_GT(kb.pid, 0);
  std::map<int, RECT> keys;
  RECT dialog{};
  std::string line;
  bool ready = false;
  // Lines are taken until READY, EOF or the deadline.
  while (!ready && ReadLine(kb.out, &line, deadline)) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "DIALOG") {
      in >> dialog.left >> dialog.top >> dialog.right >> dialog.bottom;
    } else if (word == "KEY") {
      int id;
      RECT r;
      in >> id >> r.left >> r.top >> r.right >> r.bottom;
      keys[id] = r;
    } else if (word == "READY") {
      ready = true;
    }
  }
  if (!ready) {
    // A zero limit kills and reaps the child at once.
    WaitExit(kb.pid, std::chrono::milliseconds(0));
    FAIL() << "the keyboard program did not show its dialog";
  }
  EXPECT_EQ(keys.size(), 34u) << "the letter keys with CE, OK and Cancel";

  // Where the X server has the dialog: the window of the program's process.
  std::string pid = std::to_string(kb.pid);
  // --sync waits until a visible window of the child's pid exists; head keeps the first id found.
  std::string found = RunCommand("DISPLAY=" + display + " xdotool search --sync --onlyvisible --pid " + pid +
                                 " | head -n 1");
  ASSERT_FALSE(found.empty()) << "no window of the keyboard program on the X server";
  // --shell prints KEY=VALUE lines (X, Y, WIDTH, HEIGHT and more), and each is split at '=' into
  // the map.
  std::string shell = RunCommand("DISPLAY=" + display + " xdotool getwindowgeometry --shell " + found);
  std::map<std::string, long> g;
  std::istringstream gs(shell);
  for (std::string kv; std::getline(gs, kv);) {
    auto eq = kv.find('=');
    if (eq != std::string::npos) g[kv.substr(0, eq)] = std::atol(kv.c_str() + eq + 1);
  }
  ASSERT_TRUE(g.count("X") && g.count("Y")) << shell;
  // dialog.right holds the width printed by the child.
  EXPECT_EQ(g["WIDTH"], dialog.right);
  EXPECT_EQ(g["HEIGHT"], dialog.bottom);
  for (const auto& [id, r] : keys) {
    // The screen centre is the window's origin plus the middle of the relative rect: X = 0 and a
    // key at 10..50 give cx = 30.
    long cx = g["X"] + (r.left + r.right) / 2;
    long cy = g["Y"] + (r.top + r.bottom) / 2;
    EXPECT_TRUE(cx >= 0 && cx < 480 && cy >= 0 && cy < 640) << "key " << id << " centre " << cx << "," << cy;
  }

  ASSERT_TRUE(keys.count(IDOK));
  const RECT& ok = keys[IDOK];
  long okx = g["X"] + (ok.left + ok.right) / 2;
  long oky = g["Y"] + (ok.top + ok.bottom) / 2;
  // mousemove --sync waits until the pointer has arrived before button 1 is clicked.
  RunCommand("DISPLAY=" + display + " xdotool mousemove --sync " + std::to_string(okx) + " " + std::to_string(oky) +
             " click 1");
  bool result = false;
  while (ReadLine(kb.out, &line, deadline)) {
    // rfind from position 0 tests for the prefix "RESULT".
    if (line.rfind("RESULT", 0) == 0) {
      // IDOK is 1.
      EXPECT_EQ(line, "RESULT 1") << "the dialog ends with IDOK";
      result = true;
      break;
    }
  }
  EXPECT_TRUE(result) << "the click on OK did not end the dialog";
  EXPECT_EQ(WaitExit(kb.pid, std::chrono::seconds(10)), 0);
  // This closes the read ends of both pipes; the server itself is stopped when stopServer goes out
  // of scope.
  fclose(kb.out);
  fclose(x.out);
}

}  // namespace
