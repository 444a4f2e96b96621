/*
 * Implements PlaySound over one process-wide player. Each call loads the named wave, or a cue tone
 * in its place, then picks the output once and stops whatever is playing. It then plays either on
 * the calling thread or on a single worker thread. All state is guarded by m_Mutex: m_pCurrent is
 * the playback that may still be running, and its stop flag is what the output polls. The done
 * flag and the m_Ended condition let a stopper wait until the output has been let go.
 */
#include "common/SoundPlayer.h"

#include <cstdlib>

#include "common/AlsaSoundOutput.h"
#include "common/SilentSoundOutput.h"

BOOL PlaySound(LPCTSTR name, HMODULE, DWORD flags) { return CSoundPlayer::Instance().Play(name, flags); }

CSoundPlayer& CSoundPlayer::Instance() {
  // Allocated once and never deleted, so detached workers can still reach the player while statics
  // are torn down.
  static CSoundPlayer* player = new CSoundPlayer;
  return *player;
}

std::shared_ptr<ISoundOutput> CSoundPlayer::GetOutput() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  // Chosen lazily under the lock, so concurrent first calls create a single output; a null left by
  // SetOutput makes the next call choose again.
  if (!m_pOutput) {
    const char* env = std::getenv("SUITE_SOUND_DEVICE");
    const std::string device = env && *env ? env : "default";
    if (device != "none" && CAlsaSoundOutput::DeviceExists(device))
      m_pOutput = std::make_shared<CAlsaSoundOutput>(device);
    else
      m_pOutput = std::make_shared<CSilentSoundOutput>();
  }
  return m_pOutput;
}

void CSoundPlayer::SetOutput(std::shared_ptr<ISoundOutput> output) {
  // Stopping first makes the sound in flight let go of the old output before it is replaced.
  Stop();
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_pOutput = std::move(output);
}

bool CSoundPlayer::IsPlaying() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_pCurrent && !m_pCurrent->done;
}

void CSoundPlayer::StopLocked(std::unique_lock<std::mutex>& lock) {
  // Loops because the lock is dropped while waiting or joining, and a new sound may start
  // meanwhile; it returns only when nothing plays and no worker thread is held.
  for (;;) {
    if (m_pCurrent && !m_pCurrent->done) {
      std::shared_ptr<Playback> playing = m_pCurrent;
      playing->stop = true;
      m_Ended.wait(lock, [&] { return playing->done; });
      continue;
    }
    if (m_AsyncThread.joinable()) {
      std::thread worker = std::move(m_AsyncThread);
      // The lock is released for the join because the worker's Finish needs the mutex; when the
      // caller is that worker itself it detaches, since a thread cannot join itself.
      lock.unlock();
      if (worker.get_id() == std::this_thread::get_id())
        worker.detach();
      else
        worker.join();
      lock.lock();
      continue;
    }
    return;
  }
}

void CSoundPlayer::Stop() {
  std::unique_lock<std::mutex> lock(m_Mutex);
  StopLocked(lock);
}

void CSoundPlayer::Finish(const std::shared_ptr<Playback>& playback) {
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    playback->done = true;
    if (m_pCurrent == playback) m_pCurrent.reset();
    // An asynchronous sound that ends on its own lets go of its thread (it has
    // already let go of the output): the player lives as long as the process,
    // and nobody would join a finished thread. One being stopped is joined by
    // the stop.
    if (!playback->stop && m_AsyncThread.get_id() == std::this_thread::get_id()) m_AsyncThread.detach();
  }
  // Notified after the lock is released, so woken waiters can take it at once.
  m_Ended.notify_all();
}

BOOL CSoundPlayer::Play(LPCTSTR name, DWORD flags) {
  if (!name) {
    Stop();
    return TRUE;
  }
  if (!(flags & SND_FILENAME)) return FALSE;  // resources and aliases are not used by the program

  auto wave = std::make_shared<CWaveFile>();
  SoundRequest request;
  request.strName = name;
  request.dwFlags = flags;
  BOOL named = wave->Load(name);
  if (!named) {
    if (flags & SND_NODEFAULT) return FALSE;
    wave->MakeTone(1320, 120);
    request.bDefaultCue = true;
  }
  // Fetched before m_Mutex is taken, because GetOutput locks the same non-recursive mutex.
  std::shared_ptr<ISoundOutput> output = GetOutput();

  std::unique_lock<std::mutex> lock(m_Mutex);
  if ((flags & SND_NOSTOP) && m_pCurrent && !m_pCurrent->done) return FALSE;
  StopLocked(lock);
  auto playback = std::make_shared<Playback>();
  m_pCurrent = playback;

  if (flags & SND_ASYNC) {
    // The thread holds its own references to output, wave and playback, and drops output and wave
    // before Finish, so a stopper woken by done knows both are released. The handle is stored
    // under the lock that Finish also takes, so the worker always finds its own id there.
    m_AsyncThread = std::thread([this, output, wave, request, playback]() mutable {
      request.pWave = wave.get();
      output->Play(request, playback->stop);
      request.pWave = nullptr;
      output.reset();
      wave.reset();
      Finish(playback);
    });
    // An asynchronous call reports only whether the named file loaded, so it returns FALSE when
    // the cue plays instead.
    return named;
  }
  // Unlocked while playing, so Stop on another thread can set the stop flag and wait for done.
  lock.unlock();
  request.pWave = wave.get();
  const bool played = output->Play(request, playback->stop);
  Finish(playback);
  return named && played ? TRUE : FALSE;
}
