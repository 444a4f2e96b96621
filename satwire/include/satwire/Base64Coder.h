// Base64 of RFC 4648 (standard alphabet, '=' padding, no line breaks).
#pragma once

#include <string>

#include "platform/afx.h"

class CBase64Coder {
 public:
  static bool is_base64(unsigned char c);
  CString Encode(const char* data, unsigned length) const;
  // The text in the system code page, every converted byte.
  CString Encode(const CString& text) const;
  // Decoding stops at the first '=' or character outside the alphabet.
  CString Decode(const char* text, unsigned length) const;
  CString Decode(const CString& text) const;
  // The decoded bytes themselves.
  static std::string DecodeBytes(const char* text, unsigned length);
};
