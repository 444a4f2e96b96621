// MFC's exception root: thrown by pointer, released with Delete().
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

class CException : public CObject {
 public:
  CException() = default;
  ~CException() override = default;
  void Delete() { delete this; }
  // Copies the message into the buffer (always zero-terminated).
  virtual BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) const;
  virtual CString GetErrorText() const { return CString(); }
};
