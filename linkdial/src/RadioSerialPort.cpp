#include "RadioSerialPort.h"

#include <cstring>
#include <vector>

#include "platform/File.h"
#include "platform/Handle.h"
#include "platform/Message.h"
#include "platform/Serial.h"
#include "platform/Thread.h"

namespace {

constexpr DWORD kQueueBytes = 65536;
constexpr DWORD kReaderEvents = EV_RXCHAR | EV_CTS | EV_DSR;
// Binary, parity check flag, DTR on, Tx continues after XOFF, RTS on; no
// flow control of either kind, no abort on error.
constexpr DWORD kLineFlags = 0x1093;

// The flag word of a DCB: the 32 bits behind the baud rate.
DWORD& FlagWord(DCB& dcb) { return *reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(&dcb.BaudRate) + sizeof(DWORD)); }

}  // namespace

CString CRadioSerialPort::DeviceName(UINT port) {
  CString name;
  if (port < 10)
    name.Format(u"COM%d:", port);
  else
    name.Format(u"\\\\.\\COM%d:", port);
  return name;
}

BOOL CRadioSerialPort::OpenPort(UINT port, UINT baud, UINT /*parity*/, UINT byteSize, UINT stopBits) {
  if (m_hPort != INVALID_HANDLE_VALUE) return TRUE;
  m_hPort = CreateFile(DeviceName(port).GetString(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                       nullptr);
  if (m_hPort == INVALID_HANDLE_VALUE) return FALSE;
  // A port left half set up would make the next open report success with no
  // threads running: release it on any failure.
  if (!SetUpLine(baud, byteSize, stopBits)) {
    CloseHandle(m_hPort);
    m_hPort = INVALID_HANDLE_VALUE;
    return FALSE;
  }
  m_hReaderStop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  m_hWriterStop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  m_hReader = CreateThread(nullptr, 0, ReaderThread, this, 0, &m_dwReaderId);
  m_hWriter = CreateThread(nullptr, 0, WriterThread, this, 0, &m_dwWriterId);
  m_bOpened = TRUE;
  m_nPort = port;
  m_nBaud = baud;
  return TRUE;
}

BOOL CRadioSerialPort::SetUpLine(UINT baud, UINT byteSize, UINT stopBits) {
  DCB dcb{};
  dcb.DCBlength = sizeof(dcb);
  if (!GetCommState(m_hPort, &dcb)) return FALSE;
  DWORD& flags = FlagWord(dcb);
  flags = (flags & ~0x7FFFu) | kLineFlags;
  dcb.BaudRate = baud;
  dcb.ByteSize = static_cast<BYTE>(byteSize);
  dcb.Parity = NOPARITY;
  dcb.StopBits = static_cast<BYTE>(stopBits);
  if (!SetCommState(m_hPort, &dcb)) return FALSE;
  COMMTIMEOUTS timeouts{};
  if (!GetCommTimeouts(m_hPort, &timeouts)) return FALSE;
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = 0;
  timeouts.ReadTotalTimeoutConstant = 0;
  timeouts.WriteTotalTimeoutMultiplier = 10;
  timeouts.WriteTotalTimeoutConstant = 1000;
  if (!SetCommTimeouts(m_hPort, &timeouts)) return FALSE;
  SetCommMask(m_hPort, EV_RXCHAR);
  SetupComm(m_hPort, kQueueBytes, kQueueBytes);
  PurgeComm(m_hPort, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
  return TRUE;
}

// Joins a thread while serving the messages it may be sending to this one,
// so a reader blocked in its delivery cannot deadlock the close.
void CRadioSerialPort::JoinThread(HANDLE& thread) {
  if (!thread) return;
  platform::WaitServingSends(thread, INFINITE);
  CloseHandle(thread);
  thread = nullptr;
}

void CRadioSerialPort::ClosePort() {
  if (m_hPort == INVALID_HANDLE_VALUE) {
    m_bOpened = FALSE;
    return;
  }
  // Closed from here on: a delivery the join below serves (its handler may
  // answer with a write) sends nothing more on a line being closed.
  m_bOpened = FALSE;
  SetEvent(m_hReaderStop);
  SetCommMask(m_hPort, 0);  // releases the reader's pending wait
  PurgeComm(m_hPort, PURGE_RXABORT | PURGE_RXCLEAR);
  SetEvent(m_hWriterStop);
  // What was written goes out before the line closes ("exit config" is
  // written just before the close): drained, not purged.
  FlushFileBuffers(m_hPort);
  JoinThread(m_hReader);
  JoinThread(m_hWriter);
  CloseHandle(m_hReaderStop);
  CloseHandle(m_hWriterStop);
  m_hReaderStop = m_hWriterStop = nullptr;
  CloseHandle(m_hPort);
  m_hPort = INVALID_HANDLE_VALUE;
  m_bOpened = FALSE;
}

BOOL CRadioSerialPort::WritePort(const BYTE* bytes, DWORD length) {
  if (!m_bOpened || m_hPort == INVALID_HANDLE_VALUE) return FALSE;
  DWORD written = 0;
  // A write cut short by its time-out lost bytes: it failed, too.
  if (!WriteFile(m_hPort, bytes, length, &written, nullptr) || written != length) {
    ClosePort();
    return FALSE;
  }
  return TRUE;
}

BOOL CRadioSerialPort::WritePort(const CString& text) {
  if (!m_bOpened) return FALSE;
  std::vector<BYTE> bytes(static_cast<size_t>(text.GetLength()));
  for (int i = 0; i < text.GetLength(); ++i) bytes[static_cast<size_t>(i)] = static_cast<BYTE>(text[i]);
  return WritePort(bytes.data(), static_cast<DWORD>(bytes.size()));
}

void CRadioSerialPort::DeliverQueuedBytes() {
  DWORD errors = 0;
  COMSTAT stat{};
  ClearCommError(m_hPort, &errors, &stat);
  if (stat.cbInQue == 0) return;
  std::vector<BYTE> block(stat.cbInQue + 2);
  DWORD got = 0;
  if (ReadFile(m_hPort, block.data(), stat.cbInQue, &got, nullptr) && got > 0)
    ::SendMessage(m_hNotifyWnd, m_nNotifyMsg, reinterpret_cast<WPARAM>(block.data()), static_cast<LPARAM>(got));
}

DWORD CRadioSerialPort::ReaderThread(LPVOID param) {
  auto* self = static_cast<CRadioSerialPort*>(param);
  // No purge here: the open purged both queues before this thread started,
  // so whatever is queued now came after it: a command written right after
  // the open, or the radio's answer to it.
  SetCommMask(self->m_hPort, kReaderEvents);
  // The stop is looked at before every wait too: a close that clears the
  // mask just before the wait would otherwise leave it waiting.
  while (WaitForSingleObject(self->m_hReaderStop, 0) != WAIT_OBJECT_0) {
    DWORD events = 0;
    if (WaitCommEvent(self->m_hPort, &events, nullptr)) {
      if (WaitForSingleObject(self->m_hReaderStop, 0) == WAIT_OBJECT_0) break;
      SetCommMask(self->m_hPort, kReaderEvents);
      if (events & EV_RXCHAR) self->DeliverQueuedBytes();
    }
    if (WaitForSingleObject(self->m_hReaderStop, 500) == WAIT_OBJECT_0) break;
  }
  return 0;
}

DWORD CRadioSerialPort::WriterThread(LPVOID param) {
  auto* self = static_cast<CRadioSerialPort*>(param);
  for (;;) {
    MSG msg{};
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message != WM_RADIO_WRITE) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        continue;
      }
      const auto* bytes = reinterpret_cast<const BYTE*>(msg.wParam);
      DWORD left = static_cast<DWORD>(msg.lParam);
      while (left > 0 && WaitForSingleObject(self->m_hWriterStop, 0) != WAIT_OBJECT_0) {
        DWORD written = 0;
        if (!WriteFile(self->m_hPort, bytes, left, &written, nullptr)) break;
        bytes += written;
        left -= written;
        if (left > 0) Sleep(10);
      }
    }
    if (WaitForSingleObject(self->m_hWriterStop, 500) == WAIT_OBJECT_0) return 0;
  }
}
