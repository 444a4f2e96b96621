/*
 * Plays a wave through an ALSA PCM device. Play opens the device for blocking playback and sets
 * its format from the wave. It then writes the samples in pieces of a fiftieth of a second,
 * checking the stop flag between pieces, and finally drains or drops the queue and closes the
 * device. DeviceExists only tries a non-blocking open. Both first install, once per process, a
 * handler that silences ALSA's error printing.
 */
#include "common/AlsaSoundOutput.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdarg>

namespace {

// ALSA prints its own complaints to stderr; a missing device is normal here.
void QuietErrors(const char*, int, const char*, int, const char*, ...) {}

void InstallQuietHandler() {
  static const bool once = [] {
    snd_lib_error_set_handler(&QuietErrors);
    return true;
  }();
  (void)once;
}

constexpr unsigned kLatencyUs = 100000;  // a stop is heard within about this

}  // namespace

bool CAlsaSoundOutput::DeviceExists(const std::string& device) {
  InstallQuietHandler();
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
  snd_pcm_close(pcm);
  return true;
}

bool CAlsaSoundOutput::Play(const SoundRequest& request, const std::atomic<bool>& stop) {
  const CWaveFile* wave = request.pWave;
  if (!wave || wave->IsEmpty()) return false;
  InstallQuietHandler();
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, m_strDevice.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) return false;
  // 8-bit samples are unsigned, and any other depth is played as signed 16-bit little-endian.
  const snd_pcm_format_t format = wave->BitsPerSample() == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
  if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(wave->Channels()),
                         static_cast<unsigned>(wave->SampleRate()), 1, kLatencyUs) < 0) {
    snd_pcm_close(pcm);
    return false;
  }
  const BYTE* data = wave->Data().data();
  const size_t frameBytes = static_cast<size_t>(wave->FrameBytes());
  const size_t frames = wave->FrameCount();
  // Small pieces, so that a newer sound cuts this one off promptly.
  const size_t piece = std::max<size_t>(1, static_cast<size_t>(wave->SampleRate()) / 50);
  size_t done = 0;
  bool ok = true;
  while (done < frames && !stop.load()) {
    const size_t want = std::min(piece, frames - done);
    snd_pcm_sframes_t n = snd_pcm_writei(pcm, data + done * frameBytes, want);
    // A 0 from the recovery leaves done unchanged, so the same frames are written again.
    if (n < 0) n = snd_pcm_recover(pcm, static_cast<int>(n), 1);
    if (n < 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // A stop or a failure discards what is still queued; otherwise the call waits until it has
  // played.
  if (stop.load() || !ok)
    snd_pcm_drop(pcm);
  else
    snd_pcm_drain(pcm);
  snd_pcm_close(pcm);
  return ok;
}
