// The display-settings dialog and the two help dialogs, driven as a user
// would, with screenshots at both screen sizes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include "support/UiHarness.h"
#include "common/HelpDlg.h"
#include "common/InputDlg.h"
#include "common/Help_TowerDlg.h"
#include "common/ViewSettingDlg.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

// Runs act inside the dialog's modal loop once it is shown.
void WhenOpen(CDialog& dlg, std::function<void()> act) {
  // The zero-delay timer can only fire once an event loop runs, which here is DoModal's, so
  // WhenOpen must be called before DoModal. The lambda then waits up to 3 s for the window to
  // exist and be visible, pumps 20 ms more so the dialog's start-up work settles, and runs act.
  // dlg is captured by reference and must outlive the modal call.
  QTimer::singleShot(0, qApp, [&dlg, act] {
    uitest::PumpUntil([&] { return dlg.GetSafeHwnd() && dlg.IsWindowVisible(); }, 3000);
    uitest::Pump(20);
    act();
  });
}

// GetDlgItem's result is used without a null check, so id must name a control that the dialog
// really has.
bool Enabled(CDialog& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
// The 10 ms pump lets handlers queued by the tap, such as enable changes, run before the caller
// checks anything.
void TapItem(CDialog& dlg, int id) {
  uitest::Tap(dlg.GetDlgItem(id)->GetWidget());
  uitest::Pump(10);
}
// The text is set directly, with no keystrokes and no on-screen keyboard, as a typed value would
// end up.
void SetText(CDialog& dlg, int id, const char16_t* text) { dlg.GetDlgItem(id)->SetWindowText(text); }

// Cancels every on-screen keyboard that opens while it lives (a number box
// that gets the focus back after a failed check opens one).
class KeyboardCanceller {
 public:
  // Every 10 ms the active window is checked: only a visible CInputDlg is counted and ended with
  // IDCANCEL, so a keyboard opened by a focus change cannot block the dialog's modal loop. timer_
  // is a member, so it is destroyed with the canceller and its callback cannot run after the
  // canceller is gone.
  KeyboardCanceller() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* kb = dynamic_cast<CInputDlg*>(CWnd::GetActiveWindow());
      if (!kb || !kb->GetSafeHwnd() || !kb->IsWindowVisible()) return;
      ++count_;
      kb->EndDialog(IDCANCEL);
    });
    timer_.start();
  }
  int Count() const { return count_; }

 private:
  QTimer timer_;
  int count_ = 0;
};

class HelpDialogs : public ::testing::Test {
 protected:
  void SetUp() override { uitest::EnsureApp(); }
  void TearDown() override { uitest::UseScreen(480, 640); }
};

// Each entry in seen pairs the enable state of the code edit 1156 and the count edit 1019 after
// one step; the states are checked only after DoModal returns. Content ends as 0 because tapping
// 1133 clears the 1134 radio that Content 1 had checked, and Type ends as 1 because tapping 1090
// brings back the state seen at opening.
TEST_F(HelpDialogs, DisplaySettingsEnableTheEditOfTheChosenWay) {
  CViewSettingDlg dlg;
  dlg.m_par.Content = 1;
  dlg.m_par.Type = 1;
  dlg.m_par.Code = u"TREE";
  dlg.m_par.LastPtCount = 20;
  struct Seen {
    bool code, count;
  };
  std::vector<Seen> seen;
  CString codeShown;
  int contentChecked = -1;
  WhenOpen(dlg, [&] {
    dlg.GetDlgItem(1156)->GetWindowText(codeShown);
    contentChecked = dlg.IsDlgButtonChecked(1134);
    seen.push_back({Enabled(dlg, 1156), Enabled(dlg, 1019)});  // opened with Type 1
    TapItem(dlg, 1062);                                         // "显示最后"
    seen.push_back({Enabled(dlg, 1156), Enabled(dlg, 1019)});
    TapItem(dlg, 1133);  // a label radio applies the rule without changing it
    seen.push_back({Enabled(dlg, 1156), Enabled(dlg, 1019)});
    TapItem(dlg, 1004);  // "显示所有点"
    seen.push_back({Enabled(dlg, 1156), Enabled(dlg, 1019)});
    TapItem(dlg, 1090);
    seen.push_back({Enabled(dlg, 1156), Enabled(dlg, 1019)});
    uitest::SaveScreenshot(dlg.GetWidget(), "view_setting_480x640");
    TapItem(dlg, IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(codeShown, CString(u"TREE"));
  EXPECT_EQ(contentChecked, 1);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_TRUE(seen[0].code);
  EXPECT_FALSE(seen[0].count);
  EXPECT_FALSE(seen[1].code);
  EXPECT_TRUE(seen[1].count);
  EXPECT_FALSE(seen[2].code);
  EXPECT_TRUE(seen[2].count);
  EXPECT_FALSE(seen[3].code);
  EXPECT_FALSE(seen[3].count);
  EXPECT_TRUE(seen[4].code);
  EXPECT_FALSE(seen[4].count);
  EXPECT_EQ(dlg.m_par.Content, 0);
  EXPECT_EQ(dlg.m_par.Type, 1);
  EXPECT_EQ(dlg.m_par.Code, CString(u"TREE"));
  EXPECT_EQ(dlg.m_par.LastPtCount, 20);
}

// 101 is refused with one message naming the limit 100 while the dialog stays open; 100 is then
// accepted, so the upper bound is inclusive. The second dialog shows that 0 is accepted too.
TEST_F(HelpDialogs, CountOutsideZeroToHundredKeepsTheDialogOpen) {
  platform::testing::MessageBoxRecorder boxes;
  KeyboardCanceller keyboards;
  CViewSettingDlg dlg;
  dlg.m_par.Type = 2;
  bool openAfter101 = false;
  WhenOpen(dlg, [&] {
    SetText(dlg, 1019, u"101");
    TapItem(dlg, IDOK);
    // The failed check gives the focus back to the count box, which opens a keyboard; waiting for
    // the canceller to close it keeps the next tap from landing behind the keyboard.
    uitest::PumpUntil([&] { return keyboards.Count() > 0; }, 2000);
    openAfter101 = dlg.GetSafeHwnd() && dlg.IsWindowVisible();
    SetText(dlg, 1019, u"100");
    TapItem(dlg, IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(openAfter101);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Texts()[0].Find(u"100"), -1) << boxes.Texts()[0].ToUtf8();
  EXPECT_EQ(dlg.m_par.LastPtCount, 100);

  CViewSettingDlg zero;
  zero.m_par.Type = 2;
  WhenOpen(zero, [&] {
    SetText(zero, 1019, u"0");
    TapItem(zero, IDOK);
  });
  ASSERT_EQ(zero.DoModal(), IDOK);
  EXPECT_EQ(zero.m_par.LastPtCount, 0);
  // The recorder spans both dialogs, so a count still at one shows that 0 added no message.
  EXPECT_EQ(boxes.Shown().size(), 1u);
}

// Radios and the code edit are changed on screen and the dialog is then cancelled; every field of
// m_par must keep the value it was given before DoModal.
TEST_F(HelpDialogs, CancelLeavesTheRecordAsGiven) {
  CViewSettingDlg dlg;
  dlg.m_par.Content = 0;
  dlg.m_par.Type = 2;
  dlg.m_par.Code = u"A";
  dlg.m_par.LastPtCount = 7;
  WhenOpen(dlg, [&] {
    TapItem(dlg, 1134);
    TapItem(dlg, 1090);
    SetText(dlg, 1156, u"CHANGED");
    TapItem(dlg, IDCANCEL);
  });
  ASSERT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_par.Content, 0);
  EXPECT_EQ(dlg.m_par.Type, 2);
  EXPECT_EQ(dlg.m_par.Code, CString(u"A"));
  EXPECT_EQ(dlg.m_par.LastPtCount, 7);
}

// Sixty lines are enough text to need a vertical scroll bar at 480 x 640; the text must come back
// unchanged after a key press, and the dialog must have no caption.
TEST_F(HelpDialogs, HelpTextScrollsAndCannotBeChanged) {
  CHelpDlg dlg;
  CString text;
  for (int i = 1; i <= 60; ++i) {
    CString line;
    line.Format(u"%d. 输入规则：里程按米输入，角度按度分秒输入。\r\n", i);
    text += line;
  }
  dlg.m_strHelpText = text;
  CString shown, afterTyping;
  int scrollMax = 0;
  bool readOnly = false, captionGone = false;
  WhenOpen(dlg, [&] {
    CWnd* edit = dlg.GetDlgItem(1034);
    edit->GetWindowText(shown);
    readOnly = (edit->GetStyle() & ES_READONLY) != 0;
    captionGone = (dlg.GetStyle() & WS_CAPTION) == 0;
    // A typed character changes nothing.
    edit->SetFocus();
    // The key event goes straight to the edit's widget whatever holds the focus, so the read-only
    // style is the only thing that can keep the text unchanged.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(edit->GetWidget(), &key);
    edit->GetWindowText(afterTyping);
    // The widget's child scroll bars are searched and the largest vertical maximum is kept; a
    // maximum of 0 means the text fits without scrolling.
    for (QScrollBar* bar : edit->GetWidget()->findChildren<QScrollBar*>())
      if (bar->orientation() == Qt::Vertical) scrollMax = std::max(scrollMax, bar->maximum());
    uitest::SaveScreenshot(dlg.GetWidget(), "help_480x640");
    TapItem(dlg, IDCANCEL);
  });
  ASSERT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(shown, text);
  EXPECT_EQ(afterTyping, text);
  EXPECT_TRUE(readOnly);
  EXPECT_TRUE(captionGone);
  EXPECT_GT(scrollMax, 0) << "a long text scrolls";
  EXPECT_EQ(dlg.m_strHelpText, text);
}

// The picture is grabbed while the dialog is open. Pixels are counted whose colour matches exactly
// with the alpha byte masked off, and more than 100 must be found.
TEST_F(HelpDialogs, TowerHelpShowsItsPictureAndCloses) {
  CHelp_TowerDlg dlg;
  QImage shot;
  WhenOpen(dlg, [&] {
    shot = dlg.GetWidget()->grab().toImage();
    uitest::SaveScreenshot(dlg.GetWidget(), "help_tower_480x640");
    TapItem(dlg, IDCANCEL);
  });
  ASSERT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_FALSE(shot.isNull());
  // The picture's blue corner marks are there.
  int blue = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if ((shot.pixel(x, y) & 0xffffff) == 0x4070c0u) ++blue;
  EXPECT_GT(blue, 100);
}

// Each dialog lives in its own block, so it is destroyed before the next one opens. Only
// screenshots and cancelling are done at 240 x 320, and TearDown brings back the large screen.
TEST_F(HelpDialogs, SmallScreenScreenshots) {
  uitest::UseScreen(240, 320);
  {
    CViewSettingDlg dlg;
    dlg.m_par.Type = 2;
    WhenOpen(dlg, [&] {
      uitest::SaveScreenshot(dlg.GetWidget(), "view_setting_240x320");
      TapItem(dlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
  {
    CHelpDlg dlg;
    dlg.m_strHelpText = u"里程：按米输入。\r\n角度：度.分秒。";
    WhenOpen(dlg, [&] {
      uitest::SaveScreenshot(dlg.GetWidget(), "help_240x320");
      TapItem(dlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
  {
    CHelp_TowerDlg dlg;
    WhenOpen(dlg, [&] {
      uitest::SaveScreenshot(dlg.GetWidget(), "help_tower_240x320");
      TapItem(dlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
}

}  // namespace
