// The frame's prompt function, and the progress and prompt dialogs on the
// small and the large screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/UiHarness.h"
#include "common/FrameLink.h"
#include "common/ProgressDlg.h"
#include "common/Progress_SimpleDlg.h"
#include "common/PromptDlg.h"
#include "shell/FramePrompt.h"

using namespace uitest;
namespace fs = std::filesystem;

namespace {

// Each test starts with the application running and the screen at 480x640, so a size left by an
// earlier test does not carry over.
class ProgressPrompt : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    UseScreen(480, 640);
  }
};

// Builds the progress record on the stack and hands its address in WPARAM. SendMessage returns
// only after the dialog has handled the message, so the pointer stays valid for the whole call. A
// nonzero failed marks that step as failed.
void Send(CWnd& dlg, int done, int total, const char16_t* text, int failed = 0) {
  GPSCommandProgress p;
  p.Done = done;
  p.Total = total;
  p.Text = text;
  p.Failed = failed;
  dlg.SendMessage(WM_COMMAND_PROGRESS, reinterpret_cast<WPARAM>(&p), 0);
}

// Each FramePrompt call leaves the frame link pointing at an open prompt. Reading control 1035 of
// the second prompt shows that the second message is the one on screen.
TEST_F(ProgressPrompt, FramePromptReplacesTheOpenPrompt) {
  FrameLink& link = TheFrameLink();
  FramePrompt(u"first");
  CPromptDlg* first = link.promptDlg;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  FramePrompt(u"中央子午线设置错误，请检查！");
  CPromptDlg* second = link.promptDlg;
  ASSERT_NE(second, nullptr);
  CString text;
  second->GetDlgItemText(1035, text);
  EXPECT_EQ(text, CString(u"中央子午线设置错误，请检查！"));
  // OK closes it and the frame holds no prompt any more.
  second->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_EQ(link.promptDlg, nullptr);
  // Lets the messages left by the closed prompt run before the test ends.
  Pump(20);
}

TEST_F(ProgressPrompt, Screenshots) {
  // Each pass opens the same three dialogs at one screen size and names their screenshots by it,
  // for example "progress_240x320".
  for (auto [w, h] : {std::pair{480, 640}, std::pair{240, 320}}) {
    UseScreen(w, h);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    std::vector<std::string> shots;

    CProgressDlg progress;
    // Keeps the dialog open after the sixth of six steps, so its rows and its cancel button can
    // still be read.
    progress.m_bCloseWhenDone = FALSE;
    std::vector<CString> rows;
    bool cancelShown = false;
    RunModal(progress, [&] {
      Send(progress, 1, 6, u"abc");
      Send(progress, 2, 6, u"abc");
      Send(progress, 3, 6, u"abc");
      Send(progress, 4, 6, u"设置差分超时!", 1);
      Send(progress, 5, 6, u"设置数据链成功!");
      Send(progress, 6, 6, u"指令发送完毕！");
      // The rows are read inside the modal loop, before Cancel closes the dialog. The checks below
      // expect four rows for the six steps sent, the first one reading "abc2".
      for (int i = 0; i < progress.m_list.GetItemCount(); ++i) rows.push_back(progress.m_list.GetItemText(i, 0));
      cancelShown = progress.m_cancel.IsWindowVisible();
      shots.push_back(SaveScreenshot(&progress, "progress_" + size));
      Click(&progress, IDCANCEL);
    });
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], CString(u"abc2"));
    EXPECT_TRUE(cancelShown) << "an earlier time-out keeps the sequence failed";

    // Runs modeless: created, shown and destroyed here by hand rather than through RunModal.
    auto* simple = new CProgress_SimpleDlg;
    ASSERT_TRUE(simple->Create());
    simple->CenterWindow();
    simple->ShowWindow(SW_SHOW);
    simple->SetStatusText(u"正在刷新数据...");
    Send(*simple, 37, 100, u"37%");
    Pump(20);
    EXPECT_EQ(simple->m_progressBar.GetPos(), 37);
    shots.push_back(SaveScreenshot(simple, "progress_simple_" + size));
    simple->DestroyWindow();
    delete simple;

    FramePrompt(u"中央子午线设置错误，请检查！");
    Pump(20);
    shots.push_back(SaveScreenshot(TheFrameLink().promptDlg, "prompt_" + size));
    TheFrameLink().promptDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    for (const std::string& s : shots) {
      EXPECT_TRUE(fs::exists(s)) << s;
      std::printf("screenshot %s\n", s.c_str());
    }
  }
  // Puts back the default screen, because the loop ends at 240x320.
  UseScreen(480, 640);
}

}  // namespace
