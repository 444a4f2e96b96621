/*
 * Builds the text of a database error as name[code]: message and keeps the numeric code alongside
 * it.
 */
#include <sqlite3.h>

#include "platform/CppSQLite3.h"

CppSQLite3Exception::CppSQLite3Exception(int errorCode, const char* errorMessage, bool deleteMessage)
    : code_(errorCode) {
  // Example: code 19 with message "UNIQUE constraint failed" gives "SQLITE_CONSTRAINT[19]: UNIQUE
  // constraint failed"; a null message leaves the part after the colon empty.
  message_ = std::string(errorCodeAsString(errorCode)) + "[" + std::to_string(errorCode) +
             "]: " + (errorMessage ? errorMessage : "");
  // The message came from sqlite3_mprintf/exec and is ours to free.
  if (deleteMessage && errorMessage) sqlite3_free(const_cast<char*>(errorMessage));
}

const char* CppSQLite3Exception::errorCodeAsString(int errorCode) {
  // The library's own code is tested first, before masking could map it onto an SQLite name.
  if (errorCode == CPPSQLITE_ERROR) return "CPPSQLITE_ERROR";
  // Masking to the low byte maps extended codes onto their primary code: 266, an extended I/O
  // error, becomes 10, SQLITE_IOERR.
  switch (errorCode & 0xff) {
    case SQLITE_OK: return "SQLITE_OK";
    case SQLITE_ERROR: return "SQLITE_ERROR";
    case SQLITE_INTERNAL: return "SQLITE_INTERNAL";
    case SQLITE_PERM: return "SQLITE_PERM";
    case SQLITE_ABORT: return "SQLITE_ABORT";
    case SQLITE_BUSY: return "SQLITE_BUSY";
    case SQLITE_LOCKED: return "SQLITE_LOCKED";
    case SQLITE_NOMEM: return "SQLITE_NOMEM";
    case SQLITE_READONLY: return "SQLITE_READONLY";
    case SQLITE_INTERRUPT: return "SQLITE_INTERRUPT";
    case SQLITE_IOERR: return "SQLITE_IOERR";
    case SQLITE_CORRUPT: return "SQLITE_CORRUPT";
    case SQLITE_NOTFOUND: return "SQLITE_NOTFOUND";
    case SQLITE_FULL: return "SQLITE_FULL";
    case SQLITE_CANTOPEN: return "SQLITE_CANTOPEN";
    case SQLITE_PROTOCOL: return "SQLITE_PROTOCOL";
    case SQLITE_EMPTY: return "SQLITE_EMPTY";
    case SQLITE_SCHEMA: return "SQLITE_SCHEMA";
    case SQLITE_TOOBIG: return "SQLITE_TOOBIG";
    case SQLITE_CONSTRAINT: return "SQLITE_CONSTRAINT";
    case SQLITE_MISMATCH: return "SQLITE_MISMATCH";
    case SQLITE_MISUSE: return "SQLITE_MISUSE";
    case SQLITE_NOLFS: return "SQLITE_NOLFS";
    case SQLITE_AUTH: return "SQLITE_AUTH";
    case SQLITE_FORMAT: return "SQLITE_FORMAT";
    case SQLITE_RANGE: return "SQLITE_RANGE";
    case SQLITE_NOTADB: return "SQLITE_NOTADB";
    case SQLITE_ROW: return "SQLITE_ROW";
    case SQLITE_DONE: return "SQLITE_DONE";
    // Codes whose low byte matches none of the names above fall here.
    default: return "UNKNOWN_ERROR";
  }
}
