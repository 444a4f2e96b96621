#include "platform/testing/Pump.h"

#include <algorithm>
#include <chrono>

#include "platform/Message.h"

namespace platform::testing {

bool PumpUntil(const std::function<bool()>& cond, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (cond()) return true;
    platform::ProcessQueuedMessages();
    if (cond()) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return cond();
    // The condition may change without a message (another thread's flag):
    // look again at least every few milliseconds.
    platform::WaitForQueue(static_cast<DWORD>(std::min<long long>(left, 5)));
  }
}

void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

}  // namespace platform::testing
