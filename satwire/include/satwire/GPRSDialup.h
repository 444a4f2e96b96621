// The controller's own data connection through the Connection Manager: ready
// check, the destination that serves an address, a synchronous connection
// request and its release. Shows nothing: failures are results.
#pragma once

#include "platform/afx.h"

class CGPRSDialup {
 public:
  CGPRSDialup();
  ~CGPRSDialup();
  // A copy does not take the connection: one object owns it.
  CGPRSDialup(const CGPRSDialup&);
  CGPRSDialup& operator=(const CGPRSDialup&);

  // 1 when the Connection Manager is ready within 2000 ms.
  int GetModemAvailable();
  // The destination index for the address (GUID in destination, its text in
  // *description); 0 for a null or empty address; -1 when it cannot be mapped.
  int GetBestConnect(const char16_t* url, GUID& destination, CString* description = nullptr);
  int GPRSConnection(unsigned long index);
  int GPRSConnection(GUID destination, unsigned int timeoutMs);
  void GetAllNetConfiguration(CArray<std::string, const std::string&>& list);
  bool IsHoldingConnection() const { return m_hConnection != nullptr; }

 private:
  void ReleaseConnection();
  int Establish(const GUID& destination, DWORD timeoutMs);
  HANDLE m_hConnection;
};
