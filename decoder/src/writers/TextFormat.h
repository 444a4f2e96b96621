// Small text helpers of the RINEX writers.
#pragma once

#include <cstdarg>
#include <string>

namespace decoder {

// printf into a std::string (C locale numbers: the library never calls setlocale).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
void AppendFormat(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A D-field: one blank, then the value in exponent form with `digits`
// decimals right-aligned in width - 1 characters, the letter D for E.
// False for values that need a three-digit exponent, infinities and NaN;
// magnitudes below 1e-99 are written as zero.
bool FormatDField(double value, int width, int digits, char* slot, int slotSize);

// Text cut to at most n characters (at its terminator when shorter).
std::string Cut(const char* text, size_t n);
// Appends the value as printf's "%<width>.<digits>f" would (right-aligned,
// rounded exactly), without going through printf.
void AppendFixed(std::string* out, double value, int width, int digits);
// Comment lines of a 60-character field; a longer comment goes on in further lines.
void AppendCommentLines(std::string* out, const char* comment, const char* label);

// Current UTC calendar time of the process clock.
struct UtcNow {
  int year, month, day, hour, minute, second, millisecond;
};
UtcNow CurrentUtc();

}  // namespace decoder
