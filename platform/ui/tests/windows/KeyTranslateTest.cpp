// A key is pre-translated once, from the window that has the focus up to its
// top-level window, however many windows lie between them and whether or
// not the focused control uses the key: a frame's key actions run once per
// key, not once per window the key passes on its way up.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <vector>

#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

// Counts the key releases each window is asked to pre-translate.
template <class Base>
class CCounting : public Base {
 public:
  int ups = 0;
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYUP) ++ups;
    return Base::PreTranslateMessage(msg);
  }
};

struct FocusCase {
  const char* name;
  int focus;  // 0 the top window, 1 the panel, 2 a button in the panel, 3 an edit in the panel
  Qt::Key key;
};

class KeyTranslate : public ::testing::TestWithParam<FocusCase> {};

TEST_P(KeyTranslate, EachWindowOnTheWayPreTranslatesTheKeyOnce) {
  uitest::EnsureApp();
  const FocusCase& c = GetParam();
  CCounting<CWnd> top;
  CCounting<CWnd> panel;
  CCounting<CButton> button;
  CCounting<CEdit> edit;
  ASSERT_TRUE(top.CreateEx(0, nullptr, u"frame", WS_POPUP | WS_VISIBLE, RECT{0, 0, 240, 200}, nullptr, 0));
  ASSERT_TRUE(panel.Create(nullptr, u"panel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{0, 0, 240, 160}, &top, 1));
  ASSERT_TRUE(button.Create(u"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{10, 10, 90, 40}, &panel, 2));
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{10, 50, 150, 80}, &panel, 3));
  top.SetActiveWindow();
  ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &top; }));
  CWnd* focus[] = {&top, &panel, &button, &edit};
  focus[c.focus]->SetFocus();
  ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetFocus() == focus[c.focus]; })) << "focus not taken";

  QWindow* window = top.GetWidget()->window()->windowHandle();
  QTest::keyPress(window, c.key);
  QTest::keyRelease(window, c.key);
  uitest::Pump(20);

  // The windows from the focus up: each asked once; those below it never.
  const int expected[] = {1, c.focus >= 1 ? 1 : 0, c.focus == 2 ? 1 : 0, c.focus == 3 ? 1 : 0};
  EXPECT_EQ(expected[0], top.ups);
  EXPECT_EQ(expected[1], panel.ups);
  EXPECT_EQ(expected[2], button.ups);
  EXPECT_EQ(expected[3], edit.ups);
  top.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Focus, KeyTranslate,
                         ::testing::Values(FocusCase{"TopWindow", 0, Qt::Key_L}, FocusCase{"Panel", 1, Qt::Key_L},
                                           FocusCase{"ButtonIgnoringTheKey", 2, Qt::Key_L},
                                           FocusCase{"ButtonFunctionKey", 2, Qt::Key_F5},
                                           FocusCase{"EditTypingTheKey", 3, Qt::Key_L}),
                         [](const ::testing::TestParamInfo<FocusCase>& i) { return std::string(i.param.name); });

}  // namespace
