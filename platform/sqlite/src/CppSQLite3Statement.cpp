/*
 * Holds one prepared statement for repeated use: bind values to its parameters, run it with
 * execDML or execQuery, then reset before the next round. execDML resets at once; execQuery hands
 * the statement to a query that borrows it, so the statement must outlive that query and is reset
 * when the query finalizes. Copying moves ownership and leaves the source empty.
 */
#include <sqlite3.h>

#include "platform/CppSQLite3.h"

CppSQLite3Statement::CppSQLite3Statement(sqlite3* db, sqlite3_stmt* vm) : db_(db), vm_(vm) {}

CppSQLite3Statement::CppSQLite3Statement(const CppSQLite3Statement& other) : db_(other.db_), vm_(other.vm_) {
  other.vm_ = nullptr;
}

CppSQLite3Statement& CppSQLite3Statement::operator=(const CppSQLite3Statement& other) {
  if (this == &other) return *this;
  if (vm_) sqlite3_finalize(vm_);
  db_ = other.db_;
  vm_ = other.vm_;
  other.vm_ = nullptr;
  return *this;
}

CppSQLite3Statement::~CppSQLite3Statement() {
  if (vm_) sqlite3_finalize(vm_);
}

void CppSQLite3Statement::checkVM() const {
  if (!vm_) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Null Virtual Machine pointer");
}

int CppSQLite3Statement::execDML() {
  checkVM();
  int rc = sqlite3_step(vm_);
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
    int changes = sqlite3_changes(db_);
    // The change count is read before reset, then the reset lets the same statement run again with
    // new bindings.
    sqlite3_reset(vm_);
    return changes;
  }
  sqlite3_reset(vm_);
  throw CppSQLite3Exception(rc, sqlite3_errmsg(db_));
}

CppSQLite3Query CppSQLite3Statement::execQuery() {
  checkVM();
  int rc = sqlite3_step(vm_);
  // ownVM false: the query borrows the statement, which stays owned here.
  if (rc == SQLITE_DONE) return CppSQLite3Query(db_, vm_, true, false);
  if (rc == SQLITE_ROW) return CppSQLite3Query(db_, vm_, false, false);
  sqlite3_reset(vm_);
  throw CppSQLite3Exception(rc, sqlite3_errmsg(db_));
}

namespace {
void Check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(db));
}
}  // namespace

void CppSQLite3Statement::bind(int param, const char* value) {
  checkVM();
  if (!value) return bindNull(param);
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go right after the
  // call.
  Check(db_, sqlite3_bind_text(vm_, param, value, -1, SQLITE_TRANSIENT));
}
void CppSQLite3Statement::bind(int param, const std::string& value) {
  checkVM();
  Check(db_, sqlite3_bind_text(vm_, param, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
}
void CppSQLite3Statement::bind(int param, int value) {
  checkVM();
  Check(db_, sqlite3_bind_int(vm_, param, value));
}
void CppSQLite3Statement::bind(int param, long long value) {
  checkVM();
  Check(db_, sqlite3_bind_int64(vm_, param, value));
}
void CppSQLite3Statement::bind(int param, double value) {
  checkVM();
  Check(db_, sqlite3_bind_double(vm_, param, value));
}
void CppSQLite3Statement::bind(int param, const unsigned char* blob, int length) {
  checkVM();
  // A negative length is bound as an empty blob.
  Check(db_, sqlite3_bind_blob(vm_, param, blob, length < 0 ? 0 : length, SQLITE_TRANSIENT));
}
void CppSQLite3Statement::bindNull(int param) {
  checkVM();
  Check(db_, sqlite3_bind_null(vm_, param));
}

int CppSQLite3Statement::bindParameterIndex(const char* name) {
  checkVM();
  int i = name ? sqlite3_bind_parameter_index(vm_, name) : 0;
  // Parameter names include their prefix, as in ":name"; zero means no such name.
  if (i == 0) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Parameter name not found");
  return i;
}

void CppSQLite3Statement::reset() {
  if (vm_) {
    sqlite3_reset(vm_);
    // Unlike a plain reset, this also sets every parameter back to NULL.
    sqlite3_clear_bindings(vm_);
  }
}

void CppSQLite3Statement::finalize() {
  if (vm_) {
    int rc = sqlite3_finalize(vm_);
    vm_ = nullptr;
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(db_));
  }
}
