// Hardware keys through the frame's hook, pressed on the windows as the
// keyboard gives them: a record key stores on release, not on press; with
// the recording dialog in front the key goes to it and no second store
// starts; Up steps back in point stakeout and does nothing in point survey;
// F1 never reaches a focused edit, which another window in front is handed
// the key instead; the decimal pair on a controller without the vendor
// library; the frame's own Look key; the key list kept to four.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "CommandSupport.h"
#include "common/HotkeyConfig.h"
#include "platform/KeyHook.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "project/Project.h"
#include "record/RecordPositionDlg.h"
#include "support/UiHarness.h"
#include "support/ViewRecorder.h"

namespace {

using cmdtest::CommandFrameTest;

// A window in front of the frame that records the key messages handed to
// it (1832 with the key message and the key).
class KeyRecorder : public uitest::ViewRecorder {
 public:
  KeyRecorder() {
    MoveWindow(0, 0, 200, 120);
    ShowWindow(SW_SHOW);
  }
};

class CKeyCountEdit : public CEdit {
 public:
  std::vector<UINT> downs;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) {
    downs.push_back(key);
    CEdit::OnKeyDown(key, repeat, flags);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKeyCountEdit, CEdit)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

QWindow* WindowOf(CWnd* w) { return w->GetWidget()->window()->windowHandle(); }

class KeyFrameTest : public CommandFrameTest {
 protected:
  void SetUp() override {
    CommandFrameTest::SetUp();
    MakeFrame(true);
    CreateProject(0);
    HotkeyConfigData keys;
    keys.SavelandformHotkey = 112;  // F1
    keys.UpHotkey = 38;
    keys.LookHotkey = 'L';
    frame_->m_HotkeyConfig.SetData(keys);
    ASSERT_TRUE(frame_->InstallKeyboardHook());
    Activate(frame_);
  }
  void Activate(CWnd* w) {
    w->SetActiveWindow();
    ASSERT_TRUE(uitest::PumpUntil([w] { return CWnd::GetActiveWindow() == w; })) << "window not activated";
  }
  void Press(CWnd* w, Qt::Key key) { QTest::keyPress(WindowOf(w), key); }
  void Release(CWnd* w, Qt::Key key) { QTest::keyRelease(WindowOf(w), key); }
  void Loose() {
    StoreCondition loose;
    loose.PosState = 1;
    loose.HRMS = 100.0;
    loose.VRMS = 100.0;
    loose.AgeOfDiff = 999;
    loose.SmoothNumber = 1;
    frame_->m_RecordConfig.SetStoreCondition_LandForm(loose);
  }
};

TEST_F(KeyFrameTest, RecordKeyStoresOnReleaseAndTheDialogInFrontTakesTheNextKey) {
  OpenReceiver();
  Loose();
  frame_->m_CurrentPosition = cmdtest::FixAt(1000.0, 2000.0, 30.0, 20.0);
  platform::testing::MessageBoxRecorder boxes;
  int dialogs = 0;
  bool forwarded = false;
  uitest::OnNextDialog<CRecordPositionDlg>([&](CRecordPositionDlg& d) {
    ++dialogs;
    forwarded = frame_->m_hWndKeyForward == d.GetSafeHwnd();
    // One more epoch completes the average; then the surveyor presses F1
    // again, which the dialog takes as its OK.
    frame_->m_CurrentPosition = cmdtest::FixAt(1000.2, 2000.2, 30.2, 21.0);
    ::SendMessage(d.GetSafeHwnd(), WM_POSITION_UPDATE, reinterpret_cast<WPARAM>(&frame_->m_CurrentPosition),
                  POSITION_NEW_FIX);
    EXPECT_TRUE(uitest::PumpUntil([&] { return d.m_Smooth.IsFinished() != FALSE; }));
    EXPECT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &d; }));
    // A new project proposes no name: the surveyor types one, and the pole.
    d.SetDlgItemText(1006, u"K1");
    d.SetDlgItemText(1020, u"1.8");
    Press(&d, Qt::Key_F1);
    Release(&d, Qt::Key_F1);
    // A dialog the key did not close would keep the test in its loop.
    if (!uitest::PumpUntil([&] { return !d.IsWindowVisible(); }, 3000)) {
      ADD_FAILURE() << "F1 did not confirm the recording dialog";
      d.EndDialog(IDCANCEL);
    }
  });
  Press(frame_, Qt::Key_F1);
  uitest::Pump(100);
  EXPECT_EQ(dialogs, 0) << "nothing on the press";
  EXPECT_EQ(Sql("select count(*) from Point;"), "0\n");
  Release(frame_, Qt::Key_F1);
  ASSERT_TRUE(uitest::PumpUntil([&] { return dialogs == 1 && Sql("select count(*) from Point;") == "1\n"; }, 10000));
  uitest::Pump(200);
  EXPECT_TRUE(forwarded) << "the recording dialog asked for the keys";
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(Sql("select count(*) from Point;"), "1\n") << "no second store started";
  EXPECT_TRUE(frame_->m_bHotkeyEnable);
  EXPECT_EQ(frame_->m_arrKeySequence.GetSize(), 0) << "emptied after a record action";
  EXPECT_EQ(Sql("select NAME from Point;"), "K1\n");
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
}

TEST_F(KeyFrameTest, UpStepsBackInPointStakeoutAndDoesNothingInPointSurvey) {
  OpenReceiver();
  for (int type : {WORK_POINT_STAKEOUT, WORK_POINT_SURVEY}) {
    SCOPED_TRACE(testing::Message() << "work type " << type);
    frame_->SetWorkType(type, 0);
    Activate(frame_);
    view_->actions.clear();
    Press(frame_, Qt::Key_Up);
    Release(frame_, Qt::Key_Up);
    uitest::Pump(100);
    const long steps = std::count(view_->actions.begin(), view_->actions.end(), VIEW_STAKEOUT_PREVIOUS);
    EXPECT_EQ(steps, type == WORK_POINT_STAKEOUT ? 1 : 0);
  }
}

TEST_F(KeyFrameTest, WithoutAReceiverKeysAreDroppedButFunctionKeysStillSwallowed) {
  KeyRecorder other;
  CKeyCountEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{10, 10, 150, 40}, &other, 1));
  frame_->m_hWndKeyForward = other.GetSafeHwnd();
  Activate(&other);
  edit.SetFocus();
  ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetFocus() == &edit; }));
  Press(&other, Qt::Key_F1);
  Release(&other, Qt::Key_F1);
  uitest::Pump(100);
  EXPECT_TRUE(edit.downs.empty()) << "F1 never reaches a focused edit";
  EXPECT_TRUE(other.commands.empty()) << "no receiver: the frame drops the key";
  frame_->m_hWndKeyForward = nullptr;
}

TEST_F(KeyFrameTest, AnotherWindowInFrontIsHandedTheKeysAsTheyCame) {
  OpenReceiver();
  KeyRecorder other;
  CKeyCountEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{10, 10, 150, 40}, &other, 1));
  frame_->m_hWndKeyForward = other.GetSafeHwnd();
  Activate(&other);
  edit.SetFocus();
  ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetFocus() == &edit; }));
  Press(&other, Qt::Key_F1);
  Release(&other, Qt::Key_F1);
  Press(&other, Qt::Key_A);
  Release(&other, Qt::Key_A);
  ASSERT_TRUE(uitest::PumpUntil([&] { return other.commands.size() >= 4; }));
  EXPECT_EQ(other.commands, (std::vector<std::pair<WPARAM, LPARAM>>{
                            {WM_KEYDOWN, 112}, {WM_KEYUP, 112}, {WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}}));
  EXPECT_EQ(edit.downs, (std::vector<UINT>{'A'})) << "F1 swallowed, A typed";
  EXPECT_EQ(Sql("select count(*) from Point;"), "0\n") << "no store from a key meant for another window";
  frame_->m_hWndKeyForward = nullptr;
}

TEST_F(KeyFrameTest, DecimalPairWithoutTheVendorLibraryPostsTheApplicationKey) {
  ASSERT_FALSE(frame_->m_DeviceInfo.IsOK()) << "the host has no vendor library";
  Press(frame_, Qt::Key_Super_L);
  EXPECT_TRUE(frame_->m_bHookDecimalArmed);
  Release(frame_, Qt::Key_Super_L);
  EXPECT_TRUE(frame_->m_bHookDecimalArmed) << "both halves of the first key are the pair's";
  Press(frame_, Qt::Key_F9);
  EXPECT_FALSE(frame_->m_bHookDecimalArmed);
  EXPECT_FALSE(frame_->m_bSendDecimalKey);
  Release(frame_, Qt::Key_F9);
  uitest::Pump(50);
  EXPECT_FALSE(frame_->m_bSendDecimalKey);
}

TEST_F(KeyFrameTest, LookKeyReleasedOnTheFrameOpensTheDataAndTheKeyListKeepsFour) {
  platform::testing::MessageBoxRecorder boxes;
  const UINT idd = DialogOf([&] {
    Press(frame_, Qt::Key_L);
    Release(frame_, Qt::Key_L);
    uitest::Pump(300);
  });
  EXPECT_NE(idd, 0u) << "the record list opened";
  // The key passed the bars between the focus and the frame: one release,
  // one entry, one record list.
  ASSERT_EQ(frame_->m_arrKeySequence.GetSize(), 1);
  EXPECT_EQ(frame_->m_arrKeySequence[0], 'L');
  frame_->m_arrKeySequence.RemoveAll();
  const Qt::Key keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5};
  for (size_t i = 0; i < 5; ++i) {
    Press(frame_, keys[i]);
    Release(frame_, keys[i]);
    uitest::Pump(20);
    EXPECT_LE(frame_->m_arrKeySequence.GetSize(), 4);
  }
  ASSERT_EQ(frame_->m_arrKeySequence.GetSize(), 1) << "emptied before the fifth";
  EXPECT_EQ(frame_->m_arrKeySequence[0], '5');
}

}  // namespace
