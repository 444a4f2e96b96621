// The SQLite wrapper classes the survey database and the map layers use:
// CppSQLite3DB, CppSQLite3Query, CppSQLite3Statement (prepared statements
// with bound parameters), CppSQLite3Table, CppSQLite3Buffer (printf with
// %q/%Q quoting), CppSQLite3Binary and CppSQLite3Exception.
//
// Text is 8-bit and passes through unchanged: callers decide the code page
// (the survey database stores ANSI code-page bytes). Errors throw
// CppSQLite3Exception by value, carrying SQLite's code and message.
//
// Queries, statements and tables own their SQLite objects; copying one moves
// that ownership to the copy, as the original classes did, so a query can be
// returned by value and assigned.
#pragma once

#include <string>

struct sqlite3;
struct sqlite3_stmt;

#define CPPSQLITE_ERROR 1000

class CppSQLite3Exception {
 public:
  CppSQLite3Exception(int errorCode, const char* errorMessage, bool deleteMessage = false);
  int errorCode() const { return code_; }
  const char* errorMessage() const { return message_.c_str(); }
  static const char* errorCodeAsString(int errorCode);

 private:
  int code_;
  std::string message_;
};

class CppSQLite3Buffer {
 public:
  CppSQLite3Buffer() = default;
  ~CppSQLite3Buffer();
  CppSQLite3Buffer(const CppSQLite3Buffer&) = delete;
  CppSQLite3Buffer& operator=(const CppSQLite3Buffer&) = delete;
  // sqlite3_mprintf: %q doubles single quotes, %Q also adds the quotes (NULL for a null pointer).
  const char* format(const char* fmt, ...);
  operator const char*() const { return buf_ ? buf_ : ""; }
  void clear();

 private:
  char* buf_ = nullptr;
};

// Binary data made safe for text columns and back.
class CppSQLite3Binary {
 public:
  CppSQLite3Binary() = default;
  void setBinary(const unsigned char* data, int length);
  void setEncoded(const unsigned char* encoded);
  const unsigned char* getEncoded();
  const unsigned char* getBinary();
  int getBinaryLength();
  unsigned char* allocBuffer(int length);
  void clear();

 private:
  std::string binary_;
  std::string encoded_;
  bool haveBinary_ = false;
  bool haveEncoded_ = false;
};

class CppSQLite3Query {
 public:
  CppSQLite3Query() = default;
  CppSQLite3Query(const CppSQLite3Query& other);
  CppSQLite3Query& operator=(const CppSQLite3Query& other);
  CppSQLite3Query(sqlite3* db, sqlite3_stmt* vm, bool eof, bool ownVM = true);
  ~CppSQLite3Query();

  int numFields() const;
  int fieldIndex(const char* field) const;
  const char* fieldName(int col) const;
  const char* fieldDeclType(int col) const;
  int fieldDataType(int col) const;
  const char* fieldValue(int field) const;
  const char* fieldValue(const char* field) const;
  int getIntField(int field, int nullValue = 0) const;
  int getIntField(const char* field, int nullValue = 0) const;
  long long getInt64Field(int field, long long nullValue = 0) const;
  long long getInt64Field(const char* field, long long nullValue = 0) const;
  double getFloatField(int field, double nullValue = 0.0) const;
  double getFloatField(const char* field, double nullValue = 0.0) const;
  const char* getStringField(int field, const char* nullValue = "") const;
  const char* getStringField(const char* field, const char* nullValue = "") const;
  const unsigned char* getBlobField(int field, int& length) const;
  const unsigned char* getBlobField(const char* field, int& length) const;
  bool fieldIsNull(int field) const;
  bool fieldIsNull(const char* field) const;
  bool eof() const;
  void nextRow();
  void finalize();

 private:
  void checkVM() const;
  void checkField(int field) const;

  mutable sqlite3* db_ = nullptr;
  mutable sqlite3_stmt* vm_ = nullptr;
  mutable bool eof_ = true;
  mutable int cols_ = 0;
  mutable bool ownVM_ = false;
};

class CppSQLite3Table {
 public:
  CppSQLite3Table() = default;
  CppSQLite3Table(const CppSQLite3Table& other);
  CppSQLite3Table& operator=(const CppSQLite3Table& other);
  CppSQLite3Table(char** results, int rows, int cols);
  ~CppSQLite3Table();

  int numFields() const { return cols_; }
  int numRows() const { return rows_; }
  const char* fieldName(int col) const;
  const char* fieldValue(int field) const;
  const char* fieldValue(const char* field) const;
  int getIntField(int field, int nullValue = 0) const;
  int getIntField(const char* field, int nullValue = 0) const;
  double getFloatField(int field, double nullValue = 0.0) const;
  double getFloatField(const char* field, double nullValue = 0.0) const;
  const char* getStringField(int field, const char* nullValue = "") const;
  const char* getStringField(const char* field, const char* nullValue = "") const;
  bool fieldIsNull(int field) const;
  bool fieldIsNull(const char* field) const;
  void setRow(int row);
  void finalize();

 private:
  int index(const char* field) const;
  void checkResults() const;

  mutable char** results_ = nullptr;
  mutable int rows_ = 0;
  mutable int cols_ = 0;
  int current_ = 0;
};

class CppSQLite3Statement {
 public:
  CppSQLite3Statement() = default;
  CppSQLite3Statement(const CppSQLite3Statement& other);
  CppSQLite3Statement& operator=(const CppSQLite3Statement& other);
  CppSQLite3Statement(sqlite3* db, sqlite3_stmt* vm);
  ~CppSQLite3Statement();

  // Runs the statement and resets it; returns the rows changed.
  int execDML();
  // The rows of the statement; the statement stays owned here.
  CppSQLite3Query execQuery();
  // Parameters count from 1, as in SQLite.
  void bind(int param, const char* value);
  void bind(int param, const std::string& value);
  void bind(int param, int value);
  void bind(int param, long long value);
  void bind(int param, double value);
  void bind(int param, const unsigned char* blob, int length);
  void bindNull(int param);
  int bindParameterIndex(const char* name);
  void bind(const char* name, const char* value) { bind(bindParameterIndex(name), value); }
  void bind(const char* name, int value) { bind(bindParameterIndex(name), value); }
  void bind(const char* name, double value) { bind(bindParameterIndex(name), value); }
  void reset();
  void finalize();

 private:
  void checkVM() const;

  mutable sqlite3* db_ = nullptr;
  mutable sqlite3_stmt* vm_ = nullptr;
};

class CppSQLite3DB {
 public:
  CppSQLite3DB() = default;
  ~CppSQLite3DB();
  CppSQLite3DB(const CppSQLite3DB&) = delete;
  CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;

  // The file name is UTF-8 text of a device path (or ":memory:").
  void open(const char* file);
  void close();
  bool isOpen() const { return db_ != nullptr; }
  bool tableExists(const char* table);
  // Runs one or more statements; returns the rows the last one changed.
  int execDML(const char* sql);
  CppSQLite3Query execQuery(const char* sql);
  // The first column of the first row as an integer; nullValue for NULL.
  int execScalar(const char* sql, int nullValue = 0);
  CppSQLite3Table getTable(const char* sql);
  CppSQLite3Statement compileStatement(const char* sql);
  long long lastRowId() const;
  void interrupt();
  void setBusyTimeout(int milliseconds);
  static const char* SQLiteVersion();
  static const char* SQLiteHeaderVersion();
  sqlite3* handle() const { return db_; }

 private:
  sqlite3_stmt* compile(const char* sql);
  void checkDB() const;

  sqlite3* db_ = nullptr;
  int busyTimeoutMs_ = 60000;
};
