// The focus and the keyboard edits, on a real X server (Xvfb) with real
// clicks (xdotool), in the new-project dialog: a tap on the name box, which
// has the focus as the dialog opens, opens its keyboard, and so does the
// next tap once that keyboard is cancelled; a name typed on the on-screen
// keyboard, then the next box tapped at once, as a quick user does: that box
// gets the focus and opens its keyboard.
//
// The test program starts itself again with --show-boxes as the program that
// shows the dialog: it prints where the boxes and the keyboard's keys are on
// the screen, each focus change and each keyboard that opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "common/InputDlg.h"
#include "platform/DialogDriver.h"
#include "platform/XSession.h"
#include "platform/testing/Child.h"
#include "platform/testing/Paths.h"
#include "project/ProjectNewDlg.h"
#include "support/UiHarness.h"
#include "support/XWindows.h"

namespace {

namespace pt = platform::testing;
std::string g_self;

// ---------------------------------------------------------------- the shown dialog

QPoint Centre(CWnd* w) {
  QWidget* q = w->GetWidget();
  return q->mapToGlobal(q->rect().center());
}

// With --main the dialog opens over a main window, as in the program.
int ShowBoxes(int argc, char** argv) {
  QApplication app(argc, argv);
  uitest::EnsureApp(480, 640);
  const bool withMain = argc > 2 && std::strcmp(argv[2], "--main") == 0;
  CWinApp program(u"focus on X");
  CWnd main;
  if (withMain) {
    main.CreateEx(0, nullptr, u"main", WS_POPUP | WS_VISIBLE, RECT{0, 0, 480, 640}, nullptr, 0);
    program.m_pMainWnd = &main;
    main.SetActiveWindow();
  }
  CProjectNewDlg dlg;
  CString operatorText;
  std::set<HWND> keyboards;
  int focused = 0;
  bool ready = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!dlg.GetSafeHwnd() || !dlg.IsWindowVisible()) return;
    // The keyboard that the name box opens as the dialog comes up is the
    // harness's to answer: the taps begin once it is gone.
    CWnd* const opening = pt::OpeningWindowToAnswer();
    if (!ready && (opening || CWnd::GetActiveWindow() != &dlg)) return;
    if (!ready) {
      for (int id : {1006, 1047, 1046}) {
        const QPoint c = Centre(dlg.GetDlgItem(id));
        std::printf("BOX %d %d %d\n", id, c.x(), c.y());
      }
      std::printf("READY\n");
      ready = true;
      focused = -1;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* kb = w->isVisible() ? dynamic_cast<CInputDlg*>(CWnd::FromWidget(w)) : nullptr;
      if (!kb || kb == opening || !keyboards.insert(kb->GetSafeHwnd()).second) continue;
      const QPoint ok = Centre(kb->GetDlgItem(IDOK)), cancel = Centre(kb->GetDlgItem(IDCANCEL)),
                   a = Centre(kb->GetDlgItem(1105));
      std::printf("KEYBOARD %zu %d %d %d %d %d %d text \"%s\"\n", keyboards.size(), ok.x(), ok.y(), cancel.x(),
                  cancel.y(), a.x(), a.y(), kb->typedText.ToUtf8().c_str());
    }
    CString text;
    dlg.GetDlgItem(1047)->GetWindowText(text);
    if (text != operatorText) std::printf("TEXT 1047 \"%s\"\n", (operatorText = text).ToUtf8().c_str());
    CWnd* f = CWnd::GetFocus();
    const int id = f && f->GetParent() == &dlg ? f->GetDlgCtrlID() : 0;
    if (id != focused) std::printf("FOCUS %d\n", focused = id);
    std::fflush(stdout);
  });
  watch.start(10);
  const INT_PTR result = dlg.DoModal();
  std::printf("RESULT %d\n", static_cast<int>(result));
  std::fflush(stdout);
  program.m_pMainWnd = nullptr;
  if (withMain) main.DestroyWindow();
  return 0;
}

// ---------------------------------------------------------------- the test

// Whether the program printed `what` after the line that starts with `marker`.
bool PrintedAfter(const std::filesystem::path& log, const std::string& what, const std::string& marker) {
  const std::string out = uitest::ReadPrinted(log);
  const size_t from = out.find(marker);
  return from != std::string::npos && out.find(what, from) != std::string::npos;
}

// Starts the shown dialog (with the options) and, once it is up, taps the
// operator box: where the instrument box lies and the first keyboard's keys.
void TapOperatorBox(pt::XSession& x, const std::filesystem::path& log, const std::string& options,
                    std::vector<long>& instrument, std::vector<long>& keyboard) {
  ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
  x.StartCommand("'" + g_self + "' --show-boxes" + options, {"QT_QPA_PLATFORM=xcb"}, log.string());
  std::vector<long> box;
  ASSERT_TRUE(pt::PollUntil([&] { return uitest::PrintedLine(uitest::ReadPrinted(log), "READY"); }, 30000))
      << uitest::ReadPrinted(log);
  ASSERT_TRUE(uitest::PrintedLine(uitest::ReadPrinted(log), "BOX 1047", &box));
  ASSERT_TRUE(uitest::PrintedLine(uitest::ReadPrinted(log), "BOX 1046", &instrument));
  x.Click(box[0], box[1]);
  ASSERT_TRUE(
      pt::PollUntil([&] { return uitest::PrintedLine(uitest::ReadPrinted(log), "KEYBOARD 1", &keyboard); }, 10000))
      << uitest::ReadPrinted(log);
  ASSERT_EQ(keyboard.size(), 6u);
}

// The whole line that starts with the words; empty when there is none.
std::string WholeLine(const std::string& out, const std::string& words) {
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(words, 0) == 0) return line;
  return {};
}

// The name box has the focus as the dialog opens; a tap on it opens its
// keyboard, and after that keyboard was cancelled (the box keeps the focus)
// the next tap opens it again.
TEST(FocusOnX, TheFocusedNameBoxOpensItsKeyboardWhenTapped) {
  pt::TempDir dir;
  const auto log = dir / "boxes.out";
  pt::XSession x(480, 640);
  ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
  x.StartCommand("'" + g_self + "' --show-boxes --main", {"QT_QPA_PLATFORM=xcb"}, log.string());
  std::vector<long> name;
  ASSERT_TRUE(pt::PollUntil([&] { return uitest::PrintedLine(uitest::ReadPrinted(log), "READY"); }, 30000))
      << uitest::ReadPrinted(log);
  ASSERT_TRUE(uitest::PrintedLine(uitest::ReadPrinted(log), "BOX 1006", &name));
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    const std::string keyboard = "KEYBOARD " + std::to_string(n);
    ASSERT_TRUE(pt::PollUntil([&] { return PrintedAfter(log, "FOCUS 1006", n == 1 ? "READY" : "KEYBOARD 1"); }, 10000))
        << "the name box does not have the focus:\n"
        << uitest::ReadPrinted(log);
    if (n == 1) x.Screenshot("focused_name_box");
    x.Click(name[0], name[1]);
    std::vector<long> keys;
    ASSERT_TRUE(pt::PollUntil([&] { return uitest::PrintedLine(uitest::ReadPrinted(log), keyboard, &keys); }, 10000))
        << "the tap on the focused name box opened no keyboard:\n"
        << uitest::ReadPrinted(log);
    ASSERT_EQ(keys.size(), 6u);
    EXPECT_EQ(WholeLine(uitest::ReadPrinted(log), keyboard).find("text \"\""), std::string::npos)
        << "the keyboard is not the name box's (which holds the day's name)";
    if (n == 1) x.Screenshot("focused_name_box_keyboard");
    x.Click(keys[2], keys[3]);  // Cancel
  }
  EXPECT_TRUE(pt::PollUntil([&] { return PrintedAfter(log, "FOCUS 1006", "KEYBOARD 2"); }, 10000))
      << uitest::ReadPrinted(log);
}

TEST(FocusOnX, TheBoxTappedRightAfterAKeyboardEditGetsTheFocus) {
  pt::TempDir dir;
  const auto log = dir / "boxes.out";
  pt::XSession x(480, 640);
  // The name box has the focus when the dialog opens: the operator box is
  // the first one tapped, the instrument box the next.
  std::vector<long> next, keyboard;
  ASSERT_NO_FATAL_FAILURE(TapOperatorBox(x, log, "", next, keyboard));
  x.Click(keyboard[4], keyboard[5]);  // "a"
  x.Click(keyboard[0], keyboard[1]);  // OK
  x.Click(next[0], next[1]);
  x.Screenshot("focus_after_keyboard");
  // The second keyboard is the instrument box's: it opens on that box's
  // empty text (the operator box holds the "a" typed).
  std::vector<long> second;
  ASSERT_TRUE(
      pt::PollUntil([&] { return uitest::PrintedLine(uitest::ReadPrinted(log), "KEYBOARD 2", &second); }, 10000))
      << "no keyboard after the tap on the instrument box:\n"
      << uitest::ReadPrinted(log);
  EXPECT_TRUE(PrintedAfter(log, "text \"\"", "KEYBOARD 2")) << "the keyboard is not the instrument box's:\n"
                                                            << uitest::ReadPrinted(log);
  // Its Cancel leaves the focus on the instrument box.
  x.Click(second[2], second[3]);
  EXPECT_TRUE(pt::PollUntil([&] { return PrintedAfter(log, "FOCUS 1046", "KEYBOARD 2"); }, 10000))
      << "the instrument box does not have the focus:\n"
      << uitest::ReadPrinted(log);
}

// The program's dialogs open over its main window, and the keyboard belongs
// to the dialog in front: once the keyboard closed the dialog is active
// again, its box has the focus and the keys typed next go into it.
TEST(FocusOnX, TheDialogUnderTheKeyboardTakesTheKeysTypedNext) {
  pt::TempDir dir;
  const auto log = dir / "boxes.out";
  pt::XSession x(480, 640);
  std::vector<long> instrument, keyboard;
  ASSERT_NO_FATAL_FAILURE(TapOperatorBox(x, log, " --main", instrument, keyboard));
  x.Click(keyboard[4], keyboard[5]);  // "a"
  x.Click(keyboard[0], keyboard[1]);  // OK
  ASSERT_TRUE(pt::PollUntil(
      [&] { return PrintedAfter(log, "FOCUS 1047", "KEYBOARD 1") && PrintedAfter(log, "TEXT 1047 \"a\"", "READY"); },
      10000))
      << "the operator box does not have the focus back:\n"
      << uitest::ReadPrinted(log);
  x.Type("b");
  EXPECT_TRUE(
      pt::PollUntil([&] { return uitest::ReadPrinted(log).find("TEXT 1047 \"ab\"") != std::string::npos; }, 10000))
      << "the key typed after the keyboard did not reach the box:\n"
      << uitest::ReadPrinted(log);
  x.Screenshot("typing_after_keyboard");
  EXPECT_EQ(uitest::ReadPrinted(log).find("KEYBOARD 2"), std::string::npos)
      << "the focus coming back opened a second keyboard";
}

}  // namespace

int main(int argc, char** argv) {
  g_self = std::filesystem::canonical("/proc/self/exe").string();
  if (int code = 0; pt::RunChildIfAsked(argc, argv, &code)) return code;
  if (argc > 1 && std::strcmp(argv[1], "--show-boxes") == 0) return ShowBoxes(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
