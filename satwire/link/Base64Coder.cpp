/*
 * Converts between bytes and standard Base64 text: Encode packs every three bytes into four
 * characters with '=' padding, and DecodeBytes unpacks four characters into three bytes, stopping
 * at the first '=' or non-Base64 character. The CString overloads go through the ANSI code page
 * around these byte routines.
 */
#include "satwire/Base64Coder.h"

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Only meaningful after is_base64 has accepted the character; anything else falls through to 63,
// the value of '/'.
int ValueOf(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  return c == '+' ? 62 : 63;
}
}  // namespace

bool CBase64Coder::is_base64(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

CString CBase64Coder::Encode(const char* data, unsigned length) const {
  std::string out;
  if (!data) length = 0;
  out.reserve((length + 2) / 3 * 4);
  for (unsigned i = 0; i < length; i += 3) {
    // For a last group of one byte, 0x4D, n is 1 and v is 0x4D0000, giving 'T', 'Q' and then two
    // '='.
    unsigned n = length - i < 3 ? length - i : 3;
    unsigned v = static_cast<unsigned char>(data[i]) << 16;
    if (n > 1) v |= static_cast<unsigned char>(data[i + 1]) << 8;
    if (n > 2) v |= static_cast<unsigned char>(data[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
    out += n > 2 ? kAlphabet[v & 63] : '=';
  }
  return CString(platform::FromUtf8(out));
}

CString CBase64Coder::Encode(const CString& text) const {
  // Every byte of the converted text: a Chinese name is two bytes a character.
  std::string bytes = platform::ToMultiByte(text.str(), CP_ACP);
  return Encode(bytes.data(), static_cast<unsigned>(bytes.size()));
}

std::string CBase64Coder::DecodeBytes(const char* text, unsigned length) {
  std::string out;
  if (!text) return out;
  unsigned v = 0;
  int have = 0;
  for (unsigned i = 0; i < length; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '=' || !is_base64(c)) break;
    v = (v << 6) | static_cast<unsigned>(ValueOf(c));
    if (++have == 4) {
      out += static_cast<char>((v >> 16) & 0xff);
      out += static_cast<char>((v >> 8) & 0xff);
      out += static_cast<char>(v & 0xff);
      v = 0;
      have = 0;
    }
  }
  // Two leftover characters carry 12 bits, one whole byte (the top 8, hence the shift by 4); three
  // carry 18 bits, two bytes. A single leftover holds no whole byte and is dropped.
  if (have == 2) {
    out += static_cast<char>((v >> 4) & 0xff);
  } else if (have == 3) {
    out += static_cast<char>((v >> 10) & 0xff);
    out += static_cast<char>((v >> 2) & 0xff);
  }
  return out;
}

CString CBase64Coder::Decode(const char* text, unsigned length) const {
  return CString(platform::FromMultiByte(DecodeBytes(text, length), CP_ACP));
}

CString CBase64Coder::Decode(const CString& text) const {
  std::string narrow;
  // Base64 characters are all ASCII, so the low byte of each UTF-16 unit is the character itself.
  for (char16_t c : text.str()) narrow += static_cast<char>(c & 0xff);
  return Decode(narrow.data(), static_cast<unsigned>(narrow.size()));
}
