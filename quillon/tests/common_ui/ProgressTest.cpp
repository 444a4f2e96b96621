// The command progress dialog, the simple progress window and the prompt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "support/UiHarness.h"
#include "common/FrameLink.h"
#include "common/ProgressDlg.h"
#include "common/Progress_SimpleDlg.h"
#include "common/PromptDlg.h"

namespace {

// SetUp ensures the application exists before any dialog is built.
class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { uitest::EnsureApp(); }
};

// Sends a record as the receiver manager does (synchronously, by pointer).
LRESULT Send(CWnd& dlg, int done, int total, const char16_t* text, int failed = 0) {
  // The record lives on this stack frame and only its address travels in WPARAM. This works only
  // because SendMessage returns after the dialog has handled it.
  GPSCommandProgress p;
  p.Done = done;
  p.Total = total;
  p.Text = text;
  p.Failed = failed;
  return dlg.SendMessage(WM_COMMAND_PROGRESS, reinterpret_cast<WPARAM>(&p), 0);
}

// Collects the column 0 text of every list row in order.
std::vector<CString> Rows(CProgressDlg& d) {
  std::vector<CString> rows;
  for (int i = 0; i < d.m_list.GetItemCount(); ++i) rows.push_back(d.m_list.GetItemText(i, 0));
  return rows;
}

// Repeated records share one row with a count appended. Three "abc" records, one padded with
// spaces, give "abc2", and the two records beginning 设置数据链 give a row ending in 1. The Total 0
// record adds no row.
TEST_F(ProgressTest, RepeatedMessagesCountAndFailuresAreRed) {
  CProgressDlg dlg;
  dlg.m_bCloseWhenDone = FALSE;
  std::vector<CString> rows;
  COLORREF failedColour = 0, doneColour = 0;
  bool okShown = false, cancelHidden = false;
  QTimer::singleShot(0, qApp, [&] {
    Send(dlg, 1, 5, u"abc");
    Send(dlg, 2, 5, u"abc");
    Send(dlg, 3, 5, u"  abc ");
    Send(dlg, 3, 5, u"设置数据链成功!");
    Send(dlg, 4, 5, u"设置数据链");
    Send(dlg, 4, 0, u"ignored");
    Send(dlg, 4, 5, u"发送失败");
    Send(dlg, 5, 5, u"指令发送完毕！");
    rows = Rows(dlg);
    // Row 2 is red although its record has Failed 0, so here the colour follows the text. The
    // closing row stays uncoloured.
    failedColour = dlg.m_list.GetItemBkColor(2);
    doneColour = dlg.m_list.GetItemBkColor(3);
    okShown = dlg.m_ok.IsWindowVisible();
    cancelHidden = !dlg.m_cancel.IsWindowVisible();
    uitest::Screenshot(dlg.GetWidget(), "progress_dialog_480x640");
    dlg.EndDialog(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], CString(u"abc2"));
  EXPECT_EQ(rows[1], CString(u"设置数据链1"));
  EXPECT_EQ(rows[2], CString(u"发送失败"));
  EXPECT_EQ(rows[3], CString(u"指令发送完毕！"));
  EXPECT_EQ(failedColour, RGB(255, 0, 0));
  EXPECT_EQ(doneColour, CLR_NONE);
  EXPECT_TRUE(okShown);
  EXPECT_TRUE(cancelHidden);
  // With m_bCloseWhenDone FALSE the dialog stays open at the end, shows OK, hides Cancel and never
  // creates a progress bar window.
  EXPECT_EQ(dlg.m_progressBar.GetSafeHwnd(), nullptr);
}

// When the last record reaches Done == Total, the dialog ends itself with IDOK and no button is
// pressed.
TEST_F(ProgressTest, ClosesItselfWhenTheSequenceEndsWell) {
  CProgressDlg dlg;
  QTimer::singleShot(0, qApp, [&] {
    Send(dlg, 1, 2, u"步骤一");
    Send(dlg, 2, 2, u"指令发送完毕！");
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

// Failed = 1 on an earlier record marks the whole sequence failed. At the end Cancel is shown, OK
// stays hidden and the dialog stays open. Another record after the end still leaves OK hidden.
TEST_F(ProgressTest, AnEarlierTimeOutKeepsTheSequenceFailed) {
  CProgressDlg dlg;
  bool cancelShown = false, okHidden = false, stillOpen = false;
  QTimer::singleShot(0, qApp, [&] {
    Send(dlg, 1, 3, u"步骤一超时", 1);
    Send(dlg, 3, 3, u"步骤二成功", 0);
    cancelShown = dlg.m_cancel.IsWindowVisible();
    okHidden = !dlg.m_ok.IsWindowVisible();
    stillOpen = dlg.IsWindowVisible();
    // After the end another record changes no button.
    Send(dlg, 3, 3, u"again", 0);
    okHidden = okHidden && !dlg.m_ok.IsWindowVisible();
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(cancelShown);
  EXPECT_TRUE(okHidden);
  EXPECT_TRUE(stillOpen);
}

// Exposes the manager's m_hProgressWnd to the test.
struct ManageProbe : CGPSManage {
  HWND ProgressWindow() const { return m_hProgressWnd; }
};

// While open, the dialog stores its HWND in the manager reached through TheFrameLink().gpsManage,
// and clears it on closing. The link is reset before the local manager goes out of scope.
TEST_F(ProgressTest, RegistersWithTheReceiverManagerAndLetsGo) {
  ManageProbe manage;
  TheFrameLink().gpsManage = &manage;
  CProgressDlg dlg;
  HWND registered = nullptr;
  QTimer::singleShot(0, qApp, [&] {
    registered = manage.ProgressWindow();
    Send(dlg, 1, 1, u"完成");
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  TheFrameLink().gpsManage = nullptr;
  EXPECT_NE(registered, nullptr);
  EXPECT_EQ(manage.ProgressWindow(), nullptr) << "no reports go to a closed dialog";
}

// Modeless: built with Create and shown without DoModal, so Send is handled right away. Control
// 1081 shows the record's text, and 1080 keeps the status set before it.
TEST_F(ProgressTest, SimpleProgressShowsTheCount) {
  auto* dlg = new CProgress_SimpleDlg;
  ASSERT_TRUE(dlg->Create());
  dlg->ShowWindow(SW_SHOW);
  dlg->SetStatusText(u"正在刷新数据...");
  Send(*dlg, 37, 100, u"37%");
  EXPECT_EQ(dlg->m_progressBar.GetPos(), 37);
  CString count, status;
  dlg->GetDlgItemText(1081, count);
  dlg->GetDlgItemText(1080, status);
  EXPECT_EQ(count, CString(u"37%"));
  EXPECT_EQ(status, CString(u"正在刷新数据..."));
  EXPECT_TRUE(dlg->GetStyle() & WS_CAPTION) << "keeps its caption";
  uitest::Screenshot(dlg->GetWidget(), "progress_simple_480x640");
  dlg->DestroyWindow();
  delete dlg;
}

// A message window counts WM_PROJECTION_SETTING arriving at link.frame. OK on the prompt clears
// link.promptDlg in both rounds, but only the round with projectionPromptPending set posts.
// Pump(30) lets that posted message arrive before the next round.
TEST_F(ProgressTest, PromptClosingPostsTheProjectionSettingsOnlyForThatWarning) {
  CWnd frameWnd;
  ASSERT_TRUE(frameWnd.CreateEx(0, nullptr, u"", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
  int posted = 0;
  platform::MessageWindow counter([&](UINT m, WPARAM, LPARAM) -> LRESULT {
    if (m == WM_PROJECTION_SETTING) ++posted;
    return 0;
  });
  FrameLink& link = TheFrameLink();
  link.frame = counter.GetSafeHwnd();
  for (bool warning : {true, false}) {
    auto* prompt = new CPromptDlg(&frameWnd);
    ASSERT_TRUE(prompt->Create(IDD_PROMPT, &frameWnd));
    prompt->AppendText(u"中央子午线设置错误，请检查！");
    link.promptDlg = prompt;
    link.projectionPromptPending = warning;
    CString text;
    prompt->GetDlgItemText(1035, text);
    EXPECT_EQ(text, CString(u"中央子午线设置错误，请检查！"));
    if (warning) uitest::Screenshot(prompt->GetWidget(), "prompt_480x640");
    prompt->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(link.promptDlg, nullptr);
    uitest::Pump(30);
  }
  EXPECT_EQ(posted, 1);
  link.frame = nullptr;
  frameWnd.DestroyWindow();
}

}  // namespace
