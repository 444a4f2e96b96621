// An output that writes down what was played, in order, and whether each
// sound ran to its end or was cut off. Each sound lasts msPerSound (its
// own length when negative), so tests can overlap sounds on purpose.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "common/SoundOutput.h"

class CLoggingSoundOutput : public ISoundOutput {
 public:
  struct Entry {
    CString strName;
    DWORD dwFlags = 0;
    bool bDefaultCue = false;
    bool bCutOff = false;
    bool bFinished = false;
  };

  explicit CLoggingSoundOutput(int msPerSound = 0) : m_nMsPerSound(msPerSound) {}
  bool Play(const SoundRequest& request, const std::atomic<bool>& stop) override;

  std::vector<Entry> Entries() const;
  // Names only, without the folder.
  std::vector<CString> FileNames() const;
  // Waits until count sounds have started and all started ones have ended.
  bool WaitFor(size_t count, int timeoutMs) const;
  void Clear();

 private:
  int m_nMsPerSound;
  mutable std::mutex m_Mutex;
  mutable std::condition_variable m_Changed;
  std::vector<Entry> m_Entries;
};
