/*
 * Holds a whole result set fetched by sqlite3_get_table: one array of strings whose first cols_
 * entries are the column names, followed by rows_ rows of cols_ values each, with SQL NULL as a
 * null pointer. A cursor, current_, picks the row that field getters read, and setRow moves it.
 * Copying moves the array to the target, and finalize or destruction frees it.
 */
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>

#include "platform/CppSQLite3.h"
#include "platform/Numbers.h"

CppSQLite3Table::CppSQLite3Table(char** results, int rows, int cols)
    : results_(results), rows_(rows), cols_(cols) {}

CppSQLite3Table::CppSQLite3Table(const CppSQLite3Table& other)
    : results_(other.results_), rows_(other.rows_), cols_(other.cols_), current_(other.current_) {
  other.results_ = nullptr;
}

CppSQLite3Table& CppSQLite3Table::operator=(const CppSQLite3Table& other) {
  if (this == &other) return *this;
  finalize();
  results_ = other.results_;
  rows_ = other.rows_;
  cols_ = other.cols_;
  current_ = other.current_;
  other.results_ = nullptr;
  return *this;
}

CppSQLite3Table::~CppSQLite3Table() { finalize(); }

void CppSQLite3Table::finalize() {
  if (results_) sqlite3_free_table(results_);
  results_ = nullptr;
}

void CppSQLite3Table::checkResults() const {
  if (!results_) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Null Results pointer");
}

const char* CppSQLite3Table::fieldName(int col) const {
  checkResults();
  // Column names sit in the first cols_ entries, so no row needs to be selected.
  if (col < 0 || col >= cols_) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field index requested");
  return results_[col];
}

const char* CppSQLite3Table::fieldValue(int field) const {
  checkResults();
  if (field < 0 || field >= cols_ || current_ < 0 || current_ >= rows_)
    throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field index requested");
  // Row 0 of the results holds the column names.
  return results_[(current_ + 1) * cols_ + field];
}

int CppSQLite3Table::index(const char* field) const {
  checkResults();
  if (field)
    for (int i = 0; i < cols_; ++i)
      if (std::strcmp(field, results_[i]) == 0) return i;
  throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field name requested");
}

const char* CppSQLite3Table::fieldValue(const char* field) const { return fieldValue(index(field)); }

int CppSQLite3Table::getIntField(int field, int nullValue) const {
  const char* v = fieldValue(field);
  // Values arrive as text and are parsed by platform::AtoI; a null pointer means SQL NULL and
  // gives nullValue.
  return v ? platform::AtoI(v) : nullValue;
}
int CppSQLite3Table::getIntField(const char* field, int nullValue) const {
  return getIntField(index(field), nullValue);
}
double CppSQLite3Table::getFloatField(int field, double nullValue) const {
  const char* v = fieldValue(field);
  return v ? platform::AtoF(v) : nullValue;
}
double CppSQLite3Table::getFloatField(const char* field, double nullValue) const {
  return getFloatField(index(field), nullValue);
}
const char* CppSQLite3Table::getStringField(int field, const char* nullValue) const {
  const char* v = fieldValue(field);
  return v ? v : nullValue;
}
const char* CppSQLite3Table::getStringField(const char* field, const char* nullValue) const {
  return getStringField(index(field), nullValue);
}
// NULL is told apart from an empty string only by the null pointer.
bool CppSQLite3Table::fieldIsNull(int field) const { return fieldValue(field) == nullptr; }
bool CppSQLite3Table::fieldIsNull(const char* field) const { return fieldIsNull(index(field)); }

void CppSQLite3Table::setRow(int row) {
  checkResults();
  // Valid rows run from 0 to rows_ - 1; with 2 rows setRow(2) throws.
  if (row < 0 || row >= rows_) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid row index requested");
  current_ = row;
}
