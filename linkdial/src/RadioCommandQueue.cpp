/*
 * Sends queued commands one at a time. Next makes the oldest pending item current and writes it
 * through the main dialog's port. OnTick counts its time-out down, then reports the failure text
 * and moves on.
 */
#include "RadioCommandQueue.h"

#include "LinkdialDlg.h"

BOOL CRadioCommandQueue::Next() {
  current.Reset();
  if (items.empty()) return FALSE;
  current = items.front();
  current.active = 1;
  items.erase(items.begin());
  Execute();
  return TRUE;
}

void CRadioCommandQueue::Execute() {
  if (current.kind != 2 || current.command.IsEmpty() || !g_pLinkdialDlg) return;
  CRadioSerialPort& port = g_pLinkdialDlg->m_port;
  if (port.IsOpen()) port.WritePort(current.command);
}

bool CRadioCommandQueue::IsBusy() const {
  return current.active != 0 || !current.command.IsEmpty() || !items.empty();
}

void CRadioCommandQueue::OnTick() {
  if (!IsBusy()) return;
  // With 4 ticks, the failure shows on the fifth tick (4 to 0, then the report).
  if (current.timeoutTicks > 0) {
    --current.timeoutTicks;
  } else if (current.timeoutTicks == 0) {
    current.timeoutTicks = -1;
    if (g_pLinkdialDlg) g_pLinkdialDlg->ShowStatus(current.failureText);
    Next();
  }
}
