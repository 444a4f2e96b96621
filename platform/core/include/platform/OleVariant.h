// The smallest OLE value types a property bag needs: BSTR (a counted,
// NUL-terminated UTF-16 string owned by whoever holds it) and VARIANT
// holding nothing, a 32-bit integer or a BSTR.
#pragma once

#include <cstring>
#include <new>

#include "platform/Types.h"

using OLECHAR = char16_t;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;
using VARTYPE = unsigned short;

#define VT_EMPTY 0
#define VT_I4 3
#define VT_BSTR 8
#define E_POINTER (static_cast<HRESULT>(0x80004003u))

struct VARIANT {
  VARTYPE vt;
  union {
    LONG lVal;
    BSTR bstrVal;
  };
};

// The length lives in the 4 bytes in front of the text, as on Windows.
inline BSTR SysAllocString(LPCOLESTR text) {
  if (!text) return nullptr;
  size_t n = 0;
  while (text[n]) ++n;
  auto* block = static_cast<char*>(::operator new(sizeof(UINT) + (n + 1) * sizeof(OLECHAR), std::nothrow));
  if (!block) return nullptr;
  const UINT bytes = static_cast<UINT>(n * sizeof(OLECHAR));
  std::memcpy(block, &bytes, sizeof bytes);
  auto* s = reinterpret_cast<BSTR>(block + sizeof(UINT));
  std::memcpy(s, text, (n + 1) * sizeof(OLECHAR));
  return s;
}

inline void SysFreeString(BSTR s) {
  if (s) ::operator delete(reinterpret_cast<char*>(s) - sizeof(UINT));
}

inline UINT SysStringLen(BSTR s) {
  if (!s) return 0;
  UINT bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<char*>(s) - sizeof(UINT), sizeof bytes);
  return bytes / sizeof(OLECHAR);
}

inline void VariantInit(VARIANT* v) {
  if (!v) return;
  v->vt = VT_EMPTY;
  v->lVal = 0;
}

inline HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  if (v->vt == VT_BSTR) SysFreeString(v->bstrVal);
  VariantInit(v);
  return S_OK;
}

// dest is cleared first; a BSTR is duplicated.
inline HRESULT VariantCopy(VARIANT* dest, const VARIANT* source) {
  if (!dest || !source) return E_INVALIDARG;
  if (dest == source) return S_OK;
  VariantClear(dest);
  if (source->vt == VT_BSTR) {
    BSTR copy = source->bstrVal ? SysAllocString(source->bstrVal) : nullptr;
    if (source->bstrVal && !copy) return E_OUTOFMEMORY;
    dest->vt = VT_BSTR;
    dest->bstrVal = copy;
    return S_OK;
  }
  if (source->vt != VT_EMPTY && source->vt != VT_I4) return E_INVALIDARG;
  *dest = *source;
  return S_OK;
}
