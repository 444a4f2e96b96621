// Serial ports: the port table, the port object behind a COMn: handle, and
// the comm calls on it.
#include "platform/Serial.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>

#include "SerialLine.h"
#include "platform/CodePage.h"
#include "platform/DevicePath.h"
#include "platform/File.h"
#include "platform/Handle.h"
#include "platform/Thread.h"
#include "platform/kernel.h"

namespace platform {
namespace {

std::mutex& GOpenLock() {
  static auto* object = new std::mutex;  // never destroyed: detached threads may use it during exit
  return *object;
}

using Clock = std::chrono::steady_clock;

// Device paths open in this process; the exclusive lock covers other programs.
std::set<std::string>& OpenDevices() {
  static auto* s = new std::set<std::string>;
  return *s;
}

std::string Trim(std::string s) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

// "COM3:", "\\.\COM12:", "com3" -> 3; 0 when the name is not a COM port.
int PortNumber(std::u16string_view name) {
  // Strips an optional device-namespace prefix and then one trailing colon. What remains must be
  // COM followed by digits. For example, "\\.\COM12:" becomes "COM12", which gives 12.
  if (name.substr(0, 4) == u"\\\\.\\") name.remove_prefix(4);
  if (!name.empty() && name.back() == u':') name.remove_suffix(1);
  // A length of 4 to 6 allows one to three digits after COM, so "COM" alone and "COM1234" both
  // give 0.
  if (name.size() < 4 || name.size() > 6) return 0;
  // Uppercases ASCII letters only; every other character is compared unchanged.
  auto up = [](char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; };
  if (up(name[0]) != u'C' || up(name[1]) != u'O' || up(name[2]) != u'M') return 0;
  int n = 0;
  for (char16_t c : name.substr(3)) {
    if (c < u'0' || c > u'9') return 0;
    n = n * 10 + (c - u'0');
  }
  // "COM0" also yields 0, which OpenSerial treats like a name that is not a COM port.
  return n;
}

// Maps the errno left by open, read, write, tcdrain, tcflush or ioctl to the error that Leave and
// OpenSerial set. Any errno not listed becomes ERROR_INVALID_PARAMETER.
DWORD ErrnoToError(int e) {
  switch (e) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EBUSY:
    case EWOULDBLOCK: return ERROR_ACCESS_DENIED;
    case ENOTTY:
    case EINVAL: return ERROR_NOT_SUPPORTED;
    case EIO: return ERROR_WRITE_FAULT;
    default: return ERROR_INVALID_PARAMETER;
  }
}

// Whole milliseconds left until the deadline, clamped at 0 once it has passed. The cast truncates,
// so a deadline 0.9 ms away gives 0.
std::uint64_t MsFromNow(Clock::time_point deadline) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

// The kernel object behind a COMn: handle. It owns the serial descriptor plus an eventfd that
// wakes blocked waits. Every operation runs between Enter and Leave so Close can wait for callers.
// Comparing generation_ against the value taken at the start of a call lets SetMask, abort purges
// and Close release pending waits.
class SerialPort : public KernelObject {
 public:
  // Takes ownership of a descriptor that OpenSerial has already opened and flock-locked. If
  // ReadLine fails, line_ keeps the LineSettings defaults.
  SerialPort(int fd, std::string device) : fd_(fd), device_(std::move(device)) {
    // Non-blocking, so Drain can empty it without stalling. If eventfd fails, wake_ stays -1.
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    kernel::ReadLine(fd_, line_);
    struct stat st{};
    // Set for a character device whose major number is in 136..143. Purge reads this flag to skip
    // the output flush.
    pseudo_ = fstat(fd_, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143;
  }
  // Closes only the eventfd. The serial descriptor is closed by Close, not here.
  ~SerialPort() override {
    if (wake_ >= 0) close(wake_);
  }

  BOOL Read(void* buffer, DWORD count, DWORD* done) override;
  BOOL Write(const void* buffer, DWORD count, DWORD* done) override;
  // tcdrain blocks until queued output has been sent; a failure's errno is mapped by Leave.
  BOOL Flush() override { return Enter() ? Leave(tcdrain(fd_) == 0) : FALSE; }
  BOOL Close() override;

  BOOL GetState(DCB* dcb);
  BOOL SetState(const DCB* dcb);
  BOOL WaitEvent(DWORD* mask);
  BOOL SetMask(DWORD mask);
  BOOL Purge(DWORD flags);
  BOOL Escape(DWORD function);
  BOOL ClearError(DWORD* errors, COMSTAT* stat);
  BOOL ModemStatus(DWORD* status);

  std::mutex lock;  // guards the settings below
  // Each Read and Write copies this under lock when it starts, so a change applies to the next
  // call, not to one already waiting.
  COMMTIMEOUTS timeouts{};
  // The events WaitEvent waits for. A value of 0 makes WaitEvent fail.
  DWORD mask = 0;

 private:
  // Every call runs between Enter and Leave, so Close can wait for them to
  // leave before the descriptor goes away.
  bool Enter() {
    // Once closed_ is set no new call gets in, so after Close starts inCalls_ can only fall.
    std::lock_guard<std::mutex> g(callLock_);
    if (closed_) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    ++inCalls_;
    return true;
  }
  // Must follow each successful Enter exactly once. The error comes from err, or from errno when
  // err is 0, and is set before the counter lock is taken. The last call to leave wakes Close.
  BOOL Leave(bool ok, int err = 0) {
    if (!ok) SetLastError(ErrnoToError(err ? err : errno));
    std::lock_guard<std::mutex> g(callLock_);
    if (--inCalls_ == 0) callsDone_.notify_all();
    return ok ? TRUE : FALSE;
  }
  // Adds 1 to the eventfd counter so that any poll in WaitReady returns. A failed write still
  // leaves the eventfd readable, so the result is not checked.
  void Wake() {
    std::uint64_t one = 1;
    ssize_t n = write(wake_, &one, sizeof one);
    (void)n;
  }
  // Reads until the non-blocking eventfd reports empty, so the next poll blocks again.
  void Drain() {
    std::uint64_t v;
    while (read(wake_, &v, sizeof v) > 0) {
    }
  }
  // Waits until the descriptor is ready for events, a wake-up generation
  // change, the caller's stop request, or the deadline. 1 ready, 0 timed
  // out, -1 released.
  int WaitReady(short events, Clock::time_point deadline, std::uint64_t generation);

  // Opened non-blocking and exclusively flock-locked by OpenSerial, and closed only by Close.
  int fd_;
  // The key that Close erases from OpenDevices.
  std::string device_;
  int wake_ = -1;
  // Settings read at construction, or the last ones SetState wrote successfully.
  kernel::LineSettings line_;
  DCB extra_{};  // members termios does not keep
  // Stays false until the first successful SetState. Until then GetState fills the non-termios
  // members with fixed defaults.
  bool extraSet_ = false;

  std::mutex callLock_;
  std::condition_variable callsDone_;
  // Number of calls currently between Enter and Leave; guarded by callLock_.
  int inCalls_ = 0;
  bool closed_ = false;
  bool pseudo_ = false;  // a pseudo-terminal's slave end (virtual ports)
  std::atomic<std::uint64_t> generation_{0};  // bumped by SetCommMask, purge-abort and close
};

// Wake reasons are checked in a fixed order: a generation change first (so a release beats
// readiness), then a stop request, then the eventfd, then the line itself.
int SerialPort::WaitReady(short events, Clock::time_point deadline, std::uint64_t generation) {
  for (;;) {
    // The generation already changed between the caller taking it and this wait, so the caller
    // counts as released.
    if (generation_.load() != generation) return -1;
    // If StopFd is negative, only the first two entries are passed to poll.
    pollfd p[3] = {{fd_, events, 0}, {wake_, POLLIN, 0}, {StopFd(), POLLIN, 0}};
    // An infinite deadline polls with -1. Otherwise the remaining milliseconds are capped at 2^30
    // so they fit in an int.
    int timeout = deadline == Clock::time_point::max() ? -1 : static_cast<int>(std::min<std::uint64_t>(MsFromNow(deadline), 1u << 30));
    int r = poll(p, p[2].fd >= 0 ? 3 : 2, timeout);
    if (r < 0) {
      // When a signal interrupts poll, the loop retries and recomputes the timeout from the same
      // deadline.
      if (errno == EINTR) continue;
      return -1;
    }
    if (generation_.load() != generation) return -1;
    if (p[2].revents & POLLIN) return -1;
    // A wake without a generation change (a leftover count) is drained, and the wait resumes.
    if (p[1].revents & POLLIN) {
      Drain();
      continue;
    }
    // An error or hang-up on the line also counts as ready, so the caller's next read or write
    // sees the condition.
    if (p[0].revents & (events | POLLERR | POLLHUP)) return 1;
    // Otherwise only unrequested events arrived. The loop polls again unless the deadline has
    // passed.
    if (r == 0 || Clock::now() >= deadline) return 0;
  }
}

// Applies COMMTIMEOUTS on top of a non-blocking descriptor. Immediate mode returns whatever is
// queued; otherwise it waits against a total deadline and an optional inter-byte gap. *done is
// written with the byte count on every return.
BOOL SerialPort::Read(void* buffer, DWORD count, DWORD* done) {
  if (done) *done = 0;
  if (!Enter()) return FALSE;
  if (count == 0) return Leave(true);
  // Reached only for a non-zero count; a null buffer with count 0 succeeds.
  if (!buffer) return Leave(false, EINVAL);
  COMMTIMEOUTS t;
  {
    std::lock_guard<std::mutex> g(lock);
    t = timeouts;
  }
  auto* out = static_cast<BYTE*>(buffer);
  DWORD got = 0;
  // Reads into the unfilled rest of the buffer. Returns the bytes read, 0 when nothing is
  // available (EAGAIN or EINTR) or at end of file, and -1 on any other error, leaving errno for
  // the caller.
  auto take = [&]() -> int {
    ssize_t n = ::read(fd_, out + got, count - got);
    if (n > 0) got += static_cast<DWORD>(n);
    return n < 0 && errno != EAGAIN && errno != EINTR ? -1 : static_cast<int>(n < 0 ? 0 : n);
  };
  // The generation is taken before any wait. A later SetCommMask, abort purge or Close ends the
  // read with the bytes gathered so far.
  std::uint64_t gen = generation_.load();
  // Interval MAXDWORD with both total values 0 means return at once with whatever is queued.
  bool immediate = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
                   t.ReadTotalTimeoutConstant == 0;
  if (immediate) {
    int r = take();
    if (done) *done = got;
    // A pty whose other end has gone reports EIO: nothing queued, no error.
    return Leave(r >= 0 || errno == EIO);
  }
  Clock::time_point total = Clock::time_point::max();
  // Computed in 64 bits, so a large multiplier cannot overflow. For example, multiplier 10, count
  // 100 and constant 50 give 1050 ms. A result of 0 means no total limit.
  std::uint64_t totalMs = static_cast<std::uint64_t>(t.ReadTotalTimeoutMultiplier) * count + t.ReadTotalTimeoutConstant;
  if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD) {
    // Return at once with what is queued, else with the first byte to come.
    totalMs = t.ReadTotalTimeoutConstant;
  }
  if (totalMs != 0) total = Clock::now() + std::chrono::milliseconds(totalMs);
  // The interval applies only after the first byte and is re-armed before each wait, so it bounds
  // the gap between bytes. A MAXDWORD interval is handled by firstByteEnough instead.
  bool useInterval = t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD;
  bool firstByteEnough = t.ReadIntervalTimeout == MAXDWORD;
  while (got < count) {
    Clock::time_point deadline = total;
    if (useInterval && got > 0)
      deadline = std::min(deadline, Clock::now() + std::chrono::milliseconds(t.ReadIntervalTimeout));
    // A deadline (0) or a release (-1) ends the read successfully with the bytes read so far.
    int r = WaitReady(POLLIN, deadline, gen);
    if (r <= 0) break;
    if (take() < 0) {
      if (done) *done = got;
      // EIO after some bytes counts as success with a partial count. Any other error, or EIO with
      // nothing read, fails with that errno.
      return Leave(errno == EIO && got > 0, errno);
    }
    // With a MAXDWORD interval, the first take that yields data ends the call, whatever that
    // single read returned.
    if (firstByteEnough && got > 0) break;
  }
  if (done) *done = got;
  return Leave(true);
}

// Keeps writing until every byte is sent, waiting for POLLOUT whenever the queue is full. The
// deadline is multiplier × count + constant ms, or none when that sum is 0.
BOOL SerialPort::Write(const void* buffer, DWORD count, DWORD* done) {
  if (done) *done = 0;
  if (!Enter()) return FALSE;
  if (count == 0) return Leave(true);
  if (!buffer) return Leave(false, EINVAL);
  COMMTIMEOUTS t;
  {
    std::lock_guard<std::mutex> g(lock);
    t = timeouts;
  }
  std::uint64_t totalMs = static_cast<std::uint64_t>(t.WriteTotalTimeoutMultiplier) * count + t.WriteTotalTimeoutConstant;
  Clock::time_point deadline =
      totalMs == 0 ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(totalMs);
  const auto* in = static_cast<const BYTE*>(buffer);
  DWORD sent = 0;
  std::uint64_t gen = generation_.load();
  while (sent < count) {
    // Because the descriptor is non-blocking, a full output queue returns EAGAIN instead of
    // blocking.
    ssize_t n = ::write(fd_, in + sent, count - sent);
    if (n > 0) {
      sent += static_cast<DWORD>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      if (done) *done = sent;
      return Leave(false, errno);
    }
    // A timeout or a release stops the loop, keeping the bytes already sent.
    if (WaitReady(POLLOUT, deadline, gen) <= 0) break;
  }
  if (done) *done = sent;
  if (sent < count) {
    // Set before Leave(true), which sets no error on success, so the caller gets TRUE with
    // ERROR_TIMEOUT as the last error.
    SetLastError(ERROR_TIMEOUT);
    Leave(true);
    // The time-out is reported as on the controller: success, fewer bytes.
    return TRUE;
  }
  return Leave(true);
}

// Marks the port closed so new calls fail, bumps the generation and signals the eventfd to release
// waits, then waits up to 2 s for calls already inside. A repeated Close returns TRUE and does
// nothing.
BOOL SerialPort::Close() {
  {
    std::unique_lock<std::mutex> g(callLock_);
    if (closed_) return TRUE;
    closed_ = true;
    generation_++;
    Wake();
    // Blocked calls were just released; give them a bounded moment to leave.
    callsDone_.wait_for(g, std::chrono::seconds(2), [&] { return inCalls_ == 0; });
  }
  // Releases the exclusive lock, closes the descriptor, then removes the path so OpenSerial can
  // open the device again.
  flock(fd_, LOCK_UN);
  close(fd_);
  std::lock_guard<std::mutex> g(GOpenLock());
  OpenDevices().erase(device_);
  return TRUE;
}

// Reads the line settings fresh rather than trusting line_. Members termios cannot hold come from
// the DCB saved by the last SetState, or from defaults if none was saved.
BOOL SerialPort::GetState(DCB* dcb) {
  if (!dcb) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!Enter()) return FALSE;
  kernel::LineSettings l;
  // Leave(false) maps the errno left by the failed ioctl.
  if (!kernel::ReadLine(fd_, l)) return Leave(false);
  std::lock_guard<std::mutex> g(lock);
  DCB d{};
  if (extraSet_) d = extra_;
  // Without a saved DCB, reports DTR enabled, RTS handshaking only when CTS/RTS flow is on,
  // continued transmit on XOFF, and fixed XON/XOFF limits.
  if (!extraSet_) {
    d.fDtrControl = DTR_CONTROL_ENABLE;
    d.fRtsControl = l.ctsRts ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    d.fTXContinueOnXoff = 1;
    d.XonLim = 2048;
    d.XoffLim = 512;
  }
  // The members termios does keep always come from the live line, overriding the saved DCB.
  d.DCBlength = sizeof(DCB);
  d.fBinary = 1;
  d.BaudRate = l.baud;
  d.ByteSize = static_cast<BYTE>(l.byteSize);
  d.Parity = static_cast<BYTE>(l.parity);
  d.StopBits = static_cast<BYTE>(l.stopBits);
  d.fOutxCtsFlow = l.ctsRts ? 1 : 0;
  d.fOutX = l.xonXoffOut ? 1 : 0;
  d.fInX = l.xonXoffIn ? 1 : 0;
  d.XonChar = l.xon;
  d.XoffChar = l.xoff;
  // After a SetState, the caller's own fParity is returned. WriteLine drops INPCK when parity is
  // off, so termios cannot carry that flag back.
  if (!extraSet_) d.fParity = l.checkParity ? 1 : 0;
  *dcb = d;
  return Leave(true);
}

// Validates before Enter, so a bad DCB fails with ERROR_INVALID_PARAMETER even on a closed port.
BOOL SerialPort::SetState(const DCB* dcb) {
  // Allows ByteSize 5..8, Parity up to SPACEPARITY, StopBits up to TWOSTOPBITS and any non-zero
  // baud. ONE5STOPBITS passes, and WriteLine sets two stop bits for it because any non-zero value
  // does.
  if (!dcb || dcb->ByteSize < 5 || dcb->ByteSize > 8 || dcb->Parity > SPACEPARITY || dcb->StopBits > TWOSTOPBITS ||
      dcb->BaudRate == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!Enter()) return FALSE;
  kernel::LineSettings l;
  l.baud = dcb->BaudRate;
  l.byteSize = dcb->ByteSize;
  l.parity = dcb->Parity;
  l.stopBits = dcb->StopBits;
  // termios has one CRTSCTS flag for both directions, so either CTS output flow or RTS handshaking
  // turns it on.
  l.ctsRts = dcb->fOutxCtsFlow || dcb->fRtsControl == RTS_CONTROL_HANDSHAKE;
  l.xonXoffOut = dcb->fOutX;
  l.xonXoffIn = dcb->fInX;
  l.checkParity = dcb->fParity;
  // A zero XON or XOFF character falls back to the same values LineSettings uses by default.
  l.xon = dcb->XonChar ? dcb->XonChar : 0x11;
  l.xoff = dcb->XoffChar ? dcb->XoffChar : 0x13;
  // On failure nothing is saved: line_ and the stored DCB keep their previous values.
  if (!kernel::WriteLine(fd_, l)) return Leave(false);
  // The modem lines follow the DCB where the line has them (not on a pty).
  int dtr = TIOCM_DTR, rts = TIOCM_RTS;
  // DTR is dropped for 0 and raised for any other value except handshake. The ioctl results are
  // ignored, so a line without modem control still succeeds.
  if (dcb->fDtrControl != DTR_CONTROL_HANDSHAKE) ioctl(fd_, dcb->fDtrControl ? TIOCMBIS : TIOCMBIC, &dtr);
  // RTS is changed only for ENABLE or DISABLE. Handshake and toggle leave the line as it is.
  if (dcb->fRtsControl == RTS_CONTROL_ENABLE || dcb->fRtsControl == RTS_CONTROL_DISABLE)
    ioctl(fd_, dcb->fRtsControl ? TIOCMBIS : TIOCMBIC, &rts);
  std::lock_guard<std::mutex> g(lock);
  line_ = l;
  // The whole DCB is kept so that GetState can return the members termios cannot store.
  extra_ = *dcb;
  extraSet_ = true;
  return Leave(true);
}

// Waits with no deadline until the line is ready, the generation changes or a stop is requested.
// Returns TRUE in every case, with *eventMask still 0 when released.
BOOL SerialPort::WaitEvent(DWORD* eventMask) {
  if (eventMask) *eventMask = 0;
  if (!Enter()) return FALSE;
  // The generation is taken before the mask is read, so a SetCommMask racing with this call still
  // releases it.
  std::uint64_t gen = generation_.load();
  DWORD m;
  {
    std::lock_guard<std::mutex> g(lock);
    m = mask;
  }
  if (m == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return Leave(false, EINVAL);
  }
  // Only EV_RXCHAR can be seen on Linux lines; other masks wait for a release.
  short events = (m & EV_RXCHAR) ? POLLIN : 0;
  // There is no deadline, so only readiness, a release or a stop request ends the wait.
  int r = WaitReady(events, Clock::time_point::max(), gen);
  if (r > 0 && eventMask) *eventMask = EV_RXCHAR;
  return Leave(true);
}

// Runs without Enter. Bumping the generation and waking the eventfd releases a pending WaitEvent,
// and also any Read or Write waiting in WaitReady.
BOOL SerialPort::SetMask(DWORD m) {
  {
    std::lock_guard<std::mutex> g(lock);
    mask = m;
  }
  generation_++;
  Wake();
  return TRUE;
}

// Abort flags release pending Read, Write and WaitEvent calls through the generation. Clear flags
// discard queued data with tcflush. The two flush results are combined into one.
BOOL SerialPort::Purge(DWORD flags) {
  if (!Enter()) return FALSE;
  if (flags & (PURGE_RXABORT | PURGE_TXABORT)) {
    generation_++;
    Wake();
  }
  bool ok = true;
  // Any failed flush makes Purge fail, and the reported error is the errno of the last failure.
  if (flags & PURGE_RXCLEAR) ok = tcflush(fd_, TCIFLUSH) == 0 && ok;
  // A pseudo-terminal has no output buffer of its own: a write is handed to
  // the other end at once, and flushing "output" there throws away what that
  // end has not read yet, which includes what was written and drained before
  // the last close. Nothing of this opening is waiting to go out, so there is
  // nothing to clear.
  if ((flags & PURGE_TXCLEAR) && !pseudo_) ok = tcflush(fd_, TCOFLUSH) == 0 && ok;
  return Leave(ok);
}

// Each supported function maps to one ioctl or tcflow call. Any other code fails with EINVAL,
// which Leave reports as ERROR_NOT_SUPPORTED.
BOOL SerialPort::Escape(DWORD function) {
  if (!Enter()) return FALSE;
  int bits = 0;
  int r = -1;
  switch (function) {
    case SETDTR: bits = TIOCM_DTR; r = ioctl(fd_, TIOCMBIS, &bits); break;
    case CLRDTR: bits = TIOCM_DTR; r = ioctl(fd_, TIOCMBIC, &bits); break;
    case SETRTS: bits = TIOCM_RTS; r = ioctl(fd_, TIOCMBIS, &bits); break;
    case CLRRTS: bits = TIOCM_RTS; r = ioctl(fd_, TIOCMBIC, &bits); break;
    case SETBREAK: r = ioctl(fd_, TIOCSBRK); break;
    case CLRBREAK: r = ioctl(fd_, TIOCCBRK); break;
    // TCIOFF and TCION send a STOP or START character to the other end.
    case SETXOFF: r = tcflow(fd_, TCIOFF); break;
    case SETXON: r = tcflow(fd_, TCION); break;
    default: return Leave(false, EINVAL);
  }
  return Leave(r == 0);
}

// No line errors are tracked, so *errors is always 0. COMSTAT gets only the two queue counts, each
// left 0 if its ioctl fails or reports nothing.
BOOL SerialPort::ClearError(DWORD* errors, COMSTAT* stat) {
  if (errors) *errors = 0;
  if (!Enter()) return FALSE;
  if (stat) {
    *stat = COMSTAT{};
    int in = 0, out = 0;
    // FIONREAD gives the bytes waiting to be read; TIOCOUTQ gives the bytes not yet sent.
    if (ioctl(fd_, FIONREAD, &in) == 0 && in > 0) stat->cbInQue = static_cast<DWORD>(in);
    if (ioctl(fd_, TIOCOUTQ, &out) == 0 && out > 0) stat->cbOutQue = static_cast<DWORD>(out);
  }
  return Leave(true);
}

// Translates the TIOCMGET bits into MS_* flags. Fails before Enter on a null pointer, and after it
// if the ioctl fails.
BOOL SerialPort::ModemStatus(DWORD* status) {
  if (!status) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *status = 0;
  if (!Enter()) return FALSE;
  int bits = 0;
  if (ioctl(fd_, TIOCMGET, &bits) != 0) return Leave(false);
  if (bits & TIOCM_CTS) *status |= MS_CTS_ON;
  if (bits & TIOCM_DSR) *status |= MS_DSR_ON;
  if (bits & TIOCM_RI) *status |= MS_RING_ON;
  if (bits & TIOCM_CD) *status |= MS_RLSD_ON;
  return Leave(true);
}

// Looks up a handle as a SerialPort; on a miss it sets ERROR_INVALID_HANDLE and returns null. The
// returned shared_ptr keeps the object alive for the whole call.
std::shared_ptr<SerialPort> Port(HANDLE h) {
  auto p = FindHandleAs<SerialPort>(h);
  if (!p) SetLastError(ERROR_INVALID_HANDLE);
  return p;
}

// Returns FALSE, leaving *result untouched, when the name is not a COM port. Otherwise returns
// TRUE, with *result set to a new handle or INVALID_HANDLE_VALUE and the last error set.
BOOL OpenSerial(LPCTSTR name, DWORD, DWORD, DWORD, DWORD, HANDLE* result) {
  int n = PortNumber(name ? std::u16string_view(name) : std::u16string_view());
  if (n <= 0) return FALSE;
  *result = INVALID_HANDLE_VALUE;
  // A port number with no mapped device fails with ERROR_FILE_NOT_FOUND.
  std::string device = SerialPortDevice(n);
  if (device.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return TRUE;
  }
  {
    // The check, open, lock and insert run under one lock, so two threads opening the same path
    // cannot both succeed.
    std::lock_guard<std::mutex> g(GOpenLock());
    if (OpenDevices().count(device)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return TRUE;
    }
    // O_NOCTTY keeps the device from becoming a controlling terminal. O_NONBLOCK gives the
    // non-blocking reads and writes that Read and Write rely on.
    int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      SetLastError(ErrnoToError(errno));
      return TRUE;
    }
    // Exclusive, as on the controller: other programs cannot open it meanwhile.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      SetLastError(ERROR_ACCESS_DENIED);
      return TRUE;
    }
    OpenDevices().insert(device);
    // The SerialPort owns fd from here on.
    auto port = std::make_shared<SerialPort>(fd, device);
    *result = AddHandle(port);
  }
  return TRUE;
}

}  // namespace

// Resolves COMn to a device path. A SUITE_PORT_COMn environment variable wins, even if it trims to
// empty. Otherwise the first "COMn = path" entry in ports.cfg is used. Returns empty for port <= 0
// or when there is no mapping.
std::string SerialPortDevice(int port) {
  if (port <= 0) return {};
  std::string key = "COM" + std::to_string(port);
  if (const char* env = std::getenv(("SUITE_PORT_" + key).c_str())) return Trim(env);
  // A missing file reads as no lines, so the result is empty.
  std::ifstream in(DeviceRoot() / "ports.cfg");
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    // Blank lines and lines starting with # or ; are skipped, as are lines without '='.
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string name = Trim(line.substr(0, eq));
    // Names match regardless of case and with an optional trailing colon, so "com3:" matches COM3.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    if (!name.empty() && name.back() == ':') name.pop_back();
    if (name == key) return Trim(line.substr(eq + 1));
  }
  return {};
}

namespace kernel {
// Registers OpenSerial with the device-open handlers.
void RegisterSerialDevices() { AddDeviceOpenHandler(OpenSerial); }
}  // namespace kernel

}  // namespace platform

using platform::Port;

BOOL GetCommState(HANDLE port, LPDCB dcb) {
  auto p = Port(port);
  return p ? p->GetState(dcb) : FALSE;
}
BOOL SetCommState(HANDLE port, LPDCB dcb) {
  auto p = Port(port);
  return p ? p->SetState(dcb) : FALSE;
}
// Copied under the port lock; the next Read or Write picks up the new values.
BOOL GetCommTimeouts(HANDLE port, LPCOMMTIMEOUTS timeouts) {
  auto p = Port(port);
  if (!p || !timeouts) return FALSE;
  std::lock_guard<std::mutex> g(p->lock);
  *timeouts = p->timeouts;
  return TRUE;
}
BOOL SetCommTimeouts(HANDLE port, LPCOMMTIMEOUTS timeouts) {
  auto p = Port(port);
  if (!p || !timeouts) return FALSE;
  std::lock_guard<std::mutex> g(p->lock);
  p->timeouts = *timeouts;
  return TRUE;
}
BOOL SetCommMask(HANDLE port, DWORD mask) {
  auto p = Port(port);
  return p ? p->SetMask(mask) : FALSE;
}
BOOL GetCommMask(HANDLE port, LPDWORD mask) {
  auto p = Port(port);
  if (!p || !mask) return FALSE;
  std::lock_guard<std::mutex> g(p->lock);
  *mask = p->mask;
  return TRUE;
}
// The OVERLAPPED argument is ignored, so the wait is always synchronous.
BOOL WaitCommEvent(HANDLE port, LPDWORD mask, OVERLAPPED*) {
  auto p = Port(port);
  return p ? p->WaitEvent(mask) : FALSE;
}
BOOL ClearCommError(HANDLE port, LPDWORD errors, LPCOMSTAT stat) {
  auto p = Port(port);
  return p ? p->ClearError(errors, stat) : FALSE;
}
BOOL PurgeComm(HANDLE port, DWORD flags) {
  auto p = Port(port);
  return p ? p->Purge(flags) : FALSE;
}
// Queue sizes are ignored; the call succeeds for any handle that resolves to a serial port.
BOOL SetupComm(HANDLE port, DWORD, DWORD) { return Port(port) ? TRUE : FALSE; }
BOOL EscapeCommFunction(HANDLE port, DWORD function) {
  auto p = Port(port);
  return p ? p->Escape(function) : FALSE;
}
BOOL GetCommModemStatus(HANDLE port, LPDWORD status) {
  auto p = Port(port);
  return p ? p->ModemStatus(status) : FALSE;
}
