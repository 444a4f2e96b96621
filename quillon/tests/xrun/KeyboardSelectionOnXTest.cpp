// The keyboard's text box on a real X server (Xvfb) with real clicks
// (xdotool), at both controller screens: a keyboard opened by a letter or a
// number box starts with the box's whole text selected, drawn as selected,
// so that the first key replaces it and "<-" rubs it out; a tap in the text,
// or the hardware left arrow, keeps the text and puts a caret there, drawn
// in the box; Shift moves nothing.
//
// The child program shows a dialog with a letter, a number and a password
// box over a main window, as the program does, and prints where the box and
// the keyboard's keys lie, the keyboard's text and selection as they change,
// and the box's text once the keyboard closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "common/InputDlg.h"
#include "platform/XSession.h"
#include "platform/testing/Child.h"
#include "platform/testing/Paths.h"
#include "support/UiHarness.h"
#include "support/XWindows.h"

namespace {

namespace pt = platform::testing;

constexpr UINT kSelectionHost = 39931;
constexpr int kLetterBox = 2101, kNumberBox = 2102, kPasswordBox = 2103;
// Keys the cases tap: x s m Shift <- OK, and the pad's 3.
constexpr int kSelectionKeys[] = {1124, 1120, 1102, 1111, 1127, IDOK, 1036};

void RegisterSelectionHost() {
  using namespace platform;
  static const bool once = [] {
    RegisterDialogTemplate(
        DlgTemplate{kSelectionHost,
                    u"Boxes",
                    120,
                    76,
                    u"System",
                    9,
                    DS_MODALFRAME | WS_POPUP | WS_CAPTION,
                    {
                        LText(u"Name", -1, 2, 4, 30, 10),
                        EditText(kLetterBox, 34, 2, 84, 12),
                        LText(u"Height", -1, 2, 20, 30, 10),
                        EditText(kNumberBox, 34, 18, 84, 12),
                        LText(u"Password", -1, 2, 36, 30, 10),
                        EditText(kPasswordBox, 34, 34, 84, 12, ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
                        DefPushButton(u"OK", IDOK, 2, 56, 56, 14),
                        PushButton(u"Back", IDCANCEL, 62, 56, 56, 14),
                    }});
    return true;
  }();
  (void)once;
}

class CSelectionHostDlg : public CDialog {
 public:
  CSelectionHostDlg() : CDialog(kSelectionHost, nullptr) { RegisterSelectionHost(); }
  CEditInput_Char letterBox, passwordBox;
  CEditInput_Number numberBox;
  CString letterText, numberText, passwordText;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kLetterBox, letterBox);
    DDX_Control(dx, kNumberBox, numberBox);
    DDX_Control(dx, kPasswordBox, passwordBox);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    letterBox.SetWindowText(letterText);
    numberBox.SetWindowText(numberText);
    passwordBox.SetWindowText(passwordText);
    // No box opens its keyboard as the dialog opens: the test taps one.
    GetDlgItem(IDOK)->SetFocus();
    return FALSE;
  }
};

QPoint SelectionCentre(QWidget* q) { return q->mapToGlobal(q->rect().center()); }

std::string Quoted(const CString& s) { return "\"" + s.ToUtf8() + "\""; }

// "selection_dialog letter|number|password TEXT": the dialog over a main window at the
// screen the session gives (SUITE_SCREEN), the box holding TEXT.
TEST_CHILD(selection_dialog) {
  if (argc != 3) return 2;
  QApplication app(argc, argv);
  // A steady caret: a blinking one is off in about half the pictures taken,
  // and a few slow pictures in a row may all miss it.
  QGuiApplication::styleHints()->setCursorFlashTime(0);
  int width = 480, height = 640;
  if (const char* screen = std::getenv("SUITE_SCREEN")) std::sscanf(screen, "%dx%d", &width, &height);
  uitest::EnsureApp(width, height);
  uitest::KeepOpeningKeyboard keep;
  CWinApp program(u"keyboard selection on X");
  CWnd main;
  main.CreateEx(0, nullptr, u"main", WS_POPUP | WS_VISIBLE, RECT{0, 0, width, height}, nullptr, 0);
  program.m_pMainWnd = &main;
  main.SetActiveWindow();

  const std::string kind = argv[1];
  CSelectionHostDlg dlg;
  (kind == "number"     ? dlg.numberText
   : kind == "password" ? dlg.passwordText
                        : dlg.letterText) = CString::FromUtf8(argv[2]);
  CEdit& box = kind == "number"     ? static_cast<CEdit&>(dlg.numberBox)
               : kind == "password" ? static_cast<CEdit&>(dlg.passwordBox)
                                    : dlg.letterBox;

  int keyboards = 0;
  bool boxPrinted = false;
  CInputDlg* shown = nullptr;
  std::string state, active;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!dlg.GetSafeHwnd()) return;
    if (!boxPrinted && box.GetWidget()->isVisible()) {
      const QPoint c = SelectionCentre(box.GetWidget());
      std::printf("BOX %d %d\n", c.x(), c.y());
      boxPrinted = true;
    }
    CInputDlg* kb = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* k = w->isVisible() ? dynamic_cast<CInputDlg*>(CWnd::FromWidget(w)) : nullptr) kb = k;
    if (kb && kb != shown && kb->activeEdit) {
      shown = kb;
      std::printf("KEYBOARD %d", ++keyboards);
      for (int id : kSelectionKeys) {
        const QPoint c = SelectionCentre(kb->GetDlgItem(id)->GetWidget());
        std::printf(" %d %d", c.x(), c.y());
      }
      std::printf("\n");
    }
    if (kb && kb->activeEdit) {
      // The text box's caret: its rectangle on the screen, and a point a
      // little right of the text's end on its line.
      auto* m = qobject_cast<QPlainTextEdit*>(kb->textEdit.GetWidget());
      QRect caret;
      QPoint end;
      if (m) {
        QTextCursor c = m->textCursor();
        caret = QRect(m->viewport()->mapToGlobal(m->cursorRect().topLeft()), m->cursorRect().size());
        c.movePosition(QTextCursor::End);
        const QRect r = m->cursorRect(c);
        end = m->viewport()->mapToGlobal(QPoint(r.right() + 6, r.center().y()));
      }
      CString t;
      kb->activeEdit->GetWindowText(t);
      int s = 0, e = 0;
      kb->activeEdit->GetSel(s, e);
      const QColor hl = kb->activeEdit->GetWidget()->palette().color(QPalette::Active, QPalette::Highlight);
      std::ostringstream line;
      line << "KBTEXT " << s << " " << e << " " << (CWnd::GetFocus() == kb->activeEdit) << " " << caret.x() << " "
           << caret.y() << " " << caret.height() << " " << end.x() << " " << end.y() << " " << hl.red() << " "
           << hl.green() << " " << hl.blue() << " " << kb->upperCase << " text " << Quoted(t);
      if (line.str() != state) std::printf("%s\n", (state = line.str()).c_str());
    }
    CWnd* front = CWnd::GetActiveWindow();
    const std::string now = !front                                       ? "none"
                            : front == &dlg                              ? "dialog"
                            : dynamic_cast<CInputDlg*>(front) != nullptr ? "keyboard"
                                                                         : "other";
    if (now != active) {
      active = now;
      CString t;
      box.GetWindowText(t);
      std::printf("ACTIVE %s box %s\n", active.c_str(), Quoted(t).c_str());
    }
    std::fflush(stdout);
  });
  watch.start(10);
  dlg.DoModal();
  program.m_pMainWnd = nullptr;
  main.DestroyWindow();
  return 0;
}

// The last line that starts with the word, whole; empty when there is none.
std::string LastLine(const std::string& out, const std::string& word) {
  std::istringstream in(out);
  std::string last;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(word, 0) == 0) last = line;
  return last;
}

// The numbers of the last KBTEXT line: start, end, focused, caret x, y,
// height, end-of-text x, y, highlight r, g, b, capitals.
std::vector<long> KeyboardState(const std::string& out) {
  std::vector<long> v;
  uitest::PrintedLine(LastLine(out, "KBTEXT"), "KBTEXT", &v);
  return v;
}

std::string KeyboardText(const std::string& out) {
  const std::string l = LastLine(out, "KBTEXT");
  const size_t at = l.find(" text ");
  return at == std::string::npos ? "" : l.substr(at + 6);
}

// How many pixels of the colour a picture of the screen shows inside the rectangle.
int PixelsOf(const QImage& screen, const QRect& r, QRgb colour) {
  int n = 0;
  for (int y = std::max(0, r.top()); y <= std::min(screen.height() - 1, r.bottom()); ++y)
    for (int x = std::max(0, r.left()); x <= std::min(screen.width() - 1, r.right()); ++x)
      if ((screen.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
  return n;
}

// Whether a caret stands at x on the lines y .. y+h-1: a dark column one
// pixel wide (a light pixel beside it) over most of the line's height.
bool CaretDrawn(const QImage& screen, int x, int y, int h) {
  if (x < 1 || x + 1 >= screen.width()) return false;
  auto dark = [&](int px, int py) { return qGray(screen.pixel(px, py)) < 100; };
  int rows = 0;
  for (int yy = y + 1; yy < y + h - 1 && yy < screen.height(); ++yy)
    if (dark(x, yy) && (!dark(x - 1, yy) || !dark(x + 1, yy))) ++rows;
  return rows >= (h - 2) * 2 / 3;
}

enum class Step { Key, TextEnd, LeftArrow };
struct Tap {
  Step step;
  int key;         // index into kSelectionKeys for Step::Key
  int keeps = -1;  // where the caret stands after it, the text kept; -1: not looked at
};
constexpr int kX = 0, kS = 1, kM = 2, kShift = 3, kBack = 4, kPad3 = 6;

struct SelectionCase {
  const char* name;
  const char* box;  // letter, number or password
  const char* text;
  std::vector<Tap> taps;
  const char* typed;
};

struct SelectionParam {
  SelectionCase c;
  int width, height;
};

void PrintTo(const SelectionParam& p, std::ostream* os) { *os << p.c.name << " at " << p.width << "x" << p.height; }

class KeyboardSelectionOnX : public ::testing::TestWithParam<SelectionParam> {};

TEST_P(KeyboardSelectionOnX, TheBoxTextStartsSelectedAndTheCaretStandsWhereTapped) {
  const SelectionCase& c = GetParam().c;
  const int width = GetParam().width, height = GetParam().height;
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  pt::TempDir dir;
  const auto log = dir / "dialog.out";
  pt::XSession x(width, height);
  ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
  x.StartCommand(pt::ChildCommand("selection_dialog") + " " + c.box + " '" + c.text + "'", {"QT_QPA_PLATFORM=xcb"},
                 log.string());
  const auto out = [&] { return uitest::ReadPrinted(log); };

  std::vector<long> box;
  ASSERT_TRUE(pt::PollUntil(
      [&] { return uitest::PrintedLine(out(), "ACTIVE dialog") && uitest::PrintedLine(out(), "BOX", &box); }, 30000))
      << "the dialog did not come up:\n"
      << out();
  x.Click(box[0], box[1]);
  std::vector<long> keys;
  ASSERT_TRUE(pt::PollUntil([&] { return uitest::PrintedLine(out(), "KEYBOARD 1", &keys); }, 10000))
      << "the tap on the box opened no keyboard:\n"
      << out();
  ASSERT_EQ(keys.size(), 2 * std::size(kSelectionKeys)) << out();
  ASSERT_TRUE(pt::PollUntil([&] { return LastLine(out(), "ACTIVE").rfind("ACTIVE keyboard", 0) == 0; }, 10000))
      << out();

  // The box's whole text stands selected, and the selection is drawn.
  const int length = static_cast<int>(std::strlen(c.text));
  std::vector<long> st;
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        st = KeyboardState(out());
        return st.size() == 12u && st[2] == 1;
      },
      10000))
      << "the keyboard's box does not have the focus:\n"
      << out();
  EXPECT_EQ(KeyboardText(out()), std::string("\"") + c.text + "\"");
  EXPECT_EQ(st[0], 0) << "the selection does not start at the text's start";
  EXPECT_EQ(st[1], length) << "the whole text is not selected";
  if (length > 0 && std::strcmp(c.box, "password") != 0) {
    const QRgb highlight = qRgb(st[8], st[9], st[10]);
    // The line of the text, from its start (a box's width to the left of
    // its end is past the box's left edge) to its end.
    const QRect line(static_cast<int>(st[6]) - 6 - width / 2, static_cast<int>(st[7]) - 2, width / 2, 5);
    QImage shot;
    EXPECT_TRUE(pt::PollUntil(
        [&] {
          return PixelsOf(shot = x.Grab("keyboard_selection_" + std::string(c.name) + "_" + size), line, highlight) >
                 10;
        },
        5000))
        << "no selection drawn on the text's line " << line.x() << "," << line.y() << " " << line.width() << "x"
        << line.height();
  }

  for (const Tap& t : c.taps) {
    const std::string before = LastLine(out(), "KBTEXT");
    switch (t.step) {
      case Step::Key:
        x.Click(keys[2 * t.key], keys[2 * t.key + 1]);
        break;
      case Step::TextEnd:
        x.Click(st[6], st[7]);
        break;
      case Step::LeftArrow:
        x.Key("Left");
        break;
    }
    // Settled: the key (which takes the focus as the pen comes down) has
    // acted and given the box the focus back.
    ASSERT_TRUE(pt::PollUntil(
        [&] {
          const std::string s = out();
          return LastLine(s, "KBTEXT") != before && KeyboardState(s).at(2) == 1;
        },
        10000))
        << "the tap changed nothing in the keyboard's box, or left it without the focus:\n"
        << out();
    st = KeyboardState(out());
    if (t.keeps >= 0) {
      // The text is kept; the caret stands in it, drawn, where it was put.
      if (t.step != Step::Key || t.key != kShift) EXPECT_EQ(KeyboardText(out()), std::string("\"") + c.text + "\"");
      EXPECT_EQ(st[0], st[1]) << "the selection did not give way to a caret";
      EXPECT_EQ(st[0], t.keeps) << "the caret does not stand where it was put";
      EXPECT_TRUE(pt::PollUntil(
          [&] {
            return CaretDrawn(x.Grab("keyboard_caret_" + std::string(c.name) + "_" + size), static_cast<int>(st[3]),
                              static_cast<int>(st[4]), static_cast<int>(st[5]));
          },
          5000))
          << "no caret drawn at " << st[3] << "," << st[4];
    }
  }
  EXPECT_EQ(KeyboardText(out()), std::string("\"") + c.typed + "\"") << out();

  // OK hands the typed text to the box.
  x.Click(keys[2 * 5], keys[2 * 5 + 1]);
  EXPECT_TRUE(pt::PollUntil(
      [&] { return LastLine(out(), "ACTIVE") == std::string("ACTIVE dialog box \"") + c.typed + "\""; }, 10000))
      << out();
  x.StopProgram(10000);
}

const SelectionCase kSelectionCases[] = {
    {"key_replaces", "letter", "abd", {{Step::Key, kX}}, "x"},
    {"tap_at_end", "letter", "abd", {{Step::TextEnd, 0, 3}, {Step::Key, kX}}, "abdx"},
    {"left_arrow", "letter", "abd", {{Step::LeftArrow, 0, 0}, {Step::Key, kX}}, "xabd"},
    {"backspace_rubs_out", "letter", "abd", {{Step::Key, kBack}, {Step::Key, kM}}, "m"},
    {"tap_then_backspace", "letter", "abd", {{Step::TextEnd, 0, 3}, {Step::Key, kBack}, {Step::Key, kM}}, "abm"},
    {"shift_moves_nothing",
     "letter",
     "",
     {{Step::Key, kShift, 0}, {Step::Key, kS}, {Step::Key, kShift, 1}, {Step::Key, kM}},
     "Sm"},
    {"pad_replaces", "number", "1.25", {{Step::Key, kPad3}}, "3"},
    {"password_shift_keeps_selection", "password", "pw", {{Step::Key, kShift}, {Step::Key, kX}}, "X"},
};

std::vector<SelectionParam> SelectionParams() {
  std::vector<SelectionParam> v;
  for (const SelectionCase& c : kSelectionCases)
    for (auto [w, h] : {std::pair{480, 640}, std::pair{240, 320}}) v.push_back({c, w, h});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Screens, KeyboardSelectionOnX, ::testing::ValuesIn(SelectionParams()),
                         [](const ::testing::TestParamInfo<SelectionParam>& info) {
                           return std::string(info.param.c.name) + "_" + std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
