// Running the real peer programs the decoder's results are checked against.
#pragma once

#include <string>

#include "platform/testing/Missing.h"

namespace decodertest {

// Output of a shell command (stdout only); empty when it could not run.
std::string RunCommand(const std::string& command, int* exitCode = nullptr);
// True when the program is on PATH.
bool HavePeer(const std::string& program);
// Path of the shared receiver data folder (platform::testing::SharedData).
std::string SharedData();
// The project's RINEX layout checker (rinex_checker.py beside this file) on
// the given files: its report; exitCode 0 when it found no error.
std::string CheckRinex(const std::string& files, int* exitCode);

}  // namespace decodertest
