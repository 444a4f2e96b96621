// What the two halves of the file layer share. Internal to platform/core.
#pragma once

#include <filesystem>
#include <string>

#include "platform/File.h"

namespace platform {

// errno as the thread's last error, in its Windows form.
void SetErrno(int err);
// A missing parent folder is "path not found", a missing file "file not found".
DWORD MissingError(const std::filesystem::path& host);
// The host path of a device path.
std::string Host(LPCTSTR name);

}  // namespace platform
