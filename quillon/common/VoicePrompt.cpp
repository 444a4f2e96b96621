/*
 * Maps prompt codes, work modes and distances to wave files under the device's Sounds folder and
 * plays them through PlaySound. Single prompts play on the caller's thread, except code 6, which
 * always plays asynchronously. Multi-part announcements run on detached worker threads that play
 * each clip synchronously in turn, from a heap request the worker copies and frees. A never-freed
 * counter tracks the running workers, so WaitIdle, also called at exit, can wait for them.
 */
#include "common/VoicePrompt.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <condition_variable>
#include <mutex>

#include "common/SoundPlayer.h"
#include "platform/Thread.h"

namespace {

#define SOUND_DIR u"\\Application Data\\Sounds\\"

// Indexed by prompt code 0..10; entry 0 is the folder itself rather than a file.
const char16_t* const kPromptFiles[] = {
    SOUND_DIR,
    SOUND_DIR u"sce_sucess.wav",
    SOUND_DIR u"sce_error.wav",
    SOUND_DIR u"wav_PleasePutPole.wav",
    SOUND_DIR u"wav_DeviateLeft.wav",
    SOUND_DIR u"wav_DeviateRight.wav",
    SOUND_DIR u"wav_ClosetoTargetPoint.wav",
    SOUND_DIR u"wav_DeviateTargetPoint.wav",
    SOUND_DIR u"wav_ClosetoTargetLine.wav",
    SOUND_DIR u"wav_ClosetoTargetMeliage.wav",
    SOUND_DIR u"sce_waring.wav",
};

const char16_t* const kWorkModeFiles[] = {
    SOUND_DIR u"wav_workmode_static.wav",
    SOUND_DIR u"wav_workmode_base.wav",
    SOUND_DIR u"wav_workmode_rover.wav",
};
const char16_t* const kDataLinkFiles[] = {
    SOUND_DIR u"wav_datalink_network.wav",   SOUND_DIR u"wav_datalink_radio.wav",
    SOUND_DIR u"wav_datalink_ext_radio.wav", SOUND_DIR u"wav_datalink_bluetooth.wav",
    SOUND_DIR u"wav_datalink_double.wav",
};
const char16_t* const kRadioChannel = SOUND_DIR u"wav_radio_channel.wav";
const char16_t* const kMeter = SOUND_DIR u"wav_Meter.wav";
const char16_t* const kPoint = SOUND_DIR u"wav_Point.wav";
const char16_t* const kTooFar = SOUND_DIR u"wav_eng_toofar.wav";
const char16_t* const kLeft = SOUND_DIR u"wav_DeviateLeft.wav";
const char16_t* const kRight = SOUND_DIR u"wav_DeviateRight.wav";

CString NumberFile(int n) {
  CString s;
  // Each number names its own file, as in wav_Number_100.wav; DistanceWords also uses 10 and 1000
  // as multiplier words.
  s.Format(SOUND_DIR u"wav_Number_%d.wav", n);
  return s;
}

// Counts the announcements in flight, for WaitIdle. The announcement
// threads are detached and may still be finishing while the program exits,
// so the state they touch is never destroyed; and the count drops and the
// waiters are told under one lock, so a waiter that saw 0 cannot return (and
// its caller exit) while a worker is still inside the notification.
struct IdleState {
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0;
};
IdleState& Idle() {
  static IdleState* state = new IdleState;
  return *state;
}

void WorkerStarted() {
  std::lock_guard<std::mutex> lock(Idle().mutex);
  ++Idle().running;
}
void WorkerEnded() {
  std::lock_guard<std::mutex> lock(Idle().mutex);
  --Idle().running;
  Idle().changed.notify_all();
}

// Synchronous: it returns when the clip ends or another sound cuts it off, which is what spaces
// out the parts of an announcement.
void PlaySync(const CString& file) { PlaySound(file, nullptr, SND_FILENAME); }

struct WorkModeRequest {
  int workMode;
  int dataLink;
  int channel;
};

DWORD SpeakWorkModeThread(LPVOID param) {
  // The request is this thread's own copy.
  const WorkModeRequest r = *static_cast<WorkModeRequest*>(param);
  delete static_cast<WorkModeRequest*>(param);
  // Out-of-range values skip their part; dataLink is 1-based, so 2 picks the second data-link
  // file, and the 200 ms pauses run even when a part was skipped.
  if (r.workMode >= 0 && r.workMode <= 2) PlaySync(kWorkModeFiles[r.workMode]);
  Sleep(200);
  if (r.dataLink >= 1 && r.dataLink <= 5) PlaySync(kDataLinkFiles[r.dataLink - 1]);
  Sleep(200);
  // A data link of 2 adds the channel number (1..8 only) and then the channel word.
  if (r.dataLink == 2) {
    if (r.channel >= 1 && r.channel <= 8) {
      CString s;
      s.Format(SOUND_DIR u"wav_datalink_radio_%d.wav", r.channel);
      PlaySync(s);
    }
    Sleep(200);
    PlaySync(kRadioChannel);
  }
  WorkerEnded();
  return 0;
}

DWORD SpeakDistanceThread(LPVOID param) {
  const double d = *static_cast<double*>(param);
  delete static_cast<double*>(param);
  // The side is chosen from the signed value: anything below 0.0001, zero included, says left, and
  // everything else says right.
  PlaySync(d < 0.0001 ? kLeft : kRight);
  const double magnitude = std::fabs(d);
  if (magnitude > 10000.0) {
    // Played asynchronously, so this worker can end while the clip is still speaking.
    PlaySound(kTooFar, nullptr, SND_FILENAME | SND_ASYNC);
  } else {
    for (const CString& word : CVoicePrompt::DistanceWords(magnitude)) PlaySync(word);
  }
  WorkerEnded();
  return 0;
}

void StartWorker(LPTHREAD_START_ROUTINE routine, LPVOID param) {
  // At exit the announcements still speaking finish (a few seconds at most)
  // before static objects they use are destroyed.
  static const bool drainAtExit = std::atexit([] { CVoicePrompt::WaitIdle(5000); }) == 0;
  (void)drainAtExit;
  // Counted before the thread exists, so WaitIdle cannot see zero between here and the thread's
  // start.
  WorkerStarted();
  // Created suspended so its priority is raised before it runs; closing the handle afterwards does
  // not end the thread.
  HANDLE thread = CreateThread(nullptr, 0, routine, param, CREATE_SUSPENDED, nullptr);
  if (!thread) {
    // The routine never runs: it would have freed the request.
    WorkerEnded();
    return;
  }
  SetThreadPriority(thread, THREAD_PRIORITY_ABOVE_NORMAL);
  ResumeThread(thread);
  CloseHandle(thread);
}

}  // namespace

CString CVoicePrompt::PromptFile(int code) {
  // Codes outside 0..10 give empty text, which Play ignores.
  if (code < 0 || code > 10) return CString();
  return kPromptFiles[code];
}

void CVoicePrompt::Play(int code, UINT flags) {
  const CString file = PromptFile(code);
  if (file.IsEmpty()) return;
  // Code 6 always plays asynchronously, whatever flags the caller gives; the other codes add the
  // caller's flags to SND_FILENAME.
  PlaySound(file, nullptr, code == 6 ? (SND_FILENAME | SND_ASYNC) : (SND_FILENAME | flags));
}

void CVoicePrompt::SpeakWorkMode(int workMode, int dataLink, int channel) {
  StartWorker(&SpeakWorkModeThread, new WorkModeRequest{workMode, dataLink, channel});
}

void CVoicePrompt::SpeakDistance(double distance) { StartWorker(&SpeakDistanceThread, new double(distance)); }

std::vector<CString> CVoicePrompt::DistanceWords(double magnitude) {
  if (magnitude > 10000.0) return {kTooFar};
  std::vector<int> numbers;
  int decimal = 0;
  // At or above 1000 m, with a 0.000001 margin, the distance is spoken in kilometres.
  const bool kilometres = !(magnitude - 1000.0 < 0.000001);
  if (!kilometres) {
    const int n = static_cast<int>(magnitude);
    // Spoken as digit words with multipliers: 235.7 gives 2, 100, 3, 10, 5 and then the metre
    // word, and the tenths are dropped above one metre.
    if (n / 100 >= 1) {
      numbers.push_back(n / 100);
      numbers.push_back(100);
    }
    const int r = n % 100;
    if (r / 10 > 0) {
      numbers.push_back(r / 10);
      numbers.push_back(10);
    }
    if (r % 10 > 0) numbers.push_back(r % 10);
    // The added 0.01 lifts products such as 6.9999, which stand for a whole tenth, before
    // truncation.
    decimal = static_cast<int>((magnitude - n) * 10.0 + 0.01);
  } else {
    const double k = magnitude * 0.001;
    const int whole = static_cast<int>(k);
    numbers.push_back(whole);
    // Kilometres keep only the whole part in words, so 2500 gives 2, 1000 and the metre word.
    decimal = static_cast<int>((k - whole) * 10.0 + 0.01);
  }
  std::vector<CString> words;
  for (int n : numbers) words.push_back(NumberFile(n));
  // Below one metre the first decimal is spoken: "0 point c".
  if (words.empty() && decimal != 0) {
    words.push_back(NumberFile(0));
    words.push_back(kPoint);
    words.push_back(NumberFile(decimal));
  }
  // Below 0.1 m nothing is spoken: 0.04 gives no words, not even the unit.
  if (!words.empty()) {
    if (kilometres) words.push_back(NumberFile(1000));
    words.push_back(kMeter);
  }
  return words;
}

bool CVoicePrompt::WaitIdle(int timeoutMs) {
  IdleState& idle = Idle();
  std::unique_lock<std::mutex> lock(idle.mutex);
  // Returns true when every announcement ended within the timeout, and false while some are still
  // running.
  return idle.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return idle.running == 0; });
}
