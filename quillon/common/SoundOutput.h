// Where played sounds go: the audio device, nowhere (no device), or a log
// (tests). One sound plays at a time; the player hands over one sound and
// a flag that asks the output to stop early.
#pragma once

#include <atomic>

#include "common/WaveFile.h"
#include "platform/afx.h"

struct SoundRequest {
  CString strName;              // the name the caller passed (a device path)
  DWORD dwFlags = 0;            // the caller's SND_ flags
  bool bDefaultCue = false;     // the named sound could not be read: the cue plays instead
  const CWaveFile* pWave = nullptr;
};

class ISoundOutput {
 public:
  virtual ~ISoundOutput() = default;
  // Plays to the end or until stop is set; returns false when the sound
  // could not be played at all.
  virtual bool Play(const SoundRequest& request, const std::atomic<bool>& stop) = 0;
};
