/*
 * Builds reply datagrams of the correction service byte by byte. Integers and doubles are written
 * low byte first, and text as a 32-bit length followed by its bytes. Each payload builder appends
 * its fields in order and passes the payload to Reply. Reply wraps it as three 0x24 bytes, a zero
 * byte, the type, a 32-bit length, the payload, and an XOR check byte over type, length and
 * payload. Undelivering derives broken datagrams from one good list frame and adds frames whose
 * counts or lengths do not match their payload.
 */
#include "support/UdpCorsFrames.h"

#include <cstring>

namespace udpframes {

// Lowest byte first, so 0x01020304 gives 04 03 02 01; the cast to uint32_t keeps the shift of a
// negative value defined.
void Int32(Bytes& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(static_cast<uint32_t>(v) >> (8 * i)));
}

// The double's bit pattern is copied with memcpy rather than converted, then written low byte
// first as in Int32.
void Double(Bytes& out, double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<BYTE>(u >> (8 * i)));
}

// The prefix counts bytes, not characters, and no terminator follows, so UTF-8 text of two Chinese
// characters gets a prefix of 6.
void Text(Bytes& out, const std::string& s) {
  Int32(out, static_cast<int32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

// A negative lengthField writes the payload's real size; any other value is written as given while
// the whole payload still follows. The check byte is computed over what is sent, so a false length
// still passes the check. The four start bytes are outside the XOR.
Bytes Reply(int type, const Bytes& payload, long long lengthField) {
  Bytes body{static_cast<BYTE>(type)};
  Int32(body, static_cast<int32_t>(lengthField < 0 ? static_cast<long long>(payload.size()) : lengthField));
  body.insert(body.end(), payload.begin(), payload.end());
  BYTE x = 0;
  for (BYTE b : body) x ^= b;
  Bytes frame{0x24, 0x24, 0x24, 0x00};
  frame.insert(frame.end(), body.begin(), body.end());
  frame.push_back(x);
  return frame;
}

Bytes Login(int code, int kind, double used, double allowed, int year, int month, int day) {
  Bytes p{static_cast<BYTE>(code), static_cast<BYTE>(kind)};
  Double(p, used);
  Double(p, allowed);
  Int32(p, year);
  p.push_back(static_cast<BYTE>(month));
  p.push_back(static_cast<BYTE>(day));
  return Reply(1, p);
}

Bytes ConversionItem(int id, int kind, int value, double x, double y, double h) {
  Bytes p;
  Int32(p, id);
  p.push_back(static_cast<BYTE>(kind));
  Int32(p, value);
  Double(p, x);
  Double(p, y);
  Double(p, h);
  return p;
}

Bytes Conversion(int32_t count, const std::vector<Bytes>& items) {
  // A conversion payload starts with eight zero bytes, and its count comes after them.
  Bytes p(8, 0);
  Int32(p, count);
  for (const Bytes& i : items) p.insert(p.end(), i.begin(), i.end());
  return Reply(5, p);
}

Bytes NamedItem(int id, int kind, double x, double y, double h, int value, const std::string& text) {
  Bytes p;
  Int32(p, id);
  p.push_back(static_cast<BYTE>(kind));
  // A zero 32-bit field sits between kind and coordinates here, where ConversionItem puts its
  // value.
  Int32(p, 0);
  Double(p, x);
  Double(p, y);
  Double(p, h);
  Int32(p, value);
  Text(p, text);
  return p;
}

Bytes Named(int32_t count, const std::vector<Bytes>& items) {
  Bytes p;
  Int32(p, count);
  for (const Bytes& i : items) p.insert(p.end(), i.begin(), i.end());
  return Reply(6, p);
}

Bytes List(int32_t count, const std::vector<std::pair<std::string, int>>& items) {
  Bytes p;
  Int32(p, count);
  for (const auto& [name, id] : items) {
    Text(p, name);
    Int32(p, id);
  }
  return Reply(2, p);
}

std::vector<std::pair<std::string, Bytes>> Undelivering() {
  const Bytes list = List(1, {{"Stray", 99}});
  // One stray byte ahead of the frame start, so the frame no longer begins the datagram.
  Bytes shifted{'x'};
  shifted.insert(shifted.end(), list.begin(), list.end());
  Bytes byte3 = list;
  // Index 3 is the zero byte that follows the three 0x24 bytes.
  byte3[3] = 1;
  Bytes badCheck = list;
  // Any nonzero XOR changes the check byte, so the frame fails the check.
  badCheck.back() ^= 0x5A;
  Bytes conversionHead(8, 0);
  Int32(conversionHead, 1);
  return {
      {"empty", Bytes{}},
      {"no frame start", Bytes{'n', 'o', ' ', 'f', 'r', 'a', 'm', 'e'}},
      {"a lone byte", Bytes{0x24}},
      {"only the frame start", Bytes{0x24, 0x24, 0x24}},
      {"a byte before the frame", shifted},
      {"byte 3 not 0", byte3},
      {"check byte wrong", badCheck},
      {"list items past its end", List(3, {{"a", 1}})},
      // The check byte right for the bytes sent, the length field not.
      {"conversion cut after its count", Reply(5, conversionHead, 45)},
      {"login without payload", Reply(1, Bytes{})},
      {"login cut short", Reply(1, Bytes{1, 0, 0})},
  };
}

}  // namespace udpframes
