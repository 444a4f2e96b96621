// A property bag that hands named values (the camera device name under
// "VCapName") to the video capture source: Write stores a copy, Read returns
// a copy. Reference counted; it starts with one reference, owned by its
// creator, and deletes itself when the last one is released.
#pragma once

#include <map>
#include <string>

#include "platform/OleVariant.h"

class CCapturePropertyBag {
 public:
  CCapturePropertyBag() = default;
  CCapturePropertyBag(const CCapturePropertyBag&) = delete;
  CCapturePropertyBag& operator=(const CCapturePropertyBag&) = delete;

  ULONG AddRef();
  ULONG Release();
  // S_OK with a copy of the stored value in *value (cleared first); E_FAIL
  // for an unknown name.
  HRESULT Read(LPCOLESTR name, VARIANT* value, void* errorLog);
  HRESULT Write(LPCOLESTR name, VARIANT* value);

 private:
  ~CCapturePropertyBag();

  ULONG m_nRefs = 1;
  std::map<std::u16string, VARIANT> m_Values;
};
