// Running the real peer programs the decoder's results are checked against.
#pragma once

#include <string>

namespace decodertest {

// Output of a shell command (stdout only); empty when it could not run.
std::string RunCommand(const std::string& command, int* exitCode = nullptr);
// True when the program is on PATH.
bool HavePeer(const std::string& program);
// Path of the shared receiver data folder.
std::string SharedData();

}  // namespace decodertest
