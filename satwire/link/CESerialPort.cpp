#include "satwire/CESerialPort.h"

#include <chrono>
#include <condition_variable>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/Message.h"
#include "platform/Thread.h"

namespace {
constexpr DWORD kQueueSize = 65536;
constexpr DWORD kReadPauseMs = 500;
constexpr DWORD kThreadStopMs = 1000;
constexpr int kSilentTicks = 30;
constexpr int kReopenTicks = 10;
}  // namespace

// Tests set this to run code between a write's look at the port and its wait
// for the port's lock, where a close and a reopen can come in between.
namespace satwire_testing {
std::atomic<void (*)()> g_WriteLockWait{nullptr};
}

// What the read thread and the watchdog share: the no-data counter and where
// received bytes go.
struct CCESerialPort::Link {
  std::atomic<int> noData{0};
  std::atomic<unsigned> opens{0};  // a write meant for one opening never reaches the next
  std::atomic<HWND> window{nullptr};
  std::atomic<UINT> message{0};
};

// One port thread's own state. The thread holds a reference, so a thread that
// has to be abandoned never touches freed memory.
struct CCESerialPort::ThreadState {
  std::shared_ptr<Link> link;
  HANDLE device = INVALID_HANDLE_VALUE;
  HANDLE stopEvent = nullptr;
  HANDLE thread = nullptr;
  std::atomic<bool> stop{false};
  std::mutex lock;
  std::condition_variable cv;
  bool exited = false;
  bool ready = false;

  void MarkReady() {
    std::lock_guard<std::mutex> g(lock);
    ready = true;
    cv.notify_all();
  }
  bool WaitReady(DWORD ms) {
    std::unique_lock<std::mutex> g(lock);
    return cv.wait_for(g, std::chrono::milliseconds(ms), [this] { return ready || exited; });
  }

  void MarkExited() {
    std::lock_guard<std::mutex> g(lock);
    exited = true;
    cv.notify_all();
  }
  bool WaitExit(DWORD ms) {
    std::unique_lock<std::mutex> g(lock);
    return cv.wait_for(g, std::chrono::milliseconds(ms), [this] { return exited; });
  }
};

namespace {
using ThreadStatePtr = std::shared_ptr<CCESerialPort::ThreadState>;

// Asks a port thread to stop and waits for it (bounded). A read thread that
// is sending to a window of the calling thread cannot be served while we
// wait, so it is woken early: the platform's TerminateThread makes its
// blocking calls (the send included) return, and the thread then ends by
// itself on state it co-owns.
void StopPortThread(const ThreadStatePtr& t, HWND window) {
  if (!t) return;
  t->stop = true;
  if (t->stopEvent) SetEvent(t->stopEvent);
  const bool sendsToUs = window && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
  if (!t->WaitExit(sendsToUs ? 50 : kThreadStopMs)) {
    if (t->thread) TerminateThread(t->thread, 0);
    t->WaitExit(2 * kThreadStopMs);
  }
  if (t->thread) CloseHandle(t->thread);
  t->thread = nullptr;
  if (t->stopEvent) CloseHandle(t->stopEvent);
  t->stopEvent = nullptr;
}

HANDLE StartPortThread(LPTHREAD_START_ROUTINE proc, const ThreadStatePtr& state, DWORD* id) {
  auto* ref = new ThreadStatePtr(state);
  HANDLE h = CreateThread(nullptr, 0, proc, ref, 0, id);
  if (!h) delete ref;
  return h;
}
}  // namespace

CCESerialPort::CCESerialPort()
    : m_hDevice(INVALID_HANDLE_VALUE),
      m_hReadThread(nullptr),
      m_hWriteThread(nullptr),
      m_dwReadThreadID(0),
      m_dwWriteThreadID(0),
      m_hReadStop(nullptr),
      m_hWriteStop(nullptr),
      m_nAutoMode(0),
      m_Link(std::make_shared<Link>()),
      m_bOpen(false),
      m_hWnd(nullptr),
      m_nMessage(0),
      m_bOpenPending(false),
      m_bClosePending(false),
      m_nCloseRequests(0) {
  m_ComPar.Port = 1;
  m_ComPar.Baud = 57600;
}

CCESerialPort::~CCESerialPort() {
  // The threads and workers must not outlive the port.
  ClosePort();
}

CString CCESerialPort::DeviceName(UINT port) {
  CString name;
  if (port <= 9)
    name.Format(_T("COM%d:"), port);
  else
    name.Format(_T("\\\\.\\COM%d:"), port);
  return name;
}

void CCESerialPort::SetMessagePar(HWND window, int message) {
  m_hWnd = window;
  m_nMessage = static_cast<UINT>(message);
  m_Link->window = window;
  m_Link->message = static_cast<UINT>(message);
}

void CCESerialPort::ApplyLineFlags(DCB& dcb) {
  dcb.fBinary = 1;
  dcb.fParity = 1;
  dcb.fOutxCtsFlow = 0;
  dcb.fOutxDsrFlow = 0;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fDsrSensitivity = 0;
  dcb.fTXContinueOnXoff = 1;
  dcb.fOutX = 0;
  dcb.fInX = 0;
  dcb.fErrorChar = 0;
  dcb.fNull = 0;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  dcb.fAbortOnError = 0;
  dcb.Parity = NOPARITY;
}

int CCESerialPort::OpenPort(UINT port, UINT baud, UINT /*parity*/, UINT byteSize, UINT stopBits) {
  std::lock_guard<std::recursive_mutex> g(m_Lock);
  if (m_hDevice != INVALID_HANDLE_VALUE) return 1;

  const CString name = DeviceName(port);
  HANDLE h = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return 0;

  DCB dcb{};
  dcb.DCBlength = sizeof(DCB);
  bool ok = GetCommState(h, &dcb) != 0;
  if (ok) {
    dcb.BaudRate = baud;
    ApplyLineFlags(dcb);
    dcb.ByteSize = static_cast<BYTE>(byteSize);
    dcb.StopBits = static_cast<BYTE>(stopBits);
    ok = SetCommState(h, &dcb) != 0;
  }
  if (ok) {
    COMMTIMEOUTS to{};
    to.ReadIntervalTimeout = MAXDWORD;
    to.ReadTotalTimeoutMultiplier = 0;
    to.ReadTotalTimeoutConstant = 0;
    to.WriteTotalTimeoutMultiplier = 10;
    to.WriteTotalTimeoutConstant = 1000;
    ok = SetCommTimeouts(h, &to) != 0;
  }
  if (!ok) {
    CloseHandle(h);
    return 0;
  }
  SetCommMask(h, EV_RXCHAR);
  SetupComm(h, kQueueSize, kQueueSize);
  PurgeComm(h, PURGE_TXCLEAR | PURGE_RXCLEAR);
  m_hDevice = h;

  m_ReadState = std::make_shared<ThreadState>();
  m_ReadState->link = m_Link;
  m_ReadState->device = h;
  m_ReadState->stopEvent = m_hReadStop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  m_WriteState = std::make_shared<ThreadState>();
  m_WriteState->link = m_Link;
  m_WriteState->device = h;
  m_WriteState->stopEvent = m_hWriteStop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  m_ReadState->thread = m_hReadThread = StartPortThread(&CCESerialPort::ThreadFunc_Read, m_ReadState, &m_dwReadThreadID);
  m_WriteState->thread = m_hWriteThread =
      StartPortThread(&CCESerialPort::ThreadFunc_Write, m_WriteState, &m_dwWriteThreadID);
  if (!m_hReadThread) m_ReadState->MarkExited();
  if (!m_hWriteThread) m_WriteState->MarkExited();
  // The read thread purges both queues when it starts: a write made right
  // after the open must not be thrown away by that purge.
  m_ReadState->WaitReady(kThreadStopMs);

  m_ComPar.Port = static_cast<int>(port);
  m_ComPar.Baud = static_cast<int>(baud);
  m_Link->noData = 0;
  ++m_Link->opens;
  m_bOpen = true;
  return 1;
}

DWORD CCESerialPort::ThreadFunc_Read(LPVOID param) {
  std::unique_ptr<ThreadStatePtr> ref(static_cast<ThreadStatePtr*>(param));
  ThreadState& t = **ref;
  HANDLE dev = t.device;
  PurgeComm(dev, PURGE_TXCLEAR | PURGE_RXCLEAR);
  SetCommMask(dev, EV_RXCHAR | EV_CTS | EV_DSR);
  t.MarkReady();
  std::vector<BYTE> buffer;
  while (!t.stop) {
    DWORD events = 0;
    if (WaitCommEvent(dev, &events, nullptr)) {
      SetCommMask(dev, EV_RXCHAR | EV_CTS | EV_DSR);
      if ((events & EV_RXCHAR) && !t.stop) {
        DWORD errors = 0;
        COMSTAT stat{};
        ClearCommError(dev, &errors, &stat);
        if (stat.cbInQue == 0) continue;
        buffer.assign(static_cast<size_t>(stat.cbInQue) + 2, 0);
        DWORD got = 0;
        if (ReadFile(dev, buffer.data(), stat.cbInQue, &got, nullptr) && got > 0) {
          t.link->noData = 0;
          HWND window = t.link->window;
          if (window && !t.stop)
            SendMessage(window, t.link->message, reinterpret_cast<WPARAM>(buffer.data()), static_cast<LPARAM>(got));
        }
      }
    }
    if (WaitForSingleObject(t.stopEvent, kReadPauseMs) == WAIT_OBJECT_0) break;
  }
  t.MarkExited();
  return 0;
}

DWORD CCESerialPort::ThreadFunc_Write(LPVOID param) {
  std::unique_ptr<ThreadStatePtr> ref(static_cast<ThreadStatePtr*>(param));
  ThreadState& t = **ref;
  MSG msg;
  while (!t.stop) {
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.hwnd) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        continue;
      }
      // The poster keeps ownership of the bytes. Once the port is closing,
      // what is still queued is dropped, never written.
      if (!t.stop && msg.message == WM_SERIAL_WRITE && msg.wParam && msg.lParam > 0)
        WritePort(t.device, reinterpret_cast<const BYTE*>(msg.wParam), static_cast<DWORD>(msg.lParam));
    }
    if (WaitForSingleObject(t.stopEvent, kReadPauseMs) == WAIT_OBJECT_0) break;
  }
  t.MarkExited();
  return 0;
}

int CCESerialPort::WritePort(HANDLE device, const BYTE* data, DWORD length) {
  DWORD sent = 0;
  while (sent < length) {
    DWORD done = 0;
    if (!WriteFile(device, data + sent, length - sent, &done, nullptr)) return 0;
    sent += done;
    if (sent < length) Sleep(10);
  }
  return 1;
}

int CCESerialPort::WriteBlock(const BYTE* data, DWORD length) {
  // A write that waited here while the port closed (the watchdog's worker
  // holds the lock) was meant for the old line: it must not go out on the
  // reopened one.
  const unsigned opening = m_Link->opens.load();
  const bool wasOpen = m_bOpen.load();
  if (auto hook = satwire_testing::g_WriteLockWait.load()) hook();
  std::unique_lock<std::recursive_mutex> g(m_Lock);
  if (!wasOpen || !m_bOpen || m_hDevice == INVALID_HANDLE_VALUE || m_Link->opens.load() != opening) return 0;
  if (length == 0) return 1;
  // A write may come back short (routine on Linux): keep writing until the
  // whole block is out or the write time-out (10 ms a byte plus 1 s) passes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000 + 10ull * length);
  DWORD sent = 0;
  bool ok = true;
  while (sent < length) {
    DWORD done = 0;
    if (!WriteFile(m_hDevice, data + sent, length - sent, &done, nullptr)) {
      ok = false;
      break;
    }
    sent += done;
    if (sent >= length) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      ok = false;
      break;
    }
    if (done == 0) Sleep(10);
  }
  g.unlock();
  if (!ok) {
    ClosePort();
    return 0;
  }
  return 1;
}

int CCESerialPort::WritePort(const char* data, DWORD length) {
  if (!data) return 0;
  return WriteBlock(reinterpret_cast<const BYTE*>(data), length);
}

int CCESerialPort::WritePort(const BYTE* data, int length) {
  if (!data || length < 0) return 0;
  return WriteBlock(data, static_cast<DWORD>(length));
}

int CCESerialPort::WritePort(char byte) { return WriteBlock(reinterpret_cast<const BYTE*>(&byte), 1); }

int CCESerialPort::WritePort(const CString& text) {
  if (!IsOpen()) return 0;
  CString line(text);
  line.Trim();
  if (line.IsEmpty()) return 0;
  line += _T("\r\n");
  // Every converted byte goes out: multibyte text (Chinese names) is longer
  // than its character count.
  const std::string bytes = line.ToAnsi();
  return WritePort(bytes.data(), static_cast<DWORD>(bytes.size()));
}

char CCESerialPort::ConvertChartoHex(char c) {
  if (c >= '0' && c <= '9') return static_cast<char>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<char>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<char>(c - 'a' + 10);
  return -1;
}

int CCESerialPort::SendHexCmdBySpace(const CString& hexText) {
  BYTE bytes[128];
  int count = 0;
  const int len = hexText.GetLength();
  int i = 0;
  while (i < len && count < 128) {
    const char c = static_cast<char>(hexText.GetAt(i) & 0xFF);
    if (c == ' ') {
      ++i;
      continue;
    }
    if (i + 1 >= len) break;
    const char hi = ConvertChartoHex(c);
    const char lo = ConvertChartoHex(static_cast<char>(hexText.GetAt(i + 1) & 0xFF));
    if (hi < 0 || lo < 0) break;
    bytes[count++] = static_cast<BYTE>(hi * 16 + lo);
    i += 2;
  }
  if (count == 0) return 0;
  return WritePort(bytes, count);
}

int CCESerialPort::SetDTR(DWORD code) {
  std::lock_guard<std::recursive_mutex> g(m_Lock);
  if (!m_bOpen || m_hDevice == INVALID_HANDLE_VALUE) return 0;
  return EscapeCommFunction(m_hDevice, code) ? 1 : 0;
}

int CCESerialPort::SetRTS(DWORD code) { return SetDTR(code); }

Config_SerialPort CCESerialPort::GetCOMPar() const {
  std::lock_guard<std::recursive_mutex> g(m_Lock);
  return m_ComPar;
}

int CCESerialPort::SetBaud(int baud) {
  std::lock_guard<std::recursive_mutex> g(m_Lock);
  if (!m_bOpen || m_hDevice == INVALID_HANDLE_VALUE) return 0;
  DCB dcb{};
  dcb.DCBlength = sizeof(DCB);
  if (!GetCommState(m_hDevice, &dcb)) return 0;
  dcb.BaudRate = static_cast<DWORD>(baud);
  ApplyLineFlags(dcb);
  return SetCommState(m_hDevice, &dcb) ? 1 : 0;
}

int CCESerialPort::SetSeriesTimeouts(COMMTIMEOUTS timeouts) {
  std::lock_guard<std::recursive_mutex> g(m_Lock);
  if (m_hDevice == INVALID_HANDLE_VALUE) return 0;
  return SetCommTimeouts(m_hDevice, &timeouts) ? 1 : 0;
}

void CCESerialPort::CloseReadThread() {
  if (m_ReadState) {
    if (m_hDevice != INVALID_HANDLE_VALUE) {
      SetCommMask(m_hDevice, 0);  // a pending WaitCommEvent returns
      PurgeComm(m_hDevice, PURGE_RXCLEAR);
    }
    StopPortThread(m_ReadState, m_Link->window);
  }
  m_ReadState.reset();
  m_hReadThread = nullptr;
  m_hReadStop = nullptr;
  m_dwReadThreadID = 0;
}

void CCESerialPort::CloseWriteThread() {
  if (m_WriteState) {
    // The thread stops first and drops what is still queued for it. What
    // was written before the close goes out before the line is let go (a
    // receiver's last command, the power-off, must not be cut off), so
    // nothing of this opening is left to reach the line after a reopen.
    StopPortThread(m_WriteState, nullptr);
    if (m_hDevice != INVALID_HANDLE_VALUE) FlushFileBuffers(m_hDevice);
  }
  m_WriteState.reset();
  m_hWriteThread = nullptr;
  m_hWriteStop = nullptr;
  m_dwWriteThreadID = 0;
}

void CCESerialPort::CloseLocked() {
  if (m_hDevice == INVALID_HANDLE_VALUE) {
    m_bOpen = false;
    return;
  }
  CloseReadThread();
  CloseWriteThread();
  CloseHandle(m_hDevice);
  m_hDevice = INVALID_HANDLE_VALUE;
  m_bOpen = false;
  m_Link->noData = 0;
}

void CCESerialPort::JoinWorkers() {
  std::lock_guard<std::mutex> w(m_WorkerLock);
  const auto self = std::this_thread::get_id();
  if (m_OpenWorker.joinable() && m_OpenWorker.get_id() != self) m_OpenWorker.join();
  if (m_CloseWorker.joinable() && m_CloseWorker.get_id() != self) m_CloseWorker.join();
}

void CCESerialPort::ClosePort() {
  // A pending open must not reopen the port after this close: cancel it,
  // then wait for both workers before closing here.
  ++m_nCloseRequests;
  JoinWorkers();
  std::lock_guard<std::recursive_mutex> g(m_Lock);
  CloseLocked();
}

void CCESerialPort::OpenPort_ByThread() {
  std::lock_guard<std::mutex> w(m_WorkerLock);
  if (m_bOpenPending || m_bClosePending) return;
  if (m_OpenWorker.joinable()) m_OpenWorker.join();  // ended already
  m_bOpenPending = true;
  const unsigned closes = m_nCloseRequests.load();
  m_OpenWorker = std::thread([this, closes] { ThreadFunc_OpenPort(closes); });
}

void CCESerialPort::ClosePort_ByThread() {
  std::lock_guard<std::mutex> w(m_WorkerLock);
  if (m_bClosePending) return;
  if (m_CloseWorker.joinable()) m_CloseWorker.join();
  m_bClosePending = true;
  ++m_nCloseRequests;
  m_CloseWorker = std::thread([this] { ThreadFunc_ClosePort(); });
}

void CCESerialPort::ThreadFunc_OpenPort(unsigned closeRequests) {
  {
    std::lock_guard<std::recursive_mutex> g(m_Lock);
    if (!m_bOpen && m_nCloseRequests.load() == closeRequests) {
      const Config_SerialPort par = m_ComPar;
      OpenPort(static_cast<UINT>(par.Port), static_cast<UINT>(par.Baud), 0, 8, 0);
    }
  }
  m_bOpenPending = false;
}

void CCESerialPort::ThreadFunc_ClosePort() {
  {
    // Taking the lock waits for an open in progress; an open worker that has
    // not started yet sees the close request and gives up.
    std::lock_guard<std::recursive_mutex> g(m_Lock);
    CloseLocked();
  }
  m_bClosePending = false;
}

int CCESerialPort::Process_OnTimer() {
  if (!m_nAutoMode) return 0;
  if (IsOpen()) {
    if (++m_Link->noData >= kSilentTicks) {
      m_Link->noData = 0;
      ClosePort_ByThread();
    }
  } else {
    if (++m_Link->noData > kReopenTicks) {
      m_Link->noData = 0;
      OpenPort_ByThread();
    }
  }
  return 0;
}
