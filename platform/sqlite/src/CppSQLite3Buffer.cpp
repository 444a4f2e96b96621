/*
 * Owns one sqlite3_vmprintf string, freed on each new format call and on destruction; a failed
 * allocation yields "".
 */
#include <sqlite3.h>

#include <cstdarg>

#include "platform/CppSQLite3.h"

CppSQLite3Buffer::~CppSQLite3Buffer() { clear(); }

void CppSQLite3Buffer::clear() {
  if (buf_) sqlite3_free(buf_);
  buf_ = nullptr;
}

const char* CppSQLite3Buffer::format(const char* fmt, ...) {
  clear();
  va_list args;
  va_start(args, fmt);
  buf_ = sqlite3_vmprintf(fmt, args);
  va_end(args);
  return buf_ ? buf_ : "";
}
