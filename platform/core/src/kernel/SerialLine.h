// Line settings of a serial device through termios2 (any baud rate).
#pragma once

namespace platform::kernel {

struct LineSettings {
  unsigned baud = 9600;
  int byteSize = 8;
  int parity = 0;    // NOPARITY ...
  int stopBits = 0;  // ONESTOPBIT ...
  bool ctsRts = false;
  bool xonXoffOut = false;
  bool xonXoffIn = false;
  bool checkParity = false;
  char xon = 0x11;
  char xoff = 0x13;
};

// Both return false with errno set.
bool ReadLine(int fd, LineSettings& out);
// Also puts the line into raw mode (no echo, no translation, reads never block).
bool WriteLine(int fd, const LineSettings& in);

}  // namespace platform::kernel
