// Little-endian record assembly for the binary raw file.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace decoder {

// The one checked conversion of a double to an integer field: toward zero,
// clamped to the field's range, NaN as 0.
template <typename T>
T Checked(double v) {
  if (std::isnan(v)) return 0;
  v = std::trunc(v);
  if (v <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (v >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

// floor(v + 0.5), clamped like Checked.
template <typename T>
T Rounded(double v) {
  return Checked<T>(std::floor(v + 0.5));
}

class RecordBuffer {
 public:
  explicit RecordBuffer(std::vector<std::uint8_t>* out) : out_(out) {}
  size_t Size() const { return out_->size(); }
  void U8(std::uint8_t v) { out_->push_back(v); }
  void U16(std::uint16_t v) {
    U8(v & 0xFF);
    U8(v >> 8);
  }
  void U32(std::uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void F32(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    U32(u);
  }
  void F64(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    U32(static_cast<std::uint32_t>(u));
    U32(static_cast<std::uint32_t>(u >> 32));
  }
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out_->insert(out_->end(), b, b + n);
  }
  void Zeros(size_t n) { out_->insert(out_->end(), n, 0); }
  void PutU16(size_t at, std::uint16_t v) {
    (*out_)[at] = v & 0xFF;
    (*out_)[at + 1] = v >> 8;
  }
  void PutU32(size_t at, std::uint32_t v) {
    PutU16(at, v & 0xFFFF);
    PutU16(at + 2, v >> 16);
  }

 private:
  std::vector<std::uint8_t>* out_;
};

// GPS week and seconds of week of a calendar time (day 0 is 1980-01-06);
// 0 and week 0, seconds 0 for a month outside 1..12.
int CalendarToGpsWeek(int year, int month, int day, int hour, int minute, double seconds, int* week,
                      double* secondsOfWeek);

// Head bytes 11-16 of the record starting at `start`; the current UTC time
// on the GPS week grid when week and milliseconds are both 0.
void StampRecord(std::vector<std::uint8_t>* out, size_t start, std::uint32_t week, std::uint32_t milliseconds);
// Length (7-8), then the checksum over 7..end (5-6) and the sync text (0-4).
void SealRecord(std::vector<std::uint8_t>* out, size_t start, bool alternative);

}  // namespace decoder
