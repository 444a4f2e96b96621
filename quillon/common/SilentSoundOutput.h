// The output of a machine without a sound device: nothing is heard, but a
// sound still lasts as long as it would, so that spoken words keep their
// pace and a newer sound still cuts an older one off.
#pragma once

#include "common/SoundOutput.h"

class CSilentSoundOutput : public ISoundOutput {
 public:
  bool Play(const SoundRequest& request, const std::atomic<bool>& stop) override;
};
