// Registry files that no program can read, as a hand edit or a broken copy
// leaves them, and the check of the one notice a program gives for such a
// file: it names the file, the reason and the copy kept, and the copy holds
// the file's bytes unchanged.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Notifier.h"

namespace platform::testing {

struct DamagedRegistry {
  const char* name;
  std::string text;
  const char* why;  // the reason the registry gives
};

inline std::vector<DamagedRegistry> DamagedRegistries() {
  return {
      {"no header line", "[HKEY_LOCAL_MACHINE\\Software\\GPSControl]\n\"AutoPowerOffGPS\"=dword:1\n", "unknown header"},
      {"a wrong header line", "FieldSuite registry 2\n[HKEY_LOCAL_MACHINE\\Software\\GPSControl]\n\"Port\"=sz:\"COM5:\"\n",
       "unknown header"},
      {"a value before any key",
       "FieldSuite registry 1\n\"AutoPowerOffGPS\"=dword:1\n[HKEY_LOCAL_MACHINE\\Software\\GPSControl]\n",
       "line 2: bad value"},
  };
}

inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Exactly one box, and it tells that root's "registry.dat" was set aside as
// `kept` (a name beside it) for `damaged.why`; the copy holds damaged.text.
inline ::testing::AssertionResult IsTheOneRegistryNotice(const std::vector<MessageBoxRequest>& shown,
                                                         const std::filesystem::path& root,
                                                         const DamagedRegistry& damaged,
                                                         const std::string& kept = "registry.dat.damaged") {
  if (shown.size() != 1) {
    auto failure = ::testing::AssertionFailure() << shown.size() << " boxes shown:";
    for (const MessageBoxRequest& box : shown) failure << " [" << box.text.ToUtf8() << "]";
    return failure;
  }
  const std::string text = shown[0].text.ToUtf8();
  for (const std::string& part : {(root / "registry.dat").string(), std::string(damaged.why), "“" + kept + "”"})
    if (text.find(part) == std::string::npos)
      return ::testing::AssertionFailure() << "the notice \"" << text << "\" does not name " << part;
  if (ReadBytes(root / kept) != damaged.text)
    return ::testing::AssertionFailure() << kept << " does not hold the damaged file's bytes";
  return ::testing::AssertionSuccess();
}

}  // namespace platform::testing
