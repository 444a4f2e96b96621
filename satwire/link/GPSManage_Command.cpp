// Receiver manager: acknowledged command sequences with progress reports.
#include <string>

#include "platform/Message.h"
#include "satwire/GPSManage.h"

namespace {
// Received text waiting for a line end is bounded: a receiver that sends
// binary data during a sequence must not grow it without limit.
constexpr int kMaxRxText = 8192;

int ResendPeriod(int interval) { return (interval < 1 || interval > 1000) ? 3 : interval; }
}  // namespace

void CGPSManage::Cmd_SetMessagepar(HWND window, UINT message) {
  m_hProgressWnd = window;
  m_nProgressMsg = message;
}

int CGPSManage::Cmd_SendMessage(CString text) {
  m_Progress.Text = text;
  // No window (or one that is gone): the report is dropped.
  if (m_hProgressWnd && IsWindow(m_hProgressWnd))
    SendMessage(m_hProgressWnd, m_nProgressMsg, reinterpret_cast<WPARAM>(&m_Progress), 0);
  return 1;
}

int CGPSManage::Cmd_Start(CString title) {
  if (!m_Command) return 0;
  if (m_Command->commandQueue.IsEmpty()) {
    m_CmdRunning = 0;
    return 0;
  }
  m_CmdRunning = 1;
  int total = 0;
  for (INT_PTR i = 0; i < m_Command->commandQueue.GetSize(); ++i) total += m_Command->commandQueue[i].timeoutTicks;
  m_Progress.Total = total;
  m_Progress.Done = 0;
  m_Progress.Text.Empty();
  // Each sequence starts unfailed: a failure belongs to the sequence it
  // happened in.
  m_Progress.Failed = 0;
  Cmd_SendMessage(title);
  Cmd_GetNext();
  return 1;
}

int CGPSManage::Cmd_Stop() {
  m_CmdRunning = 0;
  Cmd_Clear();
  if (m_Command) m_Command->commandQueue.RemoveAll();
  m_Progress.Done = m_Progress.Total;
  Cmd_SendMessage(_T("指令发送完毕！"));
  return 1;
}

void CGPSManage::Cmd_Clear() {
  m_CurrentCmd.command.Empty();
  m_CurrentCmd.expectedReply.Empty();
  m_CurrentCmd.description.Empty();
  m_CurrentCmd.timeoutTicks = -1;
}

int CGPSManage::Cmd_GetNext() {
  m_Progress.Done += m_CurrentCmd.timeoutTicks;
  Cmd_Clear();
  if (!m_Command || m_Command->commandQueue.IsEmpty()) return 0;
  m_CurrentCmd = m_Command->commandQueue[0];
  m_Command->commandQueue.RemoveAt(0);
  Cmd_Send();
  return 1;
}

int CGPSManage::Cmd_Send() {
  if (!m_Port.IsOpen()) return 0;
  if (!m_CurrentCmd.command.IsEmpty()) {
    m_Port.WritePort(m_CurrentCmd.command);
    if (!m_CurrentCmd.description.IsEmpty()) Cmd_SendMessage(m_CurrentCmd.description + _T("..."));
  }
  return 1;
}

void CGPSManage::CommandTick() {
  if (m_CurrentCmd.command.IsEmpty() && m_Command->commandQueue.IsEmpty()) {
    Cmd_Stop();
  } else if (m_CurrentCmd.timeoutTicks < 0) {
    // Flagged before the report, so that the dialog sees the failure with
    // its text.
    m_Progress.Failed = 1;
    if (!m_CurrentCmd.description.IsEmpty()) Cmd_SendMessage(m_CurrentCmd.description + _T("超时!"));
    Cmd_GetNext();
  } else {
    ++m_Progress.Done;
    --m_CurrentCmd.timeoutTicks;
    if (m_CurrentCmd.timeoutTicks % ResendPeriod(m_CurrentCmd.resendInterval) == 0) Cmd_Send();
  }
}

int CGPSManage::Cmd_Process_RevMsg(const BYTE* data, long count) {
  if (!m_CmdRunning || !m_Command) return 0;
  if (!data || count <= 0) return 1;
  std::string bytes(reinterpret_cast<const char*>(data), static_cast<size_t>(count));
  const size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  m_RxText += CString::FromAnsi(bytes);

  for (;;) {
    int end = m_RxText.Find(u'\n');
    if (end < 0) end = m_RxText.Find(u'\r');
    if (end < 0) break;
    const CString line = m_RxText.Left(end);
    m_RxText = m_RxText.Mid(end + 1);
    if (line.IsEmpty() || !m_Command) continue;
    if (m_Command->commandQueue.IsEmpty() && m_CurrentCmd.command.IsEmpty() && m_CurrentCmd.expectedReply.IsEmpty()) {
      if (m_CmdRunning) Cmd_Stop();
      continue;
    }
    if (!m_CmdRunning) continue;
    // An empty reply is matched by any non-empty line.
    if (m_CurrentCmd.expectedReply.IsEmpty() || line.Find(m_CurrentCmd.expectedReply) >= 0) {
      m_Progress.Failed = 0;
      if (!m_CurrentCmd.description.IsEmpty()) Cmd_SendMessage(m_CurrentCmd.description + _T("成功!"));
      Cmd_GetNext();
    }
  }
  if (m_RxText.GetLength() > kMaxRxText) m_RxText = m_RxText.Right(kMaxRxText);
  return 1;
}
