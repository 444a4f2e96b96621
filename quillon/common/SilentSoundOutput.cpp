/*
 * Waits out each wave's length in 5 ms steps, ending early when stop is set. A request without a
 * wave returns false at once.
 */
#include "common/SilentSoundOutput.h"

#include <chrono>
#include <thread>

bool CSilentSoundOutput::Play(const SoundRequest& request, const std::atomic<bool>& stop) {
  if (!request.pWave) return false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(request.pWave->DurationMs());
  while (!stop.load() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return true;
}
