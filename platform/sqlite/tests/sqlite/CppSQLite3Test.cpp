/*
 * Exercises the SQLite wrapper against a real database file. The fixture points SUITE_DEVICE_ROOT
 * at a fresh temporary folder, opens the device path \Survey.PD there and creates a Point table;
 * TearDown closes the connection before unsetting the variable. Tests cover queries, bound
 * parameters, formatted SQL, error codes, ownership moves and the binary encoding, and one reads
 * the file back through the sqlite3 shell.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/CppSQLite3.h"
#include "platform/afx.h"
#include "platform/testing/Paths.h"

namespace fs = std::filesystem;
using platform::testing::TempDir;

namespace {

class SQLiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before open, since open maps the device path onto this root.
    setenv("SUITE_DEVICE_ROOT", dir_.path().c_str(), 1);
    db_.open("\\Survey.PD");
    db_.execDML("create table Point (ID integer primary key, NAME text, X double, Y double, NOTE text)");
  }
  void TearDown() override {
    db_.close();
    unsetenv("SUITE_DEVICE_ROOT");
  }
  TempDir dir_;
  CppSQLite3DB db_;
};

}  // namespace

TEST_F(SQLiteTest, OpensOnTheDeviceRootAndAnswersQueries) {
  EXPECT_TRUE(fs::exists(dir_.path() / "Survey.PD"));
  EXPECT_TRUE(db_.tableExists("Point"));
  EXPECT_FALSE(db_.tableExists("Nothing"));
  // Bound as a parameter, this quoted name is compared as plain text and matches no table.
  EXPECT_FALSE(db_.tableExists("Point' or '1'='1"));
  EXPECT_EQ(db_.execDML("insert into Point (NAME, X, Y) values ('P1', 1.5, 2.25)"), 1);
  EXPECT_EQ(db_.lastRowId(), 1);
  db_.execDML("begin transaction;");
  db_.execDML("insert into Point (NAME, X, Y, NOTE) values ('P2', 3, 4, null)");
  db_.execDML("commit transaction;");
  EXPECT_EQ(db_.execScalar("select count(*) from Point"), 2);
  // max(NOTE) is NULL because both notes are NULL, so the nullValue -5 comes back.
  EXPECT_EQ(db_.execScalar("select max(NOTE) from Point", -5), -5);

  CppSQLite3Query q = db_.execQuery("select ID, NAME, X, Y, NOTE from Point order by ID");
  ASSERT_EQ(q.numFields(), 5);
  EXPECT_STREQ(q.fieldName(1), "NAME");
  EXPECT_STREQ(q.fieldDeclType(2), "double");
  int rows = 0;
  // nextRow runs before the count grows, and the loop ends when eof turns true after the second
  // row.
  for (; !q.eof(); q.nextRow(), ++rows) {
    EXPECT_EQ(q.getIntField(0), rows + 1);
    if (rows == 0) {
      EXPECT_STREQ(q.getStringField("NAME"), "P1");
      EXPECT_DOUBLE_EQ(q.getFloatField(2), 1.5);
      EXPECT_STREQ(q.fieldValue("Y"), "2.25");
      EXPECT_TRUE(q.fieldIsNull(4));
      EXPECT_STREQ(q.getStringField(4, "none"), "none");
    }
  }
  EXPECT_EQ(rows, 2);
  q.finalize();

  CppSQLite3Table t = db_.getTable("select NAME, X from Point order by ID");
  ASSERT_EQ(t.numRows(), 2);
  t.setRow(1);
  EXPECT_STREQ(t.getStringField(0), "P2");
  EXPECT_EQ(t.getIntField("X"), 3);
  EXPECT_THROW(t.setRow(2), CppSQLite3Exception);
}

TEST_F(SQLiteTest, BoundTextKeepsQuotesAndBytes) {
  CppSQLite3Statement s = db_.compileStatement("insert into Point (NAME, X, NOTE) values (?, ?, ?)");
  const std::string gbk = "\xB5\xE3'1";  // 点'1 in GBK, kept as bytes
  const char* names[] = {"O'Neil", "a'); drop table Point; --", gbk.c_str()};
  for (const char* name : names) {
    s.bind(1, name);
    s.bind(2, 7.125);
    s.bindNull(3);
    EXPECT_EQ(s.execDML(), 1);
    // reset clears the bindings too, so each round binds all three again.
    s.reset();
  }
  EXPECT_TRUE(db_.tableExists("Point"));
  CppSQLite3Statement sel = db_.compileStatement("select NAME, X, NOTE from Point where NAME = :name");
  for (const char* name : names) {
    sel.bind(":name", name);
    CppSQLite3Query q = sel.execQuery();
    ASSERT_FALSE(q.eof()) << name;
    EXPECT_EQ(std::string(q.getStringField(0)), std::string(name));
    EXPECT_DOUBLE_EQ(q.getFloatField(1), 7.125);
    EXPECT_TRUE(q.fieldIsNull(2));
    // The query borrows sel's statement; finalize resets it so the next round can bind again.
    q.finalize();
    sel.reset();
  }
  // The stored bytes are the bytes given: no re-encoding.
  CppSQLite3Query q = db_.execQuery("select hex(NAME) from Point where ID = 3");
  // ID 3 holds the third name bound above; hex shows its four bytes unchanged, the quote as 27.
  EXPECT_STREQ(q.getStringField(0), "B5E32731");
}

TEST_F(SQLiteTest, BufferQuotesLikeSqlite) {
  CppSQLite3Buffer b;
  // %Q wraps the text in quotes and doubles inner quotes; %q only doubles them, and %Q prints NULL
  // for a null pointer.
  EXPECT_STREQ(b.format("insert into Point (NAME) values (%Q)", "O'Neil"),
                "insert into Point (NAME) values ('O''Neil')");
  EXPECT_STREQ(b.format("%q|%Q|%d", "it's", static_cast<const char*>(nullptr), 5), "it''s|NULL|5");
  db_.execDML(b.format("insert into Point (NAME) values ('%q')", "x'y"));
  EXPECT_EQ(db_.execScalar("select count(*) from Point where NAME = 'x''y'"), 1);
}

TEST_F(SQLiteTest, ExceptionsCarryTheCode) {
  try {
    db_.execDML("insert into NoSuchTable values (1)");
    FAIL() << "no exception";
  } catch (CppSQLite3Exception& e) {
    EXPECT_EQ(e.errorCode(), 1);  // SQLITE_ERROR
    EXPECT_NE(std::string(e.errorMessage()).find("no such table"), std::string::npos) << e.errorMessage();
  }
  db_.execDML("create table U (K text unique)");
  db_.execDML("insert into U values ('a')");
  try {
    db_.execDML("insert into U values ('a')");
    FAIL() << "no exception";
  } catch (CppSQLite3Exception& e) {
    EXPECT_EQ(e.errorCode(), 19);  // SQLITE_CONSTRAINT
  }
  try {
    db_.execQuery("select nope from Point");
    FAIL() << "no exception";
  } catch (CppSQLite3Exception& e) {
    EXPECT_EQ(e.errorCode(), 1);
  }
  CppSQLite3Query q = db_.execQuery("select NAME from Point");
  EXPECT_TRUE(q.eof());
  // The query is at end, but column checks still run first and reject an unknown name or index 3
  // of a one-column result.
  EXPECT_THROW(q.fieldIndex("nope"), CppSQLite3Exception);
  EXPECT_THROW(q.getIntField(3), CppSQLite3Exception);

  // A never-opened connection fails in checkDB with the library's own code.
  CppSQLite3DB closed;
  try {
    closed.execDML("select 1");
    FAIL() << "no exception";
  } catch (CppSQLite3Exception& e) {
    EXPECT_EQ(e.errorCode(), CPPSQLITE_ERROR);
  }
  CppSQLite3DB bad;
  try {
    // The mapped folder does not exist under the temporary root, so SQLite cannot create the file.
    bad.open("\\no\\such\\folder\\x.PD");
    FAIL() << "no exception";
  } catch (CppSQLite3Exception& e) {
    EXPECT_EQ(e.errorCode(), 14);  // SQLITE_CANTOPEN
  }
}

TEST_F(SQLiteTest, QueriesMoveOnCopyAndSurviveClose) {
  db_.execDML("insert into Point (NAME) values ('A'); insert into Point (NAME) values ('B');");
  CppSQLite3Query a = db_.execQuery("select NAME from Point order by ID");
  CppSQLite3Query b;
  // Assignment moves: a loses its statement and any call on it throws.
  b = a;  // ownership moves
  EXPECT_THROW(a.eof(), CppSQLite3Exception);
  EXPECT_STREQ(b.getStringField(0), "A");
  b.nextRow();
  EXPECT_STREQ(b.getStringField(0), "B");
  // close_v2 defers the real close until b's statement is finalized when b goes out of scope.
  db_.close();  // the open query keeps the connection until it goes
  EXPECT_FALSE(db_.isOpen());
}

TEST_F(SQLiteTest, FileReadsBackInTheSqliteShell) {
  db_.execDML("insert into Point (NAME, X) values ('O''Neil', 12.5)");
  db_.close();
  ASSERT_TRUE(platform::testing::HaveProgram("sqlite3")) << "the sqlite3 shell (package sqlite3) is missing";
  int status = -1;
  std::string out = platform::testing::RunCommand(
      "sqlite3 '" + (dir_.path() / "Survey.PD").string() + "' \"select NAME || '|' || X from Point\"", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "O'Neil|12.5\n");
}

TEST(SQLiteBinary, EncodesAndDecodesEveryByte) {
  std::string all;
  // Every byte value 0 to 255 once, including 0x00, 0x01 and the quote that need escaping.
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  CppSQLite3Binary b;
  b.setBinary(reinterpret_cast<const unsigned char*>(all.data()), static_cast<int>(all.size()));
  std::string encoded = reinterpret_cast<const char*>(b.getEncoded());
  // The encoding must hold no quote; a zero byte would cut the std::string copy short, which the
  // decoded length of 256 also checks.
  EXPECT_EQ(encoded.find('\''), std::string::npos);
  CppSQLite3Binary back;
  back.setEncoded(reinterpret_cast<const unsigned char*>(encoded.c_str()));
  ASSERT_EQ(back.getBinaryLength(), 256);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.getBinary()), 256), all);
  CppSQLite3Binary broken;
  // A lone 0x01 at the end is an escape with no second byte.
  broken.setEncoded(reinterpret_cast<const unsigned char*>("ab\x01"));
  EXPECT_THROW(broken.getBinary(), CppSQLite3Exception);
}
