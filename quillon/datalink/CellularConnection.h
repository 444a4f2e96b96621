// The controller's own Internet data connection, brought up through the
// Connection Manager while a dialog that talks to a network server is open
// and released when that dialog goes away.
//
// Threads: Start and Stop run on the owner's thread; one worker thread per
// attempt owns the connection handle and releaseCache. lastStatus is written
// by the worker and read by the owner. Stop always wakes the worker through
// the stop event and joins it, so no worker outlives its object.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/afx.h"
#include "platform/Device.h"

class CWnd;

// The Connection Manager calls, behind one seam that tests script.
class CConnectionManagerApi {
 public:
  virtual ~CConnectionManagerApi() = default;
  virtual HANDLE ApiReadyEvent();
  virtual HRESULT MapURL(const char16_t* url, GUID* destination);
  virtual HRESULT EstablishConnection(CONNMGR_CONNECTIONINFO* info, HANDLE* connection);
  virtual HRESULT ConnectionStatus(HANDLE connection, DWORD* status);
  virtual HRESULT ReleaseConnection(HANDLE connection, LONG cache);
  // The system's connection error report (":MSREMNET" with the parameters).
  virtual BOOL ReportError(const CString& parameters);
};

// The platform's own Connection Manager.
CConnectionManagerApi& DefaultConnectionManager();

class CCellularConnection {
 public:
  // The Connection Manager used; the platform's own when null. Not owned.
  explicit CCellularConnection(CConnectionManagerApi* api = nullptr);
  virtual ~CCellularConnection();
  CCellularConnection(const CCellularConnection&) = delete;
  CCellularConnection& operator=(const CCellularConnection&) = delete;

  // E_OUTOFMEMORY, E_INVALIDARG (no stop event), the mapping's failure,
  // E_FAIL (no thread) or S_OK.
  HRESULT Start();
  // Wakes the worker and waits for it to release its connection and end.
  HRESULT Stop();

  DWORD GetLastStatus() const { return lastStatus.load(); }
  BOOL IsRunning() const { return worker.joinable() ? TRUE : FALSE; }
  CConnectionManagerApi& Api() const { return api; }

 protected:
  // A nonzero result ends the worker loop.
  virtual HRESULT OnStatus(DWORD status);
  virtual HRESULT OnConnectRequested() { return 0; }
  virtual HRESULT OnConnectFailed();
  virtual HRESULT OnConnected() { return 0; }
  virtual HRESULT OnDisconnected() { return E_FAIL; }
  virtual HRESULT OnWaiting() { return 0; }
  virtual HRESULT OnThreadEnd() { return 0; }

 private:
  void Run();

  CConnectionManagerApi& api;
  std::unique_ptr<std::u16string> url;
  HANDLE connection = nullptr;
  BOOL releaseCache = FALSE;
  GUID destination{};
  std::atomic<DWORD> lastStatus{0};
  HANDLE stopEvent = nullptr;
  std::thread worker;
};

// How every owning dialog starts its connection: waits up to 2,000 ms for
// the Connection Manager; when it is not ready tells the user
// "网络模块未准备好，网络注册失败" and leaves the connection unstarted.
void StartCellularConnection(CCellularConnection& connection, CWnd* parent);
