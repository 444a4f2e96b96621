// A receiver backup script rebuilds a new data file from its inserts only.
#include "support/EntityFixture.h"

namespace {

// Percent-encodes every byte that is not a letter or digit, as the receiver
// mirror writes its lines.
std::string Encode(const CString& statement) {
  std::string out;
  for (unsigned char c : statement.ToAnsi()) {
    if (std::isalnum(c)) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      // Each byte outside letters and digits becomes % and two uppercase hex digits, so a space is
      // %20; every line ends in CRLF.
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out + "\r\n";
}

}  // namespace

// Accepted is one insert into Point, GPSCoordinate, EntityIndex or an Entity_ table, named bare,
// in brackets or in double quotes, with keyword case ignored and leading spaces and one closing
// semicolon allowed; semicolons inside quoted values do not count.
TEST(ScriptInsert, OnlyOneInsertIntoTheProgramsOwnTables) {
  struct {
    const char16_t* statement;
    BOOL accepted;
  } cases[] = {
      {u"insert into Point values(NULL,'a;b','',1,2,3,4,5,6,0,1,0,'',0,-1);", TRUE},
      {u"  INSERT INTO [GPSCoordinate] values('x', 1)", TRUE},
      {u"insert into [Entity_电杆] values(NULL, 7, 'it''s; fine', 12.5);", TRUE},
      {u"insert into \"Entity_a]b\" values(NULL, 1);", TRUE},
      {u"insert into EntityIndex values(NULL, 1, 'x', 0, '', '', '', '', 0, 0, 0, 0, 0, 0);", TRUE},
      {u"insert into Point values(1); drop table Point;", FALSE},
      {u"insert into Point values(1);;", FALSE},
      {u"insert into Point values('unterminated);", FALSE},
      {u"insert into Point values(1) -- hidden", FALSE},
      {u"insert into Point values(1 /* hidden */)", FALSE},
      {u"insert into other.Point values(1);", FALSE},
      {u"insert into sqlite_master values(1);", FALSE},
      {u"insert into Point select * from Point;", FALSE},
      {u"insert into Pointx values(1);", FALSE},
      {u"insertinto Point values(1);", FALSE},
      {u"ATTACH 'x.PD' as o;", FALSE},
      {u"update Point set NAME='x';", FALSE},
      {u"drop table Point;", FALSE},
      {u"", FALSE},
  };
  // Rejected are a second or empty statement, an unterminated quote, comments, another schema,
  // sqlite_master, insert from select, unknown or run-together names, other verbs and an empty
  // string.
  for (const auto& c : cases)
    EXPECT_EQ(CPointManage::IsScriptInsert(c.statement), c.accepted) << CString(c.statement).ToUtf8();
}

// Other.PD holds one point and its bytes are kept, so the script's ATTACH of it can be shown to
// change nothing.
TEST_F(SurveyTest, ScriptRunsItsInsertsAndLeavesOtherFilesAlone) {
  CPointManage other;
  ASSERT_TRUE(other.Create(u"\\Proj\\Data\\Other.PD", nullptr));
  PointData kept = MakePoint(u"KEEP", POINTTYPE_SURVEY);
  ASSERT_TRUE(other.AddPoint(kept));
  other.Close();
  const std::string otherBytes = Read("Proj/Data/Other.PD");

  CPointManage source;
  ASSERT_TRUE(source.Create(u"\\Proj\\Data\\Source.PD", nullptr));
  std::string script;
  CString statement;
  PointData p = MakePoint(u"P'1", POINTTYPE_SURVEY);
  // InsertPoint hands back the statement it ran, which goes into the script encoded as the
  // receiver writes it.
  ASSERT_TRUE(source.InsertPoint(p, statement));
  script += Encode(statement);
  const std::string otherPath = Host("Proj/Data/Other.PD").string();
  // The rejected statements sit between the two good inserts and include an insert followed by a
  // drop.
  for (const CString& bad :
       {CString(u"ATTACH '") + CString::FromUtf8(otherPath) + u"' as o;",
        CString(u"insert into o.Point values(NULL,'X','',0,0,0,0,0,0,0,1,0,'',0,-1);"),
        CString(u"update o.Point set NAME='changed';"), CString(u"DROP TABLE o.Point;"),
        CString(u"UPDATE Point set NAME='changed';"), CString(u"drop table Stakeout;"),
        CString(u"insert into Point values(NULL,'Y','',0,0,0,0,0,0,0,1,0,'',0,-1); drop table Point;")})
    script += Encode(bad);
  PointData q = MakePoint(u"点2", POINTTYPE_CONTROL);
  ASSERT_TRUE(source.InsertPoint(q, statement));
  script += Encode(statement);
  source.Close();
  std::ofstream(Host("Proj/Data/crafted.RTK"), std::ios::binary) << script;

  CPointManage rebuilt;
  // The rebuild must run only the two inserts: the sqlite3 dumps of the source and rebuilt files
  // must match, and Other.PD must keep its bytes.
  ASSERT_TRUE(rebuilt.ImportScript(u"\\Proj\\Data\\crafted.RTK", u"\\Proj\\Data\\New.PD"));
  rebuilt.Close();
  int status = -1;
  const std::string a = Peer("sqlite3", "sqlite3", Quoted("Proj/Data/Source.PD") + " .dump", &status);
  const std::string b = Peer("sqlite3", "sqlite3", Quoted("Proj/Data/New.PD") + " .dump", &status);
  EXPECT_EQ(a, b);
  EXPECT_EQ(Read("Proj/Data/Other.PD"), otherBytes);

  // An existing file is never added to.
  const std::string before = Read("Proj/Data/New.PD");
  // The target differs from New.PD only in letter case and is still refused, with the manager left
  // closed and the file unchanged.
  EXPECT_FALSE(rebuilt.ImportScript(u"\\Proj\\Data\\crafted.RTK", u"\\Proj\\Data\\new.pd"));
  EXPECT_FALSE(rebuilt.IsOpen());
  EXPECT_EQ(Read("Proj/Data/New.PD"), before);
}
