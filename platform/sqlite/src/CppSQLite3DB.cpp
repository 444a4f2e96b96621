/*
 * Wraps one SQLite connection. open maps device paths, opens read-write with creation and
 * reapplies the stored busy timeout. Each query method first checks that a connection is open and
 * turns failures into CppSQLite3Exception with SQLite's code and message. compile prepares
 * statements that execQuery, compileStatement and tableExists pass to query or statement objects,
 * while execDML, execScalar and getTable run SQL in one call.
 */
#include <sqlite3.h>

#include <cstring>
#include <string>

#include "platform/CppSQLite3.h"
#include "platform/DevicePath.h"

CppSQLite3DB::~CppSQLite3DB() {
  try {
    close();
  } catch (...) {
  }
}

void CppSQLite3DB::open(const char* file) {
  // Reopening first drops any current connection, so one object holds at most one.
  close();
  std::string name = file ? file : "";
  // Device paths map onto the device root; ":memory:" and URIs stay as given.
  if (!name.empty() && name != ":memory:" && name.compare(0, 5, "file:") != 0)
    name = platform::MapDevicePath(platform::FromUtf8(name)).string();
  int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) {
    // The message is copied before sqlite3_close frees the handle it lives in; SQLite may return a
    // handle even when opening fails.
    std::string msg = db_ ? sqlite3_errmsg(db_) : "cannot open";
    sqlite3_close(db_);
    db_ = nullptr;
    throw CppSQLite3Exception(rc, msg.c_str());
  }
  // Extended codes are switched off, so failures report primary codes such as 19 for a constraint.
  sqlite3_extended_result_codes(db_, 0);
  setBusyTimeout(busyTimeoutMs_);
}

void CppSQLite3DB::close() {
  if (!db_) return;
  // Queries still alive finalize their own statements; the connection goes
  // when the last of them does.
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void CppSQLite3DB::checkDB() const {
  if (!db_) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Database not open");
}

sqlite3_stmt* CppSQLite3DB::compile(const char* sql) {
  checkDB();
  sqlite3_stmt* vm = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql ? sql : "", -1, &vm, nullptr);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(db_));
  // SQL holding only whitespace or comments prepares without error but yields no statement.
  if (!vm) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Empty statement");
  return vm;
}

bool CppSQLite3DB::tableExists(const char* table) {
  // The name is bound as a parameter, so quotes in it cannot change the query.
  CppSQLite3Statement s = compileStatement("select count(*) from sqlite_master where type='table' and name=?");
  s.bind(1, table ? table : "");
  CppSQLite3Query q = s.execQuery();
  return !q.eof() && q.getIntField(0) > 0;
}

int CppSQLite3DB::execDML(const char* sql) {
  checkDB();
  char* error = nullptr;
  int rc = sqlite3_exec(db_, sql ? sql : "", nullptr, nullptr, &error);
  // When sqlite3_exec produced a message, the exception takes it and frees it.
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, error ? error : sqlite3_errmsg(db_), error != nullptr);
  return sqlite3_changes(db_);
}

CppSQLite3Query CppSQLite3DB::execQuery(const char* sql) {
  sqlite3_stmt* vm = compile(sql);
  int rc = sqlite3_step(vm);
  // execQuery has stepped once already, so the query starts on its first row, or at end when there
  // is none.
  if (rc == SQLITE_DONE) return CppSQLite3Query(db_, vm, true);
  if (rc == SQLITE_ROW) return CppSQLite3Query(db_, vm, false);
  std::string msg = sqlite3_errmsg(db_);
  sqlite3_finalize(vm);
  throw CppSQLite3Exception(rc, msg.c_str());
}

int CppSQLite3DB::execScalar(const char* sql, int nullValue) {
  CppSQLite3Query q = execQuery(sql);
  if (q.eof() || q.numFields() < 1) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid scalar query");
  return q.getIntField(0, nullValue);
}

CppSQLite3Table CppSQLite3DB::getTable(const char* sql) {
  checkDB();
  char** results = nullptr;
  int rows = 0, cols = 0;
  char* error = nullptr;
  int rc = sqlite3_get_table(db_, sql ? sql : "", &results, &rows, &cols, &error);
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, error, true);
  return CppSQLite3Table(results, rows, cols);
}

CppSQLite3Statement CppSQLite3DB::compileStatement(const char* sql) {
  sqlite3_stmt* vm = compile(sql);
  return CppSQLite3Statement(db_, vm);
}

long long CppSQLite3DB::lastRowId() const {
  checkDB();
  return sqlite3_last_insert_rowid(db_);
}

void CppSQLite3DB::interrupt() {
  if (db_) sqlite3_interrupt(db_);
}

void CppSQLite3DB::setBusyTimeout(int milliseconds) {
  busyTimeoutMs_ = milliseconds;
  if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

const char* CppSQLite3DB::SQLiteVersion() { return sqlite3_libversion(); }
const char* CppSQLite3DB::SQLiteHeaderVersion() { return SQLITE_VERSION; }
