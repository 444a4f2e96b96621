// Drives the calling thread's message queue in tests: messages sent, posted
// and timers are handled while the test waits for a condition. Never a fixed
// sleep: the pump returns as soon as the condition holds.
#pragma once

#include <functional>

namespace platform::testing {

// Pumps until cond() holds or timeoutMs have passed; returns cond().
bool PumpUntil(const std::function<bool()>& cond, int timeoutMs);

// Pumps for the whole time (for counting timer ticks over an interval).
void PumpFor(int ms);

}  // namespace platform::testing
