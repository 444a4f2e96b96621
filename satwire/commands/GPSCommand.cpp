/*
 * Sends commands to a receiver over `serialPort`, with no reply handling in the code shown here.
 * Each public call first checks `PortOpen()` and returns 0 when the port is closed.
 * `SetCutoffAngle`, `SetDifferentialMode` and `Process_OnTimer` send nothing here and only report
 * whether the port is open. `Write` and `SendAtRates` are shared helpers that pause through
 * `m_Sleep`. `DelayedInitialize` counts ticks in `tickCount` and runs `Initialize` once. `Queue`
 * only appends a step to `commandQueue`.
 */
#include "satwire/GPSCommand.h"

#include <chrono>
#include <thread>

// The default sleeper blocks the calling thread for the given number of milliseconds.
CGPSCommand::CGPSCommand()
    : m_Sleep([](DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }) {}

int CGPSCommand::Send(const BYTE* data, int length) {
  if (!PortOpen() || !data || length <= 0) return 0;
  return serialPort->WritePort(data, length);
}

int CGPSCommand::Send(CString text) {
  if (!PortOpen()) return 0;
  text.Trim();
  if (text.IsEmpty()) return 0;
  return serialPort->WritePort(text);
}

int CGPSCommand::SetCutoffAngle(int) { return PortOpen() ? 1 : 0; }

int CGPSCommand::SetDifferentialMode(int, int, int, int) { return PortOpen() ? 1 : 0; }

int CGPSCommand::Process_OnTimer() { return PortOpen() ? 1 : 0; }

// Does not check `PortOpen()`; the callers shown here check it first.
void CGPSCommand::Write(const CString& command, DWORD pauseMs) {
  serialPort->WritePort(command);
  if (pauseMs) Pause(pauseMs);
}

// Leaves the port at the last rate in the list, so a caller must set the rate it wants afterwards.
void CGPSCommand::SendAtRates(const std::function<void()>& send, std::initializer_list<int> rates, DWORD pauseMs) {
  for (int rate : rates) {
    serialPort->SetBaud(rate);
    send();
    if (pauseMs) Pause(pauseMs);
  }
}

// For example, with `tickCount` starting at 0, the 11th call makes it 11 (more than 10) and runs
// `Initialize`. Setting `initialized` to 1 keeps it from running again, and the result of
// `Initialize` is ignored.
int CGPSCommand::DelayedInitialize() {
  if (!PortOpen()) return 0;
  ++tickCount;
  if (initialized == 0 && tickCount > 10) {
    initialized = 1;
    Initialize();
  }
  return 1;
}

void CGPSCommand::Queue(const CString& command, const CString& expectedReply, int resend, int timeout,
                        const CString& description) {
  GPSCommandItem item;
  item.command = command;
  item.expectedReply = expectedReply;
  item.resendInterval = resend;
  item.timeoutTicks = timeout;
  item.description = description;
  commandQueue.Add(item);
}
