/*
 * Keeps each named value as its own VARIANT in a map keyed by name. Write and Read exchange
 * copies, so callers keep what they pass, and the destructor clears every stored value.
 */
#include "common/CapturePropertyBag.h"

CCapturePropertyBag::~CCapturePropertyBag() {
  for (auto& [name, value] : m_Values) VariantClear(&value);
}

ULONG CCapturePropertyBag::AddRef() { return ++m_nRefs; }

ULONG CCapturePropertyBag::Release() {
  const ULONG left = --m_nRefs;
  if (left == 0) delete this;
  return left;
}

HRESULT CCapturePropertyBag::Read(LPCOLESTR name, VARIANT* value, void*) {
  if (!name || !value) return E_POINTER;
  const auto it = m_Values.find(name);
  if (it == m_Values.end()) return E_FAIL;
  return VariantCopy(value, &it->second);
}

HRESULT CCapturePropertyBag::Write(LPCOLESTR name, VARIANT* value) {
  if (!name || !value) return E_POINTER;
  VARIANT copy;
  VariantInit(&copy);
  // The copy is made before the slot is touched, so a failed copy leaves the old value in place.
  const HRESULT hr = VariantCopy(&copy, value);
  if (FAILED(hr)) return hr;
  VARIANT& slot = m_Values[name];
  VariantClear(&slot);
  slot = copy;
  return S_OK;
}
