// The serial port to the radio modem: fixed line settings, a reader thread
// that hands every received chunk to a window with a synchronous message, a
// writer thread for queued writes, and synchronous writes of bytes and text.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

// Thread message of the writer: wParam the bytes, lParam their count.
#define WM_RADIO_WRITE (WM_USER + 110)

class CRadioSerialPort {
 public:
  CRadioSerialPort() = default;
  ~CRadioSerialPort() { ClosePort(); }
  CRadioSerialPort(const CRadioSerialPort&) = delete;
  CRadioSerialPort& operator=(const CRadioSerialPort&) = delete;

  // The parity argument is ignored: the line is always without parity.
  BOOL OpenPort(UINT port, UINT baud, UINT parity, UINT byteSize, UINT stopBits);
  // Stops both threads and closes the device; harmless while closed. Writes
  // fail from its start on, also those of a delivery served while it joins.
  void ClosePort();
  BOOL IsOpen() const { return m_bOpened; }
  void SetMessagePar(HWND window, UINT message) {
    m_hNotifyWnd = window;
    m_nNotifyMsg = message;
  }
  // One synchronous write; a failed or short write closes the port.
  BOOL WritePort(const BYTE* bytes, DWORD length);
  // The text narrowed to one byte per character, written as above.
  BOOL WritePort(const CString& text);

  // "COM%d:" up to 9, "\\.\COM%d:" from 10.
  static CString DeviceName(UINT port);

  UINT m_nPort = 1;
  UINT m_nBaud = 57600;
  DWORD m_dwReaderId = 0;
  DWORD m_dwWriterId = 0;

 private:
  static DWORD ReaderThread(LPVOID self);
  static DWORD WriterThread(LPVOID self);
  BOOL SetUpLine(UINT baud, UINT byteSize, UINT stopBits);
  void DeliverQueuedBytes();
  void JoinThread(HANDLE& thread);

  HANDLE m_hPort = INVALID_HANDLE_VALUE;
  HANDLE m_hReader = nullptr;
  HANDLE m_hWriter = nullptr;
  HANDLE m_hReaderStop = nullptr;
  HANDLE m_hWriterStop = nullptr;
  BOOL m_bOpened = FALSE;
  HWND m_hNotifyWnd = nullptr;
  UINT m_nNotifyMsg = 0;
};
