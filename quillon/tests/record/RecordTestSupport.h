// What the recording tests share: a device root of their own, fixes of a
// real receiver log as the frame completes them, and numbers of a peer's text.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/DeviceRootFixture.h"
#include "satwire/GPSPositionData.h"

namespace recordtest {

// A log of the shared receiver data without its comment lines; empty when
// the file is missing.
std::string SharedLog(const char* name);

// The fixes the receiver library's NMEA parser decodes from the bytes,
// one per GGA sentence.
std::vector<CGPSPositionData> DecodeFixes(const std::string& bytes);

// The whitespace-separated numbers of a text.
std::vector<double> Numbers(const std::string& text);

// The whole text of a host file.
std::string ReadHostFile(const std::filesystem::path& path);

}  // namespace recordtest
