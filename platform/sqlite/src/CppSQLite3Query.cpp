/*
 * Walks the rows of one prepared statement, one at a time. The statement is either owned, when it
 * came from CppSQLite3DB::execQuery and is finalized here, or borrowed from a CppSQLite3Statement,
 * when finalize only resets it. Copying or assigning moves the statement to the target and leaves
 * the source empty, so its calls then throw. Field getters check the column index, and typed ones
 * return the given default for SQL NULL.
 */
#include <sqlite3.h>

#include <cstring>

#include "platform/CppSQLite3.h"

// eof tells whether the first step already reached the end; cols_ is read once here.
CppSQLite3Query::CppSQLite3Query(sqlite3* db, sqlite3_stmt* vm, bool eof, bool ownVM)
    : db_(db), vm_(vm), eof_(eof), cols_(vm ? sqlite3_column_count(vm) : 0), ownVM_(ownVM) {}

CppSQLite3Query::CppSQLite3Query(const CppSQLite3Query& other)
    : db_(other.db_), vm_(other.vm_), eof_(other.eof_), cols_(other.cols_), ownVM_(other.ownVM_) {
  other.vm_ = nullptr;  // ownership moves to the copy
  other.ownVM_ = false;
}

CppSQLite3Query& CppSQLite3Query::operator=(const CppSQLite3Query& other) {
  if (this == &other) return *this;
  try {
    // A failing finalize of the old statement is swallowed so the assignment still completes.
    finalize();
  } catch (...) {
  }
  db_ = other.db_;
  vm_ = other.vm_;
  eof_ = other.eof_;
  cols_ = other.cols_;
  ownVM_ = other.ownVM_;
  other.vm_ = nullptr;
  other.ownVM_ = false;
  return *this;
}

CppSQLite3Query::~CppSQLite3Query() {
  // Only an owned statement is finalized; a borrowed one stays with its CppSQLite3Statement.
  if (vm_ && ownVM_) sqlite3_finalize(vm_);
}

void CppSQLite3Query::checkVM() const {
  if (!vm_) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Null Virtual Machine pointer");
}

void CppSQLite3Query::checkField(int field) const {
  checkVM();
  if (field < 0 || field >= cols_) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field index requested");
}

int CppSQLite3Query::numFields() const {
  checkVM();
  return cols_;
}

int CppSQLite3Query::fieldIndex(const char* field) const {
  checkVM();
  if (field)
    for (int i = 0; i < cols_; ++i) {
      const char* name = sqlite3_column_name(vm_, i);
      if (name && std::strcmp(name, field) == 0) return i;
    }
  throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field name requested");
}

const char* CppSQLite3Query::fieldName(int col) const {
  checkField(col);
  return sqlite3_column_name(vm_, col);
}

const char* CppSQLite3Query::fieldDeclType(int col) const {
  checkField(col);
  const char* t = sqlite3_column_decltype(vm_, col);
  return t ? t : "";
}

int CppSQLite3Query::fieldDataType(int col) const {
  checkField(col);
  return sqlite3_column_type(vm_, col);
}

const char* CppSQLite3Query::fieldValue(int field) const {
  checkField(field);
  if (eof_) throw CppSQLite3Exception(CPPSQLITE_ERROR, "No row: the query is at its end");
  return reinterpret_cast<const char*>(sqlite3_column_text(vm_, field));
}

const char* CppSQLite3Query::fieldValue(const char* field) const { return fieldValue(fieldIndex(field)); }

int CppSQLite3Query::getIntField(int field, int nullValue) const {
  // The type is read before converting, so a NULL column gives nullValue rather than SQLite's 0.
  return fieldDataType(field) == SQLITE_NULL ? nullValue : sqlite3_column_int(vm_, field);
}
int CppSQLite3Query::getIntField(const char* field, int nullValue) const {
  return getIntField(fieldIndex(field), nullValue);
}

long long CppSQLite3Query::getInt64Field(int field, long long nullValue) const {
  return fieldDataType(field) == SQLITE_NULL ? nullValue : sqlite3_column_int64(vm_, field);
}
long long CppSQLite3Query::getInt64Field(const char* field, long long nullValue) const {
  return getInt64Field(fieldIndex(field), nullValue);
}

double CppSQLite3Query::getFloatField(int field, double nullValue) const {
  return fieldDataType(field) == SQLITE_NULL ? nullValue : sqlite3_column_double(vm_, field);
}
double CppSQLite3Query::getFloatField(const char* field, double nullValue) const {
  return getFloatField(fieldIndex(field), nullValue);
}

const char* CppSQLite3Query::getStringField(int field, const char* nullValue) const {
  if (fieldDataType(field) == SQLITE_NULL) return nullValue;
  return reinterpret_cast<const char*>(sqlite3_column_text(vm_, field));
}
const char* CppSQLite3Query::getStringField(const char* field, const char* nullValue) const {
  return getStringField(fieldIndex(field), nullValue);
}

const unsigned char* CppSQLite3Query::getBlobField(int field, int& length) const {
  checkField(field);
  // A NULL or empty blob gives a null pointer; the length is read after the blob so it counts the
  // bytes of that same value.
  const unsigned char* p = static_cast<const unsigned char*>(sqlite3_column_blob(vm_, field));
  length = sqlite3_column_bytes(vm_, field);
  return p;
}
const unsigned char* CppSQLite3Query::getBlobField(const char* field, int& length) const {
  return getBlobField(fieldIndex(field), length);
}

bool CppSQLite3Query::fieldIsNull(int field) const { return fieldDataType(field) == SQLITE_NULL; }
bool CppSQLite3Query::fieldIsNull(const char* field) const { return fieldIsNull(fieldIndex(field)); }

bool CppSQLite3Query::eof() const {
  checkVM();
  return eof_;
}

void CppSQLite3Query::nextRow() {
  checkVM();
  // At end of results further calls do nothing.
  if (eof_) return;
  int rc = sqlite3_step(vm_);
  if (rc == SQLITE_ROW) return;
  // Any result other than a row ends the walk, error or not.
  eof_ = true;
  if (rc == SQLITE_DONE) return;
  // The step's error is reported by reset; keep the statement usable.
  sqlite3_reset(vm_);
  throw CppSQLite3Exception(rc, sqlite3_errmsg(db_));
}

void CppSQLite3Query::finalize() {
  if (vm_ && ownVM_) {
    int rc = sqlite3_finalize(vm_);
    vm_ = nullptr;
    // vm_ is cleared before throwing, so a failed finalize is never retried.
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(db_));
  } else if (vm_) {
    sqlite3_reset(vm_);  // a statement's query: the statement lives on
  }
  // Both branches leave the object empty and at end, so later calls throw for a null statement.
  vm_ = nullptr;
  eof_ = true;
}
