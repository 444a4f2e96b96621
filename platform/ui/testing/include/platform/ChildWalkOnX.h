// What the walks that tap through a program's dialogs on a real X server
// share: the pen of the child that walks (xdotool's pointer), its report,
// and the parent that starts Xvfb at both screens of the controller and the
// child on it, and reads the report back.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace platform::testing {

// Real taps on the X server the child runs on: the pointer moves there and
// the button goes down and up. One xdotool reads the taps as they come (a
// program started for each tap costs a fifth of a second on a busy machine);
// the walk waits for their events in its own loop.
class XPen {
 public:
  XPen();
  ~XPen();
  XPen(const XPen&) = delete;
  XPen& operator=(const XPen&) = delete;
  bool ok() const { return xdo_ != nullptr; }
  void Tap(int x, int y);

 private:
  FILE* xdo_;
};

struct ChildWalkReport {
  int count = 0;                    // what the walk counted
  std::vector<std::string> faults;  // "<what>: ..." with " at <w>x<h>" after <what>
};

// The child's report on standard output: "<countTag> N", a line
// "FAULT <fault>" for each fault, then "END".
void PrintChildWalkReport(const std::string& countTag, int count, const std::vector<std::string>& faults);

// The parent's half, at 480 x 640 and then 240 x 320: starts Xvfb and
// "<this test program> --child=<child> <w> <h>" on it, and reads the child's
// report, each fault "<what>: ..." becoming "<what> at <w>x<h>: ...". A child
// that ends without its report, or does not end within timeoutMs, is a
// fault.
ChildWalkReport RunChildWalkOnXAtBothScreens(const std::string& child, const std::string& countTag, int timeoutMs);

}  // namespace platform::testing
