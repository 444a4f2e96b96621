/*
 * KernelIoControl handles only IOCTL_HAL_REBOOT. It appends a line with the time and the calling
 * program's name to reboot.log in the Devices folder under the device root. Then, if
 * SUITE_REBOOT_COMMAND is set and not empty, it runs that command through the shell. A log that
 * cannot be written, or a command that exits with a nonzero status, makes the call return FALSE
 * with the last error set.
 */
#include "platform/HalReboot.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "platform/DevicePath.h"

BOOL KernelIoControl(DWORD code, LPVOID, DWORD, LPVOID, DWORD, LPDWORD returned) {
  if (returned) *returned = 0;
  if (code != IOCTL_HAL_REBOOT) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  const auto folder = platform::DeviceRoot() / "Devices";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  {
    std::ofstream log(folder / "reboot.log", std::ios::app);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    log << stamp << " reboot requested by " << program_invocation_short_name << "\n";
    log.flush();
    if (!log) {
      SetLastError(ERROR_WRITE_FAULT);
      return FALSE;
    }
  }
  if (const char* command = std::getenv("SUITE_REBOOT_COMMAND"); command && *command) {
    if (std::system(command) != 0) {
      SetLastError(ERROR_NOT_SUPPORTED);
      return FALSE;
    }
  }
  return TRUE;
}
