// Sounds through ALSA: the PCM device named at construction ("default", or
// any ALSA name, e.g. "file:'/tmp/out.raw',raw" which writes the samples
// to a file). Each sound opens the device, plays and closes it, so the
// device is free between prompts.
#pragma once

#include <string>

#include "common/SoundOutput.h"

class CAlsaSoundOutput : public ISoundOutput {
 public:
  explicit CAlsaSoundOutput(std::string device = "default") : m_strDevice(std::move(device)) {}
  bool Play(const SoundRequest& request, const std::atomic<bool>& stop) override;
  // TRUE when the device can be opened for playing.
  static bool DeviceExists(const std::string& device);
  const std::string& Device() const { return m_strDevice; }

 private:
  std::string m_strDevice;
};
