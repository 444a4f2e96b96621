// One serial port of the controller (cable or Bluetooth virtual port): fixed
// line settings, a read thread that hands every batch of received bytes to a
// window with a synchronous message, an idle write thread, synchronous
// writes, and a watchdog that closes a silent port and reopens it on short
// worker threads.
//
// The port threads touch only a shared link state, never the port object;
// opening and closing are serialised, closing is idempotent and joins the
// open and close workers, and the destructor closes, so no worker outlives
// the port.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/afx.h"
#include "platform/Serial.h"
#include "satwire/GPSConfig.h"
#include "satwire/ReceiverPort.h"

#define WM_SERIAL_WRITE (WM_USER + 110)

class CCESerialPort : public IReceiverPort {
 public:
  CCESerialPort();
  ~CCESerialPort() override;
  CCESerialPort(const CCESerialPort&) = delete;
  CCESerialPort& operator=(const CCESerialPort&) = delete;

  int OpenPort(UINT port, UINT baud, UINT parity, UINT byteSize, UINT stopBits);
  void ClosePort();
  void OpenPort_ByThread();
  void ClosePort_ByThread();
  int IsOpen() const override { return m_bOpen.load() ? 1 : 0; }
  void SetMessagePar(HWND window, int message);

  int WritePort(const char* data, DWORD length);
  int WritePort(const BYTE* data, int length) override;
  int WritePort(char byte);
  int WritePort(const CString& text) override;
  int SendHexCmdBySpace(const CString& hexText) override;
  static char ConvertChartoHex(char c);

  int SetDTR(DWORD code);
  int SetRTS(DWORD code);
  Config_SerialPort GetCOMPar() const override;
  int SetBaud(int baud) override;
  int SetSeriesTimeouts(COMMTIMEOUTS timeouts);
  void SetAutoMode(int on) { m_nAutoMode.store(on); }
  int GetAutoMode() const { return m_nAutoMode.load(); }
  int Process_OnTimer();

  // The device name for a port number: "COM9:", "\\.\COM10:".
  static CString DeviceName(UINT port);
  // True while an open or close worker runs (tests watch the watchdog).
  bool IsOpenPending() const { return m_bOpenPending.load(); }
  bool IsClosePending() const { return m_bClosePending.load(); }

  // State shared with the port threads; lives as long as any of them.
  struct Link;
  struct ThreadState;

 private:
  static DWORD ThreadFunc_Read(LPVOID param);
  static DWORD ThreadFunc_Write(LPVOID param);
  void ThreadFunc_OpenPort(unsigned closeRequests);
  void ThreadFunc_ClosePort();
  void CloseReadThread();
  void CloseWriteThread();
  void CloseLocked();
  void JoinWorkers();
  static int WritePort(HANDLE device, const BYTE* data, DWORD length);
  int WriteBlock(const BYTE* data, DWORD length);
  static void ApplyLineFlags(DCB& dcb);

  HANDLE m_hDevice;
  HANDLE m_hReadThread;
  HANDLE m_hWriteThread;
  std::thread m_OpenWorker;
  std::thread m_CloseWorker;
  DWORD m_dwReadThreadID;
  DWORD m_dwWriteThreadID;
  HANDLE m_hReadStop;
  HANDLE m_hWriteStop;
  Config_SerialPort m_ComPar;
  std::atomic<int> m_nAutoMode;
  std::shared_ptr<Link> m_Link;  // the no-data counter lives here
  std::atomic<bool> m_bOpen;
  HWND m_hWnd;
  UINT m_nMessage;

  std::shared_ptr<ThreadState> m_ReadState;
  std::shared_ptr<ThreadState> m_WriteState;
  std::atomic<bool> m_bOpenPending;
  std::atomic<bool> m_bClosePending;
  std::atomic<unsigned> m_nCloseRequests;  // an open worker started before a close gives up
  mutable std::recursive_mutex m_Lock;  // open, close and writes
  std::mutex m_WorkerLock;              // starting and joining workers
};
