// Hands the device names of the kernel layer to CreateFile.
#include <mutex>

#include "platform/kernel.h"

namespace platform {
namespace kernel {
void RegisterSerialDevices();
void RegisterStreamDevices();
}  // namespace kernel

bool RegisterKernelDevices() {
  static std::once_flag once;
  std::call_once(once, [] {
    kernel::RegisterSerialDevices();
    kernel::RegisterStreamDevices();
  });
  return true;
}

}  // namespace platform
