// The X harness tells the program's windows from the shell's on a real X
// server (Xvfb): the input panel's button, which the window layer shows and
// hides in the program's own process whenever the window in front changes,
// is never reported as a window of the program, however its showing falls
// between the harness's questions to the server.
//
// The test program starts itself again with --flicker as the program: a
// window "Owner" and, beside it, a window named as the shell's button that
// is shown and hidden every few milliseconds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/InputPanel.h"
#include "platform/XSession.h"
#include "platform/testing/Paths.h"

namespace {

namespace pt = platform::testing;
std::string g_self;

int Flicker(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget owner;
  owner.setWindowTitle(QStringLiteral("Owner"));
  owner.setGeometry(0, 0, 200, 200);
  owner.show();
  // Made as the shell makes its button: no activation, no focus.
  QWidget shell;
  shell.setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                       Qt::WindowStaysOnTopHint);
  shell.setAttribute(Qt::WA_ShowWithoutActivating);
  shell.setWindowTitle(QString::fromUtf8(platform::kInputPanelButtonTitle));
  shell.setGeometry(210, 290, 26, 26);
  QTimer flicker;
  QObject::connect(&flicker, &QTimer::timeout, [&] { shell.setVisible(!shell.isVisible()); });
  flicker.start(5);
  return app.exec();
}

// A window that writes where each press of the pointer lands.
class PressLog : public QWidget {
 protected:
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint at = e->globalPosition().toPoint();
    std::printf("press %d %d\n", at.x(), at.y());
    std::fflush(stdout);
  }
};

int Presses(int argc, char** argv) {
  QApplication app(argc, argv);
  PressLog window;
  window.setWindowTitle(QStringLiteral("Presses"));
  window.setGeometry(0, 0, 200, 200);
  window.show();
  return app.exec();
}

std::string ReadLog(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ShellWindowsOnX, AShellWindowShownAndHiddenIsNeverTakenForTheProgramsOwn) {
  pt::TempDir dir;
  const auto log = dir / "flicker.out";
  pt::XSession x(240, 320);
  ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
  x.StartCommand("'" + g_self + "' --flicker", {"QT_QPA_PLATFORM=xcb"}, log.string());
  const std::string owner = x.WaitWindow("^Owner$", 30000);
  ASSERT_FALSE(owner.empty()) << ReadLog(log);

  // The shell's window must be seen both shown and hidden meanwhile, or the
  // rounds proved nothing.
  int shown = 0, hidden = 0;
  for (int round = 0; round < 12 || shown == 0 || hidden == 0; ++round) {
    ASSERT_LT(round, 200) << "the shell's window was never seen " << (shown ? "hidden" : "shown");
    EXPECT_EQ(x.Windows(), std::vector<std::string>{owner}) << "round " << round;
    EXPECT_EQ(x.WaitWindow("", 10000), owner) << "round " << round;
    (x.ShellWindows().empty() ? hidden : shown) += 1;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(x.WaitNewWindow({owner}, 300), "");
  x.StopProgram(10000);
}

// Taps on one spot in a row, as on two buttons that lie one above the
// other in successive dialogs: each reaches the window as it is given.
TEST(ClickOnX, ATapWherePointerAlreadyStandsArrivesAtOnce) {
  pt::TempDir dir;
  const auto log = dir / "presses.out";
  pt::XSession x(240, 320);
  ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
  x.StartCommand("'" + g_self + "' --presses", {"QT_QPA_PLATFORM=xcb"}, log.string());
  ASSERT_FALSE(x.WaitWindow("^Presses$", 30000).empty()) << ReadLog(log);
  const auto presses = [&] {
    const std::string text = ReadLog(log);
    int n = 0;
    for (size_t at = text.find("press 60 70"); at != std::string::npos; at = text.find("press 60 70", at + 1)) ++n;
    return n;
  };
  for (int tap = 1; tap <= 3; ++tap) {
    const auto start = std::chrono::steady_clock::now();
    x.Click(60, 70);
    ASSERT_TRUE(pt::PollUntil([&] { return presses() == tap; }, 10000)) << "tap " << tap << ": " << ReadLog(log);
    // A tool that waits for the pointer to move away from where it stands
    // gives up only after about 15 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8)) << "tap " << tap;
  }
  EXPECT_EQ(x.MoveTo(60, 70), "") << "the pointer stands where it was tapped";
  x.StopProgram(10000);
}

}  // namespace

int main(int argc, char** argv) {
  g_self = std::filesystem::canonical("/proc/self/exe").string();
  if (argc > 1 && std::strcmp(argv[1], "--flicker") == 0) return Flicker(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--presses") == 0) return Presses(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
