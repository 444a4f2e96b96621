// The controller's file system on the Linux disk.
//
// The controller's root "\" is a folder on disk (SUITE_DEVICE_ROOT, by default
// $XDG_DATA_HOME/fieldsuite/device). A device path such as
// "\Application Data\Bellaro.cfg" becomes <root>/Application Data/Bellaro.cfg:
// backslashes become slashes, doubled separators collapse, "." goes away and
// ".." never climbs above the root. Existing names are found
// case-insensitively, as on the controller; names that do not exist yet keep
// the case they are given.
//
// The program folder (the running executable's folder) appears on the device
// as "\Program Files\<program>\", which is where GetModuleFileName places the
// program; SUITE_PROGRAM_DIR overrides the folder (tests use it).
//
// A path that starts with a forward slash is already a host path (tests and
// file dialogs hand such paths in); it gets the same separator clean-up and
// case-insensitive lookup but stays where it is.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/CString.h"

namespace platform {

// The device root folder on the host (not created here).
std::filesystem::path DeviceRoot();

// The folder of the running executable (or SUITE_PROGRAM_DIR).
std::filesystem::path ProgramFolder();

// The program's name as the device knows it ("quillon" for .../bin/quillon).
std::u16string ProgramName();

// The device form of the program folder, with a trailing backslash.
CString ProgramFolderDevicePath();

// A device (or host) path to the host path it names.
std::filesystem::path MapDevicePath(std::u16string_view path);
inline std::filesystem::path MapDevicePath(const char16_t* path) {
  return MapDevicePath(std::u16string_view(path ? path : u""));
}

// A host path back to device form: inside the device root or the program
// folder it becomes "\...", anything else keeps its host spelling.
CString ToDevicePath(const std::filesystem::path& host);

// Case-insensitive comparison of two file names, as the controller does it.
bool SameFileName(std::u16string_view a, std::u16string_view b);

}  // namespace platform
