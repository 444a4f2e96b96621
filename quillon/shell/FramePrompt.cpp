/*
 * Keeps at most one prompt open. Any open prompt is unlinked and destroyed before the new one is
 * made, so a failed Create leaves the frame with none.
 */
#include "shell/FramePrompt.h"

#include "common/FrameLink.h"
#include "common/PromptDlg.h"

void FramePrompt(const CString& text) {
  FrameLink& frame = TheFrameLink();
  if (CPromptDlg* open = frame.promptDlg) {
    frame.promptDlg = nullptr;
    open->DestroyWindow();
    delete open;
  }
  CWnd* parent = frame.frame ? CWnd::FromHandle(frame.frame) : nullptr;
  auto* prompt = new CPromptDlg(parent);
  if (!prompt->Create(IDD_PROMPT, parent)) {
    delete prompt;
    return;
  }
  prompt->CenterWindow();
  prompt->ShowWindow(SW_SHOW);
  prompt->UpdateWindow();
  prompt->AppendText(text);
  frame.promptDlg = prompt;
}
