// Kept apart: <asm/termbits.h> cannot meet <termios.h> in one unit.
#include "SerialLine.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace platform::kernel {
namespace {

// Pairs a baud rate with its termios Bxxx code.
struct StandardRate {
  unsigned baud;
  unsigned code;
};
// Rates that have a fixed code. Any other rate is set through BOTHER with the numeric speed.
const StandardRate kRates[] = {{50, B50},         {75, B75},         {110, B110},       {134, B134},
                               {150, B150},       {200, B200},       {300, B300},       {600, B600},
                               {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
                               {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
                               {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
                               {576000, B576000}, {921600, B921600}, {1000000, B1000000}};

}  // namespace

// Converts termios2 flags to LineSettings. Parity follows the DCB numbering: 0 none, 1 odd, 2
// even, 3 mark (CMSPAR with PARODD), 4 space. Stop bits are 0 for one and 2 for two.
bool ReadLine(int fd, LineSettings& out) {
  termios2 t{};
  if (ioctl(fd, TCGETS2, &t) != 0) return false;
  unsigned code = t.c_cflag & CBAUD;
  // c_ospeed is used as-is for BOTHER or an unknown code. A code found in the table replaces it
  // with the table's rate.
  out.baud = t.c_ospeed;
  if (code != BOTHER) {
    for (const auto& r : kRates)
      if (r.code == code) out.baud = r.baud;
  }
  switch (t.c_cflag & CSIZE) {
    case CS5: out.byteSize = 5; break;
    case CS6: out.byteSize = 6; break;
    case CS7: out.byteSize = 7; break;
    // CS8, and any other size value, reads as 8 bits.
    default: out.byteSize = 8; break;
  }
  if (!(t.c_cflag & PARENB))
    out.parity = 0;
  else if (t.c_cflag & CMSPAR)
    out.parity = (t.c_cflag & PARODD) ? 3 : 4;
  else
    out.parity = (t.c_cflag & PARODD) ? 1 : 2;
  out.stopBits = (t.c_cflag & CSTOPB) ? 2 : 0;
  out.ctsRts = (t.c_cflag & CRTSCTS) != 0;
  out.xonXoffOut = (t.c_iflag & IXON) != 0;
  out.xonXoffIn = (t.c_iflag & IXOFF) != 0;
  out.checkParity = (t.c_iflag & INPCK) != 0;
  out.xon = static_cast<char>(t.c_cc[VSTART]);
  out.xoff = static_cast<char>(t.c_cc[VSTOP]);
  return true;
}

// Starts from the current termios2 so unrelated flags survive. It clears input, output and local
// processing to pass raw bytes, then sets framing, flow control and speed from in.
bool WriteLine(int fd, const LineSettings& in) {
  termios2 t{};
  if (ioctl(fd, TCGETS2, &t) != 0) return false;
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CBAUD);
  t.c_cflag |= CREAD | CLOCAL;
  switch (in.byteSize) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    default: t.c_cflag |= CS8; break;
  }
  switch (in.parity) {
    case 1: t.c_cflag |= PARENB | PARODD; break;
    case 2: t.c_cflag |= PARENB; break;
    case 3: t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 4: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (in.stopBits != 0) t.c_cflag |= CSTOPB;
  if (in.ctsRts) t.c_cflag |= CRTSCTS;
  if (in.xonXoffOut) t.c_iflag |= IXON;
  if (in.xonXoffIn) t.c_iflag |= IXOFF;
  // Parity checking is enabled only when a parity mode is also set.
  if (in.checkParity && in.parity != 0) t.c_iflag |= INPCK;
  t.c_cc[VSTART] = static_cast<cc_t>(in.xon);
  t.c_cc[VSTOP] = static_cast<cc_t>(in.xoff);
  // VMIN 0 and VTIME 0 make read return at once with whatever is queued, leaving all waiting to
  // poll in SerialPort.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  // A rate in kRates uses its code. Any other, for example 250000, uses BOTHER with the exact
  // speed in c_ispeed and c_ospeed.
  unsigned code = BOTHER;
  for (const auto& r : kRates)
    if (r.baud == in.baud) code = r.code;
  t.c_cflag |= code;
  t.c_ispeed = in.baud;
  t.c_ospeed = in.baud;
  // The input speed follows the output speed (the IBSHIFT field stays 0).
  t.c_cflag &= ~(CBAUD << IBSHIFT);
  return ioctl(fd, TCSETS2, &t) == 0;
}

}  // namespace platform::kernel
