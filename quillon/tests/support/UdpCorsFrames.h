// Reply frames of the UDP correction service made by hand, for the tests of
// the client and of its dialog: the frame around a payload, and the payloads
// of each reply type.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/afx.h"

namespace udpframes {

using Bytes = std::vector<BYTE>;

void Int32(Bytes& out, int32_t v);
void Double(Bytes& out, double v);
void Text(Bytes& out, const std::string& s);

// A reply frame around a payload, its length field as given (or the real one).
Bytes Reply(int type, const Bytes& payload, long long lengthField = -1);
Bytes Login(int code, int kind, double used, double allowed, int year, int month, int day);
Bytes ConversionItem(int id, int kind, int value, double x, double y, double h);
Bytes Conversion(int32_t count, const std::vector<Bytes>& items);
Bytes NamedItem(int id, int kind, double x, double y, double h, int value, const std::string& text);
Bytes Named(int32_t count, const std::vector<Bytes>& items);
Bytes List(int32_t count, const std::vector<std::pair<std::string, int>>& items);

// Datagrams that deliver no reply, each with what is wrong with it: no frame
// at all, frames that fail the check, and frames that pass it but whose
// contents do not decode.
std::vector<std::pair<std::string, Bytes>> Undelivering();

}  // namespace udpframes
