/*
 * Holds a byte string in two interchangeable forms, raw bytes and the escaped encoding described
 * below, and converts lazily between them. setBinary, setEncoded and allocBuffer each clear both
 * forms and mark only the one they fill as present. getEncoded and getBinary build the missing
 * form on first call and cache it, so haveBinary_ and haveEncoded_ tell which strings are current.
 */
#include "platform/CppSQLite3.h"

// Encoded form: no zero bytes and no single quotes, so it can stand inside
// an SQL text literal. 0x01 escapes: 01 01 = 00, 01 02 = 01, 01 03 = 27.

void CppSQLite3Binary::setBinary(const unsigned char* data, int length) {
  clear();
  if (data && length > 0) binary_.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  haveBinary_ = true;
}

void CppSQLite3Binary::setEncoded(const unsigned char* encoded) {
  clear();
  if (encoded) encoded_ = reinterpret_cast<const char*>(encoded);
  haveEncoded_ = true;
}

const unsigned char* CppSQLite3Binary::getEncoded() {
  if (!haveEncoded_) {
    encoded_.clear();
    // Reserves room for the input plus one extra byte per sixteen as a guess at escapes; the
    // string still grows if more bytes need escaping.
    encoded_.reserve(binary_.size() + binary_.size() / 16 + 1);
    for (char c : binary_) {
      if (c == '\0')
        encoded_ += "\x01\x01";
      else if (c == '\x01')
        encoded_ += "\x01\x02";
      else if (c == '\'')
        encoded_ += "\x01\x03";
      else
        encoded_ += c;
    }
    haveEncoded_ = true;
  }
  return reinterpret_cast<const unsigned char*>(encoded_.c_str());
}

const unsigned char* CppSQLite3Binary::getBinary() {
  if (!haveBinary_) {
    binary_.clear();
    for (size_t i = 0; i < encoded_.size(); ++i) {
      char c = encoded_[i];
      if (c == '\x01') {
        // A trailing 0x01 with no second byte, as in "ab\x01", cannot be decoded.
        if (i + 1 >= encoded_.size()) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Cannot decode binary");
        char e = encoded_[++i];
        if (e == '\x01')
          c = '\0';
        else if (e == '\x02')
          c = '\x01';
        else if (e == '\x03')
          c = '\'';
        else
          throw CppSQLite3Exception(CPPSQLITE_ERROR, "Cannot decode binary");
      }
      binary_ += c;
    }
    haveBinary_ = true;
  }
  return reinterpret_cast<const unsigned char*>(binary_.data());
}

int CppSQLite3Binary::getBinaryLength() {
  getBinary();
  return static_cast<int>(binary_.size());
}

unsigned char* CppSQLite3Binary::allocBuffer(int length) {
  clear();
  binary_.assign(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  haveBinary_ = true;
  return reinterpret_cast<unsigned char*>(binary_.data());
}

void CppSQLite3Binary::clear() {
  binary_.clear();
  encoded_.clear();
  haveBinary_ = haveEncoded_ = false;
}
