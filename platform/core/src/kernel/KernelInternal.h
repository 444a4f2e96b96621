// Shared inside the kernel sources: the one lock and condition that every
// wait of handles and message queues uses.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/Types.h"

namespace platform::kernel {

using Clock = std::chrono::steady_clock;

std::condition_variable& Changed();

// Waits on Changed() with KernelLock held in lock, until the deadline; a
// deadline of time_point::max() waits without limit.
void WaitChanged(std::unique_lock<std::mutex>& lock, Clock::time_point deadline);

Clock::time_point DeadlineAfter(DWORD timeoutMs);

// Message queues: made for a thread before it runs, released when it ends.
void EnsureQueue(DWORD threadId);
void EndThreadQueue(DWORD threadId);

// Wakes the calling thread's stop descriptors; used by TerminateThread.
void RequestStop(DWORD threadId);

}  // namespace platform::kernel
