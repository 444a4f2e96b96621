// Text-to-number conversion with the old C runtime's rules: leading blanks
// skipped, conversion stops at the first character that cannot continue a
// decimal number, empty or non-numeric text gives 0; no "inf", "nan" or hex.
// Always the C locale.
#pragma once

#include <string>

#include "platform/Types.h"

double _tstof(const char16_t* s);
int _ttoi(const char16_t* s);
long _ttol(const char16_t* s);
long long _ttoi64(const char16_t* s);
double _tcstod(const char16_t* s, char16_t** end);
long _tcstol(const char16_t* s, char16_t** end, int base);
unsigned long _tcstoul(const char16_t* s, char16_t** end, int base);
inline double _wtof(const char16_t* s) { return _tstof(s); }
inline int _wtoi(const char16_t* s) { return _ttoi(s); }
inline long _wtol(const char16_t* s) { return _ttol(s); }

namespace platform {
// The same rules on 8-bit text (files and serial lines are read as bytes).
double AtoF(const char* s, const char** end = nullptr);
long long AtoI64(const char* s, const char** end = nullptr);
int AtoI(const char* s);
}  // namespace platform
