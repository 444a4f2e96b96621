// The keyboard at a dialog's opening, on a real X server (Xvfb) with real
// clicks (xdotool), at both controller screens: the new-project dialog and
// the point entry open with their name box focused, and that box's keyboard
// stands in front of the dialog once the dialog is on the screen. Its Cancel
// gives the dialog back with the box focused and no second keyboard; a tap
// on the box opens it again, and what is typed there lands in the box.
//
// The child program shows the dialog over a main window, as the program
// does, and leaves the opening keyboard to the test: it prints where the
// box and the keyboard's keys lie, each keyboard that opens, the active
// window, the focus and the box's text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/InputDlg.h"
#include "common/KeyboardExchange.h"
#include "coordsys/InputCoordinateDlg.h"
#include "platform/DialogDriver.h"
#include "platform/XSession.h"
#include "platform/testing/Child.h"
#include "platform/testing/Paths.h"
#include "project/ProjectNewDlg.h"
#include "support/UiHarness.h"
#include "support/XWindows.h"

namespace {

namespace pt = platform::testing;

constexpr int kOpeningNameBox = 1006;
constexpr int kOpeningKeyA = 1105, kOpeningKeyB = 1104, kOpeningKeyCE = 1130;

QPoint OpeningCentre(CWnd* w) {
  QWidget* q = w->GetWidget();
  return q->mapToGlobal(q->rect().center());
}

// "opening_dialog project|point": the dialog over a main window at the
// screen the session gives (SUITE_SCREEN).
TEST_CHILD(opening_dialog) {
  if (argc != 2) return 2;
  QApplication app(argc, argv);
  int width = 480, height = 640;
  if (const char* screen = std::getenv("SUITE_SCREEN")) std::sscanf(screen, "%dx%d", &width, &height);
  uitest::EnsureApp(width, height);
  uitest::KeepOpeningKeyboard keep;
  CWinApp program(u"opening keyboard on X");
  CWnd main;
  main.CreateEx(0, nullptr, u"main", WS_POPUP | WS_VISIBLE, RECT{0, 0, width, height}, nullptr, 0);
  program.m_pMainWnd = &main;
  main.SetActiveWindow();

  CProjectNewDlg project;
  CInputCoordinateDlg point;
  point.SetCoordinate(u"P7", 0, 0, 0);
  CDialog& dlg = std::strcmp(argv[1], "point") == 0 ? static_cast<CDialog&>(point) : project;

  std::set<HWND> keyboards;
  int focused = -1;
  std::string active;
  CString text;
  bool box = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!dlg.GetSafeHwnd()) return;
    CWnd* name = dlg.GetDlgItem(kOpeningNameBox);
    if (!box && name && name->GetWidget()->isVisible()) {
      const QPoint c = OpeningCentre(name);
      std::printf("BOX %d %d\n", c.x(), c.y());
      box = true;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* kb = w->isVisible() ? dynamic_cast<CInputDlg*>(CWnd::FromWidget(w)) : nullptr;
      if (!kb || !keyboards.insert(kb->GetSafeHwnd()).second) continue;
      // Whether the dialog was on the screen when its keyboard came up.
      QWindow* dialogWindow = dlg.GetWidget()->window()->windowHandle();
      const bool dialogShown = dlg.IsWindowVisible() && dialogWindow && dialogWindow->isExposed();
      const QPoint ok = OpeningCentre(kb->GetDlgItem(IDOK)), cancel = OpeningCentre(kb->GetDlgItem(IDCANCEL)),
                   ce = OpeningCentre(kb->GetDlgItem(kOpeningKeyCE)), a = OpeningCentre(kb->GetDlgItem(kOpeningKeyA)),
                   b = OpeningCentre(kb->GetDlgItem(kOpeningKeyB));
      std::printf("KEYBOARD %zu %d %d %d %d %d %d %d %d %d %d %d %d text \"%s\"\n", keyboards.size(), dialogShown,
                  OpeningKeyboard() == kb, ok.x(), ok.y(), cancel.x(), cancel.y(), ce.x(), ce.y(), a.x(), a.y(), b.x(),
                  b.y(), kb->typedText.ToUtf8().c_str());
    }
    CWnd* front = CWnd::GetActiveWindow();
    const std::string now = !front                                       ? "none"
                            : front == &dlg                              ? "dialog"
                            : dynamic_cast<CInputDlg*>(front) != nullptr ? "keyboard"
                                                                         : "other";
    if (now != active) std::printf("ACTIVE %s\n", (active = now).c_str());
    CString t;
    if (name) name->GetWindowText(t);
    if (t != text) std::printf("TEXT \"%s\"\n", (text = t).ToUtf8().c_str());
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
  main.DestroyWindow();
  return 0;
}

// The last line that starts with the word, whole; empty when there is none.
std::string OpeningLast(const std::string& out, const std::string& word) {
  std::istringstream in(out);
  std::string last;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(word, 0) == 0) last = line;
  return last;
}

// Whether the program printed `what` after the line that starts with `marker`.
bool OpeningAfter(const std::string& out, const std::string& what, const std::string& marker) {
  const size_t from = out.find(marker);
  return from != std::string::npos && out.find(what, from) != std::string::npos;
}

struct OpeningCase {
  const char* dialog;
  const char* initial;  // the name box's text as the dialog opens ("" for the day's name)
  int width, height;
};

class OpeningKeyboardOnX : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(OpeningKeyboardOnX, TheNameBoxOpensItsKeyboardInFrontOfTheShownDialog) {
  const OpeningCase& c = GetParam();
  const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
  pt::TempDir dir;
  const auto log = dir / "dialog.out";
  pt::XSession x(c.width, c.height);
  ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
  x.StartCommand(pt::ChildCommand("opening_dialog") + " " + c.dialog, {"QT_QPA_PLATFORM=xcb"}, log.string());
  const auto out = [&] { return uitest::ReadPrinted(log); };

  // The keyboard comes up by itself, on the box's text, once the dialog is
  // shown, and takes the input: the screen's clicks reach it.
  std::vector<long> kb;
  ASSERT_TRUE(pt::PollUntil([&] { return uitest::PrintedLine(out(), "KEYBOARD 1", &kb); }, 30000))
      << "no keyboard as the dialog opened:\n"
      << out();
  ASSERT_EQ(kb.size(), 12u) << out();
  EXPECT_EQ(kb[0], 1) << "the keyboard came up before its dialog was on the screen";
  EXPECT_EQ(kb[1], 1) << "the keyboard is not the one the dialog's opening brought up";
  const std::string first = OpeningLast(out(), "KEYBOARD 1");
  if (*c.initial)
    EXPECT_NE(first.find(std::string("text \"") + c.initial + "\""), std::string::npos) << first;
  else
    EXPECT_EQ(first.find("text \"\""), std::string::npos) << "the keyboard is not the name box's: " << first;
  ASSERT_TRUE(pt::PollUntil([&] { return OpeningAfter(out(), "ACTIVE keyboard", "KEYBOARD 1"); }, 10000)) << out();
  x.Screenshot("opening_keyboard_" + std::string(c.dialog) + "_" + size);
  const std::string before = OpeningLast(out(), "TEXT");

  // Cancel: the dialog is back with the box focused and its text as it was,
  // and no second keyboard; a key typed now goes into the box.
  x.Click(kb[4], kb[5]);
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        const std::string s = out();
        return OpeningAfter(s, "ACTIVE dialog", "KEYBOARD 1") && OpeningLast(s, "FOCUS") == "FOCUS 1006";
      },
      10000))
      << "the dialog did not get the focus back on its name box:\n"
      << out();
  EXPECT_EQ(OpeningLast(out(), "TEXT"), before) << "the keyboard's Cancel changed the box";
  x.Key("End");
  x.Type("z");
  ASSERT_TRUE(pt::PollUntil([&] { return OpeningLast(out(), "TEXT").find("z\"") != std::string::npos; }, 10000))
      << "the key typed after the keyboard did not reach the box:\n"
      << out();
  EXPECT_FALSE(uitest::PrintedLine(out(), "KEYBOARD 2")) << "the focus coming back opened a second keyboard:\n"
                                                         << out();

  // A tap on the focused box opens it again; what is typed lands in the box.
  std::vector<long> box;
  ASSERT_TRUE(uitest::PrintedLine(out(), "BOX", &box));
  x.Click(box[0], box[1]);
  std::vector<long> again;
  ASSERT_TRUE(pt::PollUntil([&] { return uitest::PrintedLine(out(), "KEYBOARD 2", &again); }, 10000))
      << "the tap on the focused box opened no keyboard:\n"
      << out();
  ASSERT_EQ(again.size(), 12u);
  EXPECT_EQ(again[1], 0) << "a tap's keyboard taken for the opening one";
  ASSERT_TRUE(pt::PollUntil([&] { return OpeningAfter(out(), "ACTIVE keyboard", "KEYBOARD 2"); }, 10000)) << out();
  for (int key : {6, 8, 10}) {  // CE, a, b
    x.Click(again[key], again[key + 1]);
  }
  x.Click(again[2], again[3]);  // OK
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        const std::string s = out();
        return OpeningLast(s, "TEXT") == "TEXT \"ab\"" && OpeningAfter(s, "ACTIVE dialog", "KEYBOARD 2") &&
               OpeningLast(s, "FOCUS") == "FOCUS 1006";
      },
      10000))
      << "the typed name is not in the focused box:\n"
      << out();
  x.Type("c");
  EXPECT_TRUE(pt::PollUntil([&] { return OpeningLast(out(), "TEXT") == "TEXT \"abc\""; }, 10000)) << out();
  EXPECT_FALSE(uitest::PrintedLine(out(), "KEYBOARD 3")) << "the focus coming back opened another keyboard:\n" << out();
}

INSTANTIATE_TEST_SUITE_P(Screens, OpeningKeyboardOnX,
                         ::testing::Values(OpeningCase{"project", "", 480, 640}, OpeningCase{"project", "", 240, 320},
                                           OpeningCase{"point", "P7", 480, 640}, OpeningCase{"point", "P7", 240, 320}),
                         [](const ::testing::TestParamInfo<OpeningCase>& info) {
                           return std::string(info.param.dialog) + "_" + std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
