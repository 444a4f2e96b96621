#include "common/LoggingSoundOutput.h"

#include <chrono>
#include <thread>

// Records each Play call as an entry under the mutex, then waits out the sound's length in 2 ms
// steps while watching stop. Afterwards it marks the entry finished, and cut off if stop ended it.
// Each change is announced on m_Changed, which WaitFor sleeps on.
bool CLoggingSoundOutput::Play(const SoundRequest& request, const std::atomic<bool>& stop) {
  size_t index = 0;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    Entry e;
    e.strName = request.strName;
    e.dwFlags = request.dwFlags;
    e.bDefaultCue = request.bDefaultCue;
    m_Entries.push_back(e);
    // The index is kept rather than a reference, because later push_backs from other calls can
    // move the vector's storage.
    index = m_Entries.size() - 1;
  }
  m_Changed.notify_all();
  // Example: built with msPerSound 50, every sound lasts 50 ms. With -1, a 300 ms wave lasts 300
  // ms, and a request without a wave lasts 0 ms.
  const int ms = m_nMsPerSound >= 0 ? m_nMsPerSound : (request.pWave ? request.pWave->DurationMs() : 0);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  bool cut = false;
  while (std::chrono::steady_clock::now() < end) {
    if (stop.load()) {
      cut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Entries[index].bCutOff = cut;
    m_Entries[index].bFinished = true;
  }
  m_Changed.notify_all();
  return true;
}

std::vector<CLoggingSoundOutput::Entry> CLoggingSoundOutput::Entries() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Entries;
}

std::vector<CString> CLoggingSoundOutput::FileNames() const {
  std::vector<CString> names;
  for (const Entry& e : Entries()) {
    const int slash = e.strName.ReverseFind(u'\\');
    names.push_back(slash >= 0 ? e.strName.Mid(slash + 1) : e.strName);
  }
  return names;
}

bool CLoggingSoundOutput::WaitFor(size_t count, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(m_Mutex);
  return m_Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    if (m_Entries.size() < count) return false;
    for (const Entry& e : m_Entries)
      if (!e.bFinished) return false;
    return true;
  });
}

void CLoggingSoundOutput::Clear() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Entries.clear();
}
