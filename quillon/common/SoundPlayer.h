// Playing wave files by name, with the semantics the program relies on:
// a synchronous call returns when its sound has ended (or was cut off), an
// asynchronous one returns at once, and every new sound cuts off the one
// playing (unless SND_NOSTOP is given, which then fails instead). A file
// that cannot be played gives a short cue unless SND_NODEFAULT is given.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "common/SoundOutput.h"
#include "platform/afx.h"

#ifndef SND_SYNC
#define SND_SYNC 0x0000u
#define SND_ASYNC 0x0001u
#define SND_NODEFAULT 0x0002u
#define SND_NOSTOP 0x0010u
#define SND_FILENAME 0x00020000u
#endif

// name null stops the sound that plays. Only file names are played
// (SND_FILENAME); they are device paths.
BOOL PlaySound(LPCTSTR name, HMODULE module, DWORD flags);

class CSoundPlayer {
 public:
  // The program's one player (never destroyed: workers may still speak
  // while the program ends).
  static CSoundPlayer& Instance();

  BOOL Play(LPCTSTR name, DWORD flags);
  void Stop();
  bool IsPlaying() const;

  // The output sounds go to; null chooses again: the ALSA device named by
  // SUITE_SOUND_DEVICE (default "default") when it opens, else silence.
  // SUITE_SOUND_DEVICE=none always chooses silence.
  void SetOutput(std::shared_ptr<ISoundOutput> output);
  std::shared_ptr<ISoundOutput> GetOutput();

 private:
  struct Playback {
    std::atomic<bool> stop{false};
    bool done = false;
  };
  CSoundPlayer() = default;
  // Stops what plays and waits until it has let go of the output.
  void StopLocked(std::unique_lock<std::mutex>& lock);
  void Finish(const std::shared_ptr<Playback>& playback);

  mutable std::mutex m_Mutex;
  std::condition_variable m_Ended;
  std::shared_ptr<Playback> m_pCurrent;
  std::thread m_AsyncThread;
  std::shared_ptr<ISoundOutput> m_pOutput;
};
