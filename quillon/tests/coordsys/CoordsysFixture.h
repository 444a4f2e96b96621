// What the coordinate-system tests share: a folder of their own under the
// harness's device root, reached by host path and by device path.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/CString.h"
#include "support/UiHarness.h"

namespace cstest {

class DeviceFolder {
 public:
  DeviceFolder();
  ~DeviceFolder();
  DeviceFolder(const DeviceFolder&) = delete;
  DeviceFolder& operator=(const DeviceFolder&) = delete;

  // The folder on the host, or a path inside it.
  std::filesystem::path Host(const std::string& relative = "") const;
  // The same as the program names it ("\cs_..." with backslashes).
  CString Device(const std::string& relative = "") const;

 private:
  std::string name_;
};

// Writes bytes to a host file, making its folders.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// Runs the job-file fixture writer into the folder; false when it failed.
bool WriteJobFixtures(const std::filesystem::path& folder);

}  // namespace cstest

namespace cstest {

// Types into a keyboard box as the user does: the box takes the focus, its
// on-screen keyboard opens, the old text is cleared (CE), the characters go
// in key by key and OK closes it. True when a keyboard took the text.
bool TypeOnKeyboard(CWnd* dialog, int id, const CString& text);

// The text of a control.
CString Text(CWnd* dialog, int id);

}  // namespace cstest
