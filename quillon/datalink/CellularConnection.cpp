/*
 * Passes each Connection Manager call straight to the platform and runs one connection attempt on
 * each worker thread. Start maps the probe URL to a destination network, joins any previous
 * worker, clears the stop event and starts Run. Run requests the connection, then waits on the
 * connection handle and the stop event together. Each time the handle is signalled, its status
 * goes into lastStatus and then to OnStatus, and a nonzero result ends the loop. The worker then
 * calls OnThreadEnd and releases the handle using the cache flag that the last status chose.
 */
#include "datalink/CellularConnection.h"

#include <new>
#include <system_error>

#include "platform/Process.h"
#include "platform/ui.h"

namespace {

// Any public address serves: the Connection Manager maps it to the Internet.
const char16_t kProbeUrl[] = u"http://www.example.com/";

constexpr DWORD kReadyWaitMs = 2000;

}  // namespace

HANDLE CConnectionManagerApi::ApiReadyEvent() { return ConnMgrApiReadyEvent(); }
// The index that ConnMgrMapURL returns is discarded; only the destination GUID is kept.
HRESULT CConnectionManagerApi::MapURL(const char16_t* url, GUID* destination) {
  DWORD index = 0;
  return ConnMgrMapURL(url, destination, &index);
}
HRESULT CConnectionManagerApi::EstablishConnection(CONNMGR_CONNECTIONINFO* info, HANDLE* connection) {
  return ConnMgrEstablishConnection(info, connection);
}
HRESULT CConnectionManagerApi::ConnectionStatus(HANDLE connection, DWORD* status) {
  return ConnMgrConnectionStatus(connection, status);
}
HRESULT CConnectionManagerApi::ReleaseConnection(HANDLE connection, LONG cache) {
  return ConnMgrReleaseConnection(connection, cache);
}
BOOL CConnectionManagerApi::ReportError(const CString& parameters) {
  SHELLEXECUTEINFO info{};
  info.cbSize = 60;
  info.lpFile = u":MSREMNET";
  info.lpParameters = parameters.GetString();
  info.nShow = SW_SHOWNORMAL;
  return ShellExecuteEx(&info);
}

// A function-local static, created on first use and shared by every connection built without its
// own api.
CConnectionManagerApi& DefaultConnectionManager() {
  static CConnectionManagerApi api;
  return api;
}

CCellularConnection::CCellularConnection(CConnectionManagerApi* api)
    : api(api ? *api : DefaultConnectionManager()), stopEvent(CreateEvent(nullptr, FALSE, FALSE, nullptr)) {}

CCellularConnection::~CCellularConnection() {
  Stop();
  if (stopEvent) CloseHandle(stopEvent);
}

HRESULT CCellularConnection::Start() {
  try {
    // Each Start replaces the string, and the previous one is freed along with its old unique_ptr.
    url = std::make_unique<std::u16string>(kProbeUrl);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  const HRESULT mapped = api.MapURL(url->c_str(), &destination);
  if (!stopEvent) return E_INVALIDARG;
  if (FAILED(mapped)) return mapped;
  // Joining any earlier worker first means only one worker at a time uses connection, releaseCache
  // and destination.
  const HRESULT stopped = Stop();
  if (FAILED(stopped)) return stopped;
  // Cleared here, before the worker exists, and never by the worker while it
  // starts: a stop that comes while the request is made still wakes it.
  ResetEvent(stopEvent);
  try {
    worker = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CCellularConnection::Stop() {
  if (worker.joinable()) {
    SetEvent(stopEvent);
    worker.join();
  }
  return S_OK;
}

void CCellularConnection::Run() {
  CONNMGR_CONNECTIONINFO info{};
  info.cbSize = 64;
  info.dwParams = CONNMGR_PARAM_GUIDDESTNET;
  info.dwFlags = CONNMGR_FLAG_PROXY_HTTP;
  info.dwPriority = CONNMGR_PRIORITY_USERINTERACTIVE;
  info.bExclusive = FALSE;
  info.bDisabled = FALSE;
  info.guidDestNet = destination;
  connection = nullptr;
  const HRESULT requested = api.EstablishConnection(&info, &connection);
  if (FAILED(requested)) {
    OnConnectFailed();
    releaseCache = FALSE;
  } else {
    OnConnectRequested();
    const HANDLE handles[2] = {connection, stopEvent};
    for (;;) {
      // Index 0 is the connection handle. The stop event, or a failed wait, ends the loop the same
      // way.
      const DWORD woke = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
      if (woke != WAIT_OBJECT_0) {
        ResetEvent(stopEvent);
        break;
      }
      DWORD status = 0;
      const HRESULT queried = api.ConnectionStatus(connection, &status);
      if (FAILED(queried)) {
        // A failed query stores the HRESULT bits in lastStatus, so GetLastStatus then gives an
        // error code rather than a status.
        lastStatus = static_cast<DWORD>(queried);
        break;
      }
      lastStatus = status;
      if (OnStatus(status) != 0) break;
    }
  }
  OnThreadEnd();
  if (connection) {
    api.ReleaseConnection(connection, releaseCache);
    connection = nullptr;
  }
}

HRESULT CCellularConnection::OnStatus(DWORD status) {
  // Any status with bit 0x20 set ends the attempt. Exactly DISCONNECTED calls OnDisconnected and
  // sets releaseCache TRUE; any other such status calls OnConnectFailed and sets it FALSE. The
  // handler's result is returned, so the default E_FAIL ends the loop.
  if (status & 0x20u) {
    HRESULT result;
    if (status == CONNMGR_STATUS_DISCONNECTED) {
      result = OnDisconnected();
      releaseCache = TRUE;
    } else {
      result = OnConnectFailed();
      releaseCache = FALSE;
    }
    return result;
  }
  if (status == CONNMGR_STATUS_CONNECTED) return OnConnected();
  // Bit 0x40 goes to OnWaiting. Any other status returns 0, and the loop waits again.
  if (status & 0x40u) return OnWaiting();
  return 0;
}

HRESULT CCellularConnection::OnConnectFailed() {
  CString parameters;
  // The report carries lastStatus in hex. For example, 0x10 gives the parameters "-CMERROR 0x10
  // -report".
  parameters.Format(_T("-CMERROR 0x%x -report"), lastStatus.load());
  api.ReportError(parameters);
  return E_FAIL;
}

void StartCellularConnection(CCellularConnection& connection, CWnd* parent) {
  HANDLE ready = connection.Api().ApiReadyEvent();
  // The manager counts as ready only if a handle exists and is signalled within kReadyWaitMs. A
  // timeout and a null handle both lead to the message, and any handle is closed either way.
  const bool signalled = ready && WaitForSingleObject(ready, kReadyWaitMs) == WAIT_OBJECT_0;
  if (ready) CloseHandle(ready);
  if (!signalled) {
    MessageBox(parent ? parent->GetSafeHwnd() : nullptr, u"网络模块未准备好，网络注册失败", u"Warning",
               MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Start's HRESULT is dropped, and the caller gets no report of a failed start.
  connection.Start();
}
