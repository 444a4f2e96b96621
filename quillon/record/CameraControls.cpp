/*
 * Maps the settings' list indices to V4L2 control values. Each call opens the device path, queries
 * the control's range, default and disabled flag, and writes one value with VIDIOC_S_CTRL.
 * SpreadIndex turns an index into a value on the control's range and step. SetVideoProcAmp and
 * SetCameraControl pick the control and the number of levels for each property number.
 */
#include "record/CameraControls.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace {

// One open device for the calls of one setting.
class Device {
 public:
  // O_NONBLOCK keeps the open from waiting on the device. An empty path or a failed open leaves
  // fd_ at -1, and every call then returns false.
  explicit Device(const std::string& path) : fd_(path.empty() ? -1 : ::open(path.c_str(), O_RDWR | O_NONBLOCK)) {}
  ~Device() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Query(__u32 id, v4l2_queryctrl& q) const {
    if (fd_ < 0) return false;
    q = {};
    q.id = id;
    // A disabled control counts as absent.
    return ::ioctl(fd_, VIDIOC_QUERYCTRL, &q) == 0 && !(q.flags & V4L2_CTRL_FLAG_DISABLED);
  }
  bool Set(__u32 id, long value) const {
    v4l2_control c{};
    c.id = id;
    // The value is narrowed to the 32-bit field of v4l2_control.
    c.value = static_cast<__s32>(value);
    return fd_ >= 0 && ::ioctl(fd_, VIDIOC_S_CTRL, &c) == 0;
  }
  // The index spread over the control's range.
  bool SetLevel(__u32 id, long index, int levels) const {
    v4l2_queryctrl q;
    if (!Query(id, q)) return false;
    return Set(id, CV4L2CameraControls::SpreadIndex(index, levels, q.minimum, q.maximum, q.step));
  }
  bool SetDefault(__u32 id) const {
    v4l2_queryctrl q;
    return Query(id, q) && Set(id, q.default_value);
  }
  bool SetClamped(__u32 id, long value) const {
    v4l2_queryctrl q;
    return Query(id, q) && Set(id, std::clamp<long>(value, q.minimum, q.maximum));
  }
  // An automatic switch the device may lack.
  void SetIfPresent(__u32 id, long value) const {
    v4l2_queryctrl q;
    // The result of this set is ignored; the set that follows decides the outcome.
    if (Query(id, q)) Set(id, value);
  }

 private:
  int fd_;
};

constexpr int kLevels7 = 7;   // "最高" .. "最低" of brightness, contrast, exposure
constexpr int kLevels5 = 5;   // "最高" .. "最低" of saturation and of sharpness after "自动"

}  // namespace

long CV4L2CameraControls::SpreadIndex(long index, int levels, long minimum, long maximum, long step) {
  // Fewer than two levels always give the maximum.
  if (levels < 2) return maximum;
  index = std::clamp<long>(index, 0, levels - 1);
  // Example with 7 levels, range 0-255 and index 2: 255 - 255*2/6 = 170. If the minimum were 5
  // with step 10, the line after this one would turn 170 into 5 + (165/10)*10 = 165.
  const double exact = maximum - static_cast<double>(maximum - minimum) * index / (levels - 1);
  long value = std::lround(exact);
  // Rounds down onto the step grid counted from the minimum.
  if (step > 1) value = minimum + (value - minimum) / step * step;
  return std::clamp(value, minimum, maximum);
}

BOOL CV4L2CameraControls::SetVideoProcAmp(int property, long value, long) {
  const Device d(m_Path);
  switch (property) {
    case 0:
      return d.SetLevel(V4L2_CID_BRIGHTNESS, value, kLevels7);
    case 1:
      return d.SetLevel(V4L2_CID_CONTRAST, value, kLevels7);
    case 3:
      return d.SetLevel(V4L2_CID_SATURATION, value, kLevels5);
    case 4:
      // Sharpness index 0 selects the driver default; indices 1-5 shift down to level indices 0-4.
      return value == 0 ? d.SetDefault(V4L2_CID_SHARPNESS) : d.SetLevel(V4L2_CID_SHARPNESS, value - 1, kLevels5);
    case 7:
      // White balance 0 turns automatic on. Values 1-4 switch automatic off where that control
      // exists, then set the preset temperature clamped to the device's range.
      if (value == 0) return d.Set(V4L2_CID_AUTO_WHITE_BALANCE, 1);
      if (value < 1 || value > 4) return FALSE;
      d.SetIfPresent(V4L2_CID_AUTO_WHITE_BALANCE, 0);
      return d.SetClamped(V4L2_CID_WHITE_BALANCE_TEMPERATURE, kWhiteBalanceKelvin[value - 1]);
    default:
      return FALSE;
  }
}

BOOL CV4L2CameraControls::SetCameraControl(int property, long value, long) {
  if (property != 4) return FALSE;
  const Device d(m_Path);
  // Manual exposure is requested first, where the device has the switch, and then the absolute
  // value is written.
  d.SetIfPresent(V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL);
  return d.SetLevel(V4L2_CID_EXPOSURE_ABSOLUTE, value, kLevels7);
}
