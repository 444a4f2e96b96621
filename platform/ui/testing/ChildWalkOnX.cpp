/*
 * Runs a test program at two screen sizes, each inside its own virtual X session, and gathers what
 * it reports. The program prints a count line, FAULT lines and END through PrintChildWalkReport.
 * The caller polls the program's log until END appears, the program exits, or the timeout passes.
 * It then adds up the counts and tags each fault with the screen size. XPen sends taps as commands
 * over a pipe to xdotool.
 */
#include "platform/ChildWalkOnX.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/Types.h"
#include "platform/XSession.h"
#include "platform/testing/Child.h"
#include "platform/testing/Paths.h"

namespace platform::testing {
namespace {

// The whole file is read; a missing file reads as an empty string.
std::string ReadLog(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// With "-", xdotool reads its commands from the pipe. If popen fails, xdo_ stays null and Tap does
// nothing.
XPen::XPen() : xdo_(::popen("exec xdotool - 2>/dev/null", "w")) {}

XPen::~XPen() {
  if (xdo_) ::pclose(xdo_);
}

void XPen::Tap(int x, int y) {
  if (!xdo_) return;
  std::fprintf(xdo_, "mousemove %d %d mousedown 1 mouseup 1\n", x, y);
  std::fflush(xdo_);
}

void PrintChildWalkReport(const std::string& countTag, int count, const std::vector<std::string>& faults) {
  std::printf("%s %d\n", countTag.c_str(), count);
  for (const std::string& fault : faults) std::printf("FAULT %s\n", fault.c_str());
  std::printf("END\n");
  std::fflush(stdout);
}

ChildWalkReport RunChildWalkOnXAtBothScreens(const std::string& child, const std::string& countTag, int timeoutMs) {
  ChildWalkReport all;
  const std::string tag = countTag + " ";
  // Each size gets a fresh temporary directory and X session. A session that cannot start ends the
  // whole run with a single fault.
  for (SIZE screen : {SIZE{480, 640}, SIZE{240, 320}}) {
    const std::string size = std::to_string(screen.cx) + "x" + std::to_string(screen.cy);
    TempDir dir;
    const std::string log = (dir / (child + ".out")).string();
    XSession x(screen.cx, screen.cy);
    if (!x.ok()) {
      all.faults.push_back("Xvfb and xdotool are needed (scripts/install-deps.sh)");
      return all;
    }
    const pid_t walker =
        x.StartCommand(ChildCommand(child) + " " + std::to_string(screen.cx) + " " + std::to_string(screen.cy),
                       {"QT_QPA_PLATFORM=xcb", "LC_NUMERIC=C"}, log);
    // A child that ends without its report (a crash) is looked at, not
    // reaped, here.
    const bool ended = PollUntil(
        [&] {
          if (ReadLog(log).find("\nEND\n") != std::string::npos) return true;
          siginfo_t info{};
          // WNOWAIT notices that the program has exited but leaves it unreaped.
          return waitid(P_PID, static_cast<id_t>(walker), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                 info.si_pid == walker;
        },
        timeoutMs);
    const std::string out = ReadLog(log);
    if (out.find("\nEND\n") == std::string::npos) {
      all.faults.push_back("the walk at " + size + (ended ? " ended without its report" : " did not end") + ":\n" +
                           out);
      continue;
    }
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      // Each count line adds to the total. A fault such as "dialog 12 combo 3: text" at 240x320
      // becomes "dialog 12 combo 3 at 240x320: text". A fault without ": " gets the size appended
      // at the end.
      if (line.rfind(tag, 0) == 0) all.count += std::atoi(line.c_str() + tag.size());
      if (line.rfind("FAULT ", 0) != 0) continue;
      const std::string fault = line.substr(6);
      const auto colon = fault.find(": ");
      all.faults.push_back(colon == std::string::npos ? fault + " at " + size
                                                      : fault.substr(0, colon) + " at " + size + fault.substr(colon));
    }
    // The program is given ten seconds to end before the next size starts.
    x.WaitProgram(10000);
  }
  return all;
}

}  // namespace platform::testing
