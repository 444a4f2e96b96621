/*
 * Wraps the connection manager. It waits for the manager to be ready, maps a URL to a destination
 * network, and holds at most one open connection handle. That handle is released on destruction,
 * on assignment and before each new connection. Copies never share a handle: a copy starts empty,
 * and assignment releases the target's own connection without taking the source's.
 */
#include "satwire/GPRSDialup.h"

#include <cstring>

CGPRSDialup::CGPRSDialup() : m_hConnection(nullptr) {}

CGPRSDialup::~CGPRSDialup() { ReleaseConnection(); }

CGPRSDialup::CGPRSDialup(const CGPRSDialup&) : m_hConnection(nullptr) {}

CGPRSDialup& CGPRSDialup::operator=(const CGPRSDialup& other) {
  if (this != &other) ReleaseConnection();
  return *this;
}

int CGPRSDialup::GetModemAvailable() {
  HANDLE ready = ConnMgrApiReadyEvent();
  if (!ready) return 0;
  // Waits at most two seconds; a timeout or a wait failure returns 0, the same as a missing event.
  DWORD r = WaitForSingleObject(ready, 2000);
  CloseHandle(ready);
  return r == WAIT_OBJECT_0 ? 1 : 0;
}

int CGPRSDialup::GetBestConnect(const char16_t* url, GUID& destination, CString* description) {
  // An empty or null URL returns 0, a mapping failure returns -1, and otherwise the destination
  // index is returned.
  if (!url || !*url) return 0;
  destination = GUID{};
  DWORD index = 0;
  // No message box here: this runs on the one-second tick; the caller shows
  // the failure from its result.
  if (FAILED(ConnMgrMapURL(url, &destination, &index))) return -1;
  if (description) {
    CONNMGR_DESTINATION_INFO info{};
    if (SUCCEEDED(ConnMgrEnumDestinations(static_cast<int>(index), &info))) *description = CString(info.szDescription);
  }
  return static_cast<int>(index);
}

int CGPRSDialup::Establish(const GUID& destination, DWORD timeoutMs) {
  CONNMGR_CONNECTIONINFO info{};
  info.cbSize = sizeof info;
  info.dwParams = CONNMGR_PARAM_GUIDDESTNET;
  info.dwFlags = 15;  // HTTP, WAP, SOCKS 4 and SOCKS 5 proxies are all fine
  info.dwPriority = CONNMGR_PRIORITY_USERINTERACTIVE;
  info.guidDestNet = destination;
  HANDLE connection = nullptr;
  DWORD status = 0;
  HRESULT hr = ConnMgrEstablishConnectionSync(&info, &connection, timeoutMs, &status);
  if (FAILED(hr)) {
    // A failed call may still return a handle, so it is released here rather than kept.
    if (connection) ConnMgrReleaseConnection(connection, 0);
    return 0;
  }
  m_hConnection = connection;
  return 1;
}

int CGPRSDialup::GPRSConnection(unsigned long index) {
  // The previous connection is released first so that only one handle is ever held; if the new
  // attempt then fails, no connection remains.
  ReleaseConnection();
  CONNMGR_DESTINATION_INFO info{};
  if (FAILED(ConnMgrEnumDestinations(static_cast<int>(index), &info))) return 0;
  return Establish(info.guid, 10000);
}

int CGPRSDialup::GPRSConnection(GUID destination, unsigned int timeoutMs) {
  ReleaseConnection();
  return Establish(destination, timeoutMs);
}

void CGPRSDialup::ReleaseConnection() {
  if (!m_hConnection) return;
  ConnMgrReleaseConnection(m_hConnection, 0);
  m_hConnection = nullptr;
}

void CGPRSDialup::GetAllNetConfiguration(CArray<std::string, const std::string&>& list) {
  // Enumerates indices from 0 up to the first failure and appends to list without clearing it.
  for (int index = 0;; ++index) {
    CONNMGR_DESTINATION_INFO info{};
    if (FAILED(ConnMgrEnumDestinations(index, &info))) break;
    list.Add(platform::ToMultiByte(info.szDescription, CP_ACP));
  }
}
