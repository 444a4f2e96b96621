// The driver side of the camera's picture values, by the property numbers
// the settings use: video property 0 brightness, 1 contrast, 3 saturation,
// 4 sharpness, 7 white balance; camera-control property 4 exposure. The
// value is the index of the settings' list item.
#pragma once

#include <string>

#include "platform/afx.h"

class ICameraControls {
 public:
  virtual ~ICameraControls() = default;
  // FALSE when the camera refuses or lacks the property.
  virtual BOOL SetVideoProcAmp(int property, long value, long flags) = 0;
  virtual BOOL SetCameraControl(int property, long value, long flags) = 0;
};

// The controls of a V4L2 device. An index is spread over the control's
// range from its maximum ("最高", index 0 of the level list) to its minimum
// ("最低", the last); the "自动" item of white balance and sharpness (index
// 0) switches to automatic white balance or the driver's default sharpness;
// the white-balance presets are fixed colour temperatures (see README).
class CV4L2CameraControls : public ICameraControls {
 public:
  // An empty path (a source that is not a V4L2 device) refuses everything.
  explicit CV4L2CameraControls(std::string devicePath) : m_Path(std::move(devicePath)) {}
  BOOL SetVideoProcAmp(int property, long value, long flags) override;
  BOOL SetCameraControl(int property, long value, long flags) override;

  // The white-balance presets in kelvin: "白光", "阴天", "办公室", "家里".
  static constexpr int kWhiteBalanceKelvin[4] = {5500, 6500, 4000, 2800};
  // Item index of a list of `levels` items to a value in [minimum, maximum]
  // on the control's step; index 0 is the maximum.
  static long SpreadIndex(long index, int levels, long minimum, long maximum, long step);

 private:
  std::string m_Path;
};
