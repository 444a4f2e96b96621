// Registry files that no program can read, as a hand edit or a broken copy
// leaves them, and the check of the one notice a program gives for such a
// file: it names the file, the reason and the copy kept, and the copy holds
// the file's bytes unchanged.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/Notifier.h"
#include "platform/testing/Paths.h"

namespace platform::testing {

struct DamagedRegistry {
  const char* name;
  std::string text;
  const char* why;  // the reason the registry gives
};

inline std::vector<DamagedRegistry> DamagedRegistries() {
  return {
      {"no header line", "[HKEY_LOCAL_MACHINE\\Software\\GPSControl]\n\"AutoPowerOffGPS\"=dword:1\n", "unknown header"},
      {"a wrong header line",
       "FieldSuite registry 2\n[HKEY_LOCAL_MACHINE\\Software\\GPSControl]\n\"Port\"=sz:\"COM5:\"\n", "unknown header"},
      {"a value before any key",
       "FieldSuite registry 1\n\"AutoPowerOffGPS\"=dword:1\n[HKEY_LOCAL_MACHINE\\Software\\GPSControl]\n",
       "line 2: bad value"},
  };
}

inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh device root whose "registry.dat" holds a damaged registry's bytes;
// the programs started while it lives use it, and the root set before is
// set again after.
class DamagedDeviceRoot {
 public:
  explicit DamagedDeviceRoot(const DamagedRegistry& damaged) {
    if (const char* before = std::getenv("SUITE_DEVICE_ROOT")) before_ = before;
    setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1);
    std::ofstream(root_ / "registry.dat", std::ios::binary) << damaged.text;
  }
  ~DamagedDeviceRoot() {
    if (before_)
      setenv("SUITE_DEVICE_ROOT", before_->c_str(), 1);
    else
      unsetenv("SUITE_DEVICE_ROOT");
  }
  DamagedDeviceRoot(const DamagedDeviceRoot&) = delete;
  DamagedDeviceRoot& operator=(const DamagedDeviceRoot&) = delete;
  const std::filesystem::path& path() const { return root_.path(); }
  std::filesystem::path operator/(const std::string& name) const { return root_ / name; }

 private:
  TempDir root_;
  std::optional<std::string> before_;
};

// A box speaking of the registry file (the notice) was shown.
inline bool RegistryNoticeShown(const std::vector<MessageBoxRequest>& shown) {
  for (const MessageBoxRequest& box : shown)
    if (box.text.ToUtf8().find("registry.dat") != std::string::npos) return true;
  return false;
}

// Of the boxes shown, exactly one speaks of the registry file, and it tells
// that root's "registry.dat" was set aside as `kept` (a name beside it) for
// `damaged.why`; the copy holds damaged.text. A program's other boxes (a
// module missing in a test's folder) are not counted.
inline ::testing::AssertionResult IsTheOneRegistryNotice(const std::vector<MessageBoxRequest>& shown,
                                                         const std::filesystem::path& root,
                                                         const DamagedRegistry& damaged,
                                                         const std::string& kept = "registry.dat.damaged") {
  std::vector<std::string> notices;
  for (const MessageBoxRequest& box : shown)
    if (box.text.ToUtf8().find("registry.dat") != std::string::npos) notices.push_back(box.text.ToUtf8());
  if (notices.size() != 1) {
    auto failure = ::testing::AssertionFailure()
                   << notices.size() << " boxes of " << shown.size() << " speak of the registry:";
    for (const MessageBoxRequest& box : shown) failure << " [" << box.text.ToUtf8() << "]";
    return failure;
  }
  const std::string& text = notices[0];
  for (const std::string& part : {(root / "registry.dat").string(), std::string(damaged.why), "“" + kept + "”"})
    if (text.find(part) == std::string::npos)
      return ::testing::AssertionFailure() << "the notice \"" << text << "\" does not name " << part;
  if (ReadBytes(root / kept) != damaged.text)
    return ::testing::AssertionFailure() << kept << " does not hold the damaged file's bytes";
  return ::testing::AssertionSuccess();
}

}  // namespace platform::testing
