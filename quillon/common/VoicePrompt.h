// Spoken and sounded prompts from the wave files in "\Application Data\Sounds\":
// short sounds for stored points and errors, stakeout guidance, distances
// read out in words, and the receiver's work mode after a set-up change.
// Announcements run on short worker threads of their own; each takes its
// values with it, so a second request cannot change what the first says.
#pragma once

#include <vector>

#include "platform/afx.h"

class CVoicePrompt {
 public:
  // Plays the sound of a prompt code (codes without a sound play nothing);
  // code 6 is always played asynchronously.
  void Play(int code, UINT flags);
  // Announces work mode, data link and, for the radio link, the channel.
  void SpeakWorkMode(int workMode, int dataLink, int channel);
  // Says the side (left below 0.0001) and then the distance in words.
  void SpeakDistance(double distance);

  // The file a prompt code plays (empty for none).
  static CString PromptFile(int code);
  // The words of a distance's magnitude, as file paths in speaking order
  // (without the side; the too-far sound alone above 10000 m).
  static std::vector<CString> DistanceWords(double magnitude);
  // Waits until every announcement started so far has ended.
  static bool WaitIdle(int timeoutMs);
};
