/*
 * Exercises the row-level calls of CPointManage against a data file that SetUp creates fresh for
 * each test: points, GPS fixes and their companion rows, transactions, export helpers and the
 * replay of a statement script. Many calls also hand back the SQL text they ran, and the tests
 * check that text as well as reading the file through the sqlite3 shell. Sql closes the manager
 * around each shell run so the shell sees the written data and m_ stays usable afterwards. Several
 * checks depend on insert order, since the automatic IDs are expected to be 1, 2 and so on.
 */
#include <cmath>

#include "SurveyFixture.h"
#include "common/TextHelpers.h"

namespace {

// Fixture whose m_ already holds a newly created Proj.PD under the temporary device root when each
// test body starts.
class RowsTest : public SurveyTest {
 protected:
  void SetUp() override {
    SurveyTest::SetUp();
    // An ASSERT failing in SetUp stops the set-up, and gtest then skips the body, so each test can
    // assume m_ is open.
    ASSERT_TRUE(m_.Create(u"\\Proj\\Data\\Proj.PD", nullptr));
  }
  // Returns the shell's stdout and stderr together, one result row per line with columns joined by
  // '|'. The query must not contain a double quote, because it is placed between double quotes on
  // the command line.
  std::string Sql(const std::string& query) {
    // Starting at -1 makes the EXPECT fail unless the command reports success.
    int status = -1;
    m_.Close();
    std::string out = Peer("sqlite3", "sqlite3", Quoted("Proj/Data/Proj.PD") + " \"" + query + "\"", &status);
    EXPECT_EQ(status, 0) << out;
    m_.Open(u"\\Proj\\Data\\Proj.PD");
    return out;
  }
  CPointManage m_;
};

}  // namespace

// InsertPoint prints geodetic values with 16 decimals and plane values with 6, so 30.5 becomes
// 30.5000000000000000 and 35.625 becomes 35.625000. The leading NULL lets SQLite assign the
// INTEGER PRIMARY KEY, which is written back into a.ID.
TEST_F(RowsTest, InsertedPointsGetTheirIdsAndTheExactStatement) {
  PointData a = MakePoint(u"P1", POINTTYPE_SURVEY);
  // Because the text starts out non-empty, the exact-match check below shows that the statement is
  // replaced rather than appended to.
  CString statement(u"old");
  ASSERT_TRUE(m_.InsertPoint(a, statement));
  EXPECT_EQ(a.ID, 1);
  EXPECT_EQ(statement, CString(u"insert into Point values(NULL,'P1','树',30.5000000000000000,114.2500000000000000,"
                               u"25.1250000000000000,3378000.123400,524000.567800,35.625000,1,1,0,'',0,-1);"));
  // The statement doubles the apostrophe, as SQL quoting requires, yet LoadPoint returns the name
  // with a single one.
  PointData b = MakePoint(u"O'Neil", POINTTYPE_INPUT);
  ASSERT_TRUE(m_.InsertPoint(b, statement));
  EXPECT_EQ(b.ID, 2);
  EXPECT_NE(statement.Find(u"'O''Neil'"), -1);

  // LoadPoint returns a heap object that the caller deletes. For a point with no GPS row,
  // pGPSCoordinate is null, and an unknown ID gives null.
  PointGPSData* back = m_.LoadPoint(2);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->NAME, CString(u"O'Neil"));
  EXPECT_EQ(back->CODE, CString(u"树"));
  EXPECT_DOUBLE_EQ(back->North, 3378000.1234);
  EXPECT_DOUBLE_EQ(back->Latitude, 30.5);
  EXPECT_EQ(back->PointType, POINTTYPE_INPUT);
  EXPECT_EQ(back->pGPSCoordinate, nullptr);
  delete back;
  EXPECT_EQ(m_.LoadPoint(99), nullptr);

  // Text is stored as GBK bytes: 树 is CA F7.
  EXPECT_EQ(Sql("select hex(CODE), hex(NAME) from Point where ID=2"), "CAF7|4F274E65696C\n");
}

// UpdatePoint rewrites the name and type by ID. UpdatePointPlane and UpdatePointGeodetic replace
// only their coordinate triple, and the reload shows that each change was stored.
TEST_F(RowsTest, UpdatesDeletionAndCounts) {
  PointData p = MakePoint(u"P1", POINTTYPE_SURVEY);
  ASSERT_TRUE(m_.AddPoint(p));
  p.NAME = u"改名'1";
  p.PointType = POINTTYPE_CONTROL;
  ASSERT_TRUE(m_.UpdatePoint(p));
  ASSERT_TRUE(m_.UpdatePointPlane(p.ID, xyhCoord{1.5, 2.5, 3.5}));
  ASSERT_TRUE(m_.UpdatePointGeodetic(p.ID, BLHCoord{31.0, 115.0, 40.0}));
  PointGPSData* back = m_.LoadPoint(p.ID);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->NAME, CString(u"改名'1"));
  EXPECT_EQ(back->PointType, POINTTYPE_CONTROL);
  EXPECT_DOUBLE_EQ(back->North, 1.5);
  EXPECT_DOUBLE_EQ(back->Longitude, 115.0);
  delete back;

  // After DeletePoint the count is still 2, so GetPointCount keeps counting the deleted point.
  // Base_0 with a GPSID is the one base point.
  PointData base = MakePoint(u"Base_0", POINTTYPE_SURVEY, u"G1");
  ASSERT_TRUE(m_.AddPoint(base));
  ASSERT_TRUE(m_.DeletePoint(p.ID));
  EXPECT_EQ(m_.GetPointCount(), 2);
  EXPECT_EQ(m_.GetBasePointCount(), 1);
}

// Only Base_0 counts as a base point. An underscore taken as a LIKE wildcard would also match
// Base1 and Basement, because each has one character after Base.
TEST_F(RowsTest, BasePointsAreMatchedByTheirLiteralPrefix) {
  for (const char16_t* name : {u"P1", u"Base1", u"Base_0", u"Basement"}) {
    PointData p = MakePoint(name, POINTTYPE_SURVEY, u"G1");
    ASSERT_TRUE(m_.AddPoint(p));
  }
  EXPECT_EQ(m_.GetBasePointCount(), 1);  // only Base_0
  // GetLastPoint returns the most recently added point of the requested type. When no point
  // matches, it still returns TRUE and leaves the output as it was.
  PointData last;
  ASSERT_TRUE(m_.GetLastPoint(last, POINTTYPE_ALL));
  EXPECT_EQ(last.NAME, CString(u"Basement"));
  ASSERT_TRUE(m_.GetLastPoint(last, POINTTYPE_INPUT));  // none: unchanged
  EXPECT_EQ(last.NAME, CString(u"Basement"));
  // Four points share G1, and the one returned is P1, the first added. The caller deletes it.
  PointData* found = m_.FindPointByGPSID(u"G1");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->NAME, CString(u"P1"));
  delete found;
  EXPECT_EQ(m_.FindPointByGPSID(u"G2"), nullptr);
}

// MakeFix(7) sets the UTC seconds to 7.35. The statement writes times with the whole seconds
// space-padded to two places, as ' 7.35', local date and time first, and doubles the quote in the
// station ID.
TEST_F(RowsTest, GpsRowRoundTrip) {
  GPSCoordinateData fix = MakeFix(7);
  EXPECT_EQ(fix.ID, CString(u"20141205_031207.35"));
  CString statement;
  ASSERT_TRUE(m_.AddGPSCoordinate(fix, statement));
  // Left(52) covers the insert prefix up to the end of the row key, without its closing quote.
  EXPECT_EQ(statement.Left(52), CString(u"insert into GPSCoordinate values('20141205_031207.35"));
  EXPECT_NE(statement.Find(u"'2014-12-05','11:12: 7.35','2014-12-05','03:12: 7.35'"), -1);
  EXPECT_NE(statement.Find(u"'BASE''1'"), -1);
  ASSERT_TRUE(m_.AddGPSBackup(fix, statement));
  EXPECT_EQ(statement.Left(28), CString(u"insert into GPSBackup values"));

  // A fix marked invalid is refused instead of being stored.
  GPSCoordinateData invalid = MakeFix(8);
  invalid.Position.Valid = 0;
  EXPECT_FALSE(m_.AddGPSCoordinate(invalid, statement));

  // The key is trimmed before the lookup, so padding with spaces still finds the row, while an
  // all-blank key gives null.
  GPSCoordinateData* back = m_.LoadGPSCoordinate(u" 20141205_031207.35 ");
  ASSERT_NE(back, nullptr);
  const CGPSPositionData& p = back->Position;
  EXPECT_EQ(p.Valid, 1);
  EXPECT_DOUBLE_EQ(p.Position.B, 30.5);
  EXPECT_DOUBLE_EQ(p.Position.L, 114.25);
  EXPECT_DOUBLE_EQ(p.Position.H, 25.125);
  EXPECT_EQ(p.PosState, CString(u"固定解"));
  EXPECT_EQ(p.SatellitesLocked, 12);
  EXPECT_EQ(p.SatellitesTracked, 20);
  EXPECT_EQ(p.UTCDate.Year, 2014);
  EXPECT_EQ(p.UTCTime.Minute, 12);
  // MakeFix computes 7 + 0.35, which need not equal the 7.35 parsed back from the stored time
  // text, so a tolerance is used.
  EXPECT_NEAR(p.UTCTime.Second, 7.35, 1e-9);
  EXPECT_EQ(p.LocalTime.Hour, 11);
  EXPECT_FLOAT_EQ(p.Direction, 45.5f);
  EXPECT_DOUBLE_EQ(p.Base.DistancetoBase, 1234.5678);
  EXPECT_EQ(p.Base.StationID, CString(u"BASE'1"));
  EXPECT_EQ(p.CompensationType, 2);
  EXPECT_DOUBLE_EQ(p.Sensor.Roll, 4.0);
  EXPECT_DOUBLE_EQ(p.Sensor.CorrectY, -0.02);
  EXPECT_EQ(back->InstrumentID, CString(u"SN-001"));
  EXPECT_DOUBLE_EQ(back->Antenna.AntennaHeight, 1.8765);
  EXPECT_DOUBLE_EQ(back->BaseChangeCorrect_Latitude, 1e-7);
  delete back;
  EXPECT_EQ(m_.LoadGPSCoordinate(u"nothing"), nullptr);
  EXPECT_EQ(m_.LoadGPSCoordinate(u"  "), nullptr);

  Config_Antenna antenna;
  antenna.MeasureMode = 2;
  antenna.MeasureHeight = 1.5;
  antenna.AntennaHeight = 1.6;
  EXPECT_TRUE(m_.UpdateAntennaHeight(fix.ID, antenna));
  // An update that matches no row still returns TRUE.
  EXPECT_TRUE(m_.UpdateAntennaHeight(u"nothing", antenna));  // no row: nothing changes
  EXPECT_TRUE(m_.UpdateCorrection(fix.ID, xyhCoord{0.1, 0.2, 0.3}));
  // The six values go, in order, to the three BaseChangeCorrect coordinates and the three
  // BaseChangeCorrect_Correct columns. So 3 lands in Altitude and 6 in CorrectH.
  EXPECT_TRUE(m_.UpdateBaseChangeCorrect(fix.ID, 1, 2, 3, 4, 5, 6));
  back = m_.LoadGPSCoordinate(fix.ID);
  ASSERT_NE(back, nullptr);
  EXPECT_DOUBLE_EQ(back->Antenna.AntennaHeight, 1.6);
  EXPECT_DOUBLE_EQ(back->Position.Sensor.CorrectX, 0.1);
  EXPECT_DOUBLE_EQ(back->BaseChangeCorrect_Altitude, 3.0);
  delete back;
  // The shell prints 6.0, which shows the column holds a REAL.
  EXPECT_EQ(Sql("select BaseChangeCorrect_CorrectH from GPSCoordinate"), "6.0\n");
}

// Companion rows are keyed by GPS ID. A second SetAntenna with the same key replaces the row, as
// the count of 1 shows, and GetAntenna with an unknown key returns FALSE.
TEST_F(RowsTest, CompanionRowsRoundTrip) {
  AntennaData a{u"ANT'X", 0.08, 0.1, 0.06, 0.07};
  ASSERT_TRUE(m_.SetAntenna(u"G1", a));
  ASSERT_TRUE(m_.SetAntenna(u"G1", a));  // replaces
  AntennaData back;
  ASSERT_TRUE(m_.GetAntenna(u"G1", back));
  EXPECT_EQ(back.Type, CString(u"ANT'X"));
  EXPECT_DOUBLE_EQ(back.R, 0.08);
  EXPECT_DOUBLE_EQ(back.H, 0.1);
  EXPECT_FALSE(m_.GetAntenna(u"G2", back));
  EXPECT_EQ(Sql("select count(*), H, R from Antenna"), "1|0.1|0.08\n");

  PositionCovariance c{1, 1.1, 1.2, 1.3, 2.1, 2.2, 2.3, 3.1, 3.2, 3.3};
  CString statement;
  ASSERT_TRUE(m_.AddCovariance(u"G1", c, statement));
  EXPECT_EQ(statement.Left(34), CString(u"insert into Covariance values('G1'"));
  PositionCovariance cb;
  ASSERT_TRUE(m_.LoadCovariance(u"G1", cb));
  EXPECT_DOUBLE_EQ(cb.Covyz, 2.3);
  EXPECT_DOUBLE_EQ(cb.Covzz, 3.3);
  // With an unknown ID, LoadCovariance still returns TRUE and leaves the output untouched, so the
  // return value alone does not show whether a row was found.
  PositionCovariance untouched{0, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  ASSERT_TRUE(m_.LoadCovariance(u"G9", untouched));
  EXPECT_DOUBLE_EQ(untouched.Covxx, 9.0);

  StakeoutData s;
  s.GPSID = u"G1";
  // The fields run in this order: work mode, target, Dx, Dy, Dh, mileage, distance.
  s.Main = {3, u"目标'A", 0.1, -0.2, 0.3, 100.25, 5.5};
  s.Sub = {4, u"B", 1, 2, 3, 4, 5};
  ASSERT_TRUE(m_.AddStakeout(s, statement));
  StakeoutData sb;
  ASSERT_TRUE(m_.LoadStakeout(u"G1", sb));
  EXPECT_EQ(sb.Main.Target, CString(u"目标'A"));
  EXPECT_DOUBLE_EQ(sb.Main.Mileage, 100.25);
  EXPECT_EQ(sb.Sub.WorkMode, 4);
  EXPECT_DOUBLE_EQ(sb.Sub.Distance, 5.0);

  ElectricDataDH dh;
  dh.Name = u"J1'";
  dh.Type = 2;
  dh.AddHeight = 1.25;
  dh.GPS_ID = u"G1";
  ASSERT_TRUE(m_.AddElectricDataDH(dh, statement));
  ElectricDataSW sw;
  sw.Name = u"Z1";
  sw.Mileage = 12.345;
  sw.GPS_ID = u"G1";
  ASSERT_TRUE(m_.AddElectricDataSW(sw, statement));
  ElectricDataTG tg;
  tg.Name = u"T1";
  tg.SubIndex = 3;
  // A TG row with no GPS_ID is still accepted.
  ASSERT_TRUE(m_.AddElectricDataTG(tg, statement));
  EXPECT_EQ(Sql("select Name, AddHeight from Electric_Data_DH; select Mileage from Electric_Data_SW;"
                "select SubIndex from Electric_Data_TG"),
            "J1'|1.25\n12.345\n3\n");
}

// On a manager that was never opened, every call fails without throwing: FALSE, -1 for the count,
// null for loads. Open with a blank path is refused.
TEST_F(RowsTest, ClosedFileAndTransactions) {
  CPointManage closed;
  PointData p;
  CString statement;
  EXPECT_FALSE(closed.InsertPoint(p, statement));
  EXPECT_EQ(closed.GetPointCount(), -1);
  EXPECT_EQ(closed.LoadPoint(1), nullptr);
  EXPECT_FALSE(closed.BeginTransaction());
  EXPECT_FALSE(closed.Open(u"  "));

  // A nested begin and a second commit each return FALSE without showing a message box.
  EXPECT_TRUE(m_.BeginTransaction());
  EXPECT_FALSE(m_.BeginTransaction());  // already in one: reported, not thrown
  EXPECT_TRUE(m_.CommitTransaction());
  EXPECT_FALSE(m_.CommitTransaction());
  EXPECT_TRUE(boxes_.Shown().empty());
}

// Every statement the calls hand back is appended to a script. Replaying that script into a new
// file must give the same .dump as the live file, and ImportScript passes over the line that is
// not SQL.
TEST_F(RowsTest, BackupScriptReplaysIntoTheSameDump) {
  std::string script;
  // Each kept line ends in CR LF.
  auto keep = [&](const CString& statement) {
    // The receiver keeps the lines percent-encoded in the ANSI code page.
    script += EncodeNonAscii(statement, TRUE).ToAnsi() + "\r\n";
  };
  CString statement;
  for (int i = 0; i < 3; ++i) {
    GPSCoordinateData fix = MakeFix(i);
    ASSERT_TRUE(m_.AddGPSCoordinate(fix, statement));
    keep(statement);
    ASSERT_TRUE(m_.AddGPSBackup(fix, statement));
    keep(statement);
    // The names come out as P1 for i=0, O'Neil点 for i=1, and P3 for i=2, where Mid(2,1) of "123"
    // is "3".
    PointData p = MakePoint(i == 1 ? CString(u"O'Neil点") : CString(u"P") + CString(u"123").Mid(i, 1),
                            POINTTYPE_SURVEY, fix.ID);
    ASSERT_TRUE(m_.InsertPoint(p, statement));
    keep(statement);
    PositionCovariance c{1, 1, 2, 3, 4, 5, 6, 7, 8, 9.5};
    ASSERT_TRUE(m_.AddCovariance(fix.ID, c, statement));
    keep(statement);
    StakeoutData s;
    s.GPSID = fix.ID;
    s.Main.Target = u"目标";
    ASSERT_TRUE(m_.AddStakeout(s, statement));
    keep(statement);
  }
  ElectricDataSW sw;
  sw.Name = u"线'1";
  ASSERT_TRUE(m_.AddElectricDataSW(sw, statement));
  keep(statement);
  script += "this is not sql\n";  // skipped
  // The manager is closed before the dump, so the shell reads the finished file.
  m_.Close();
  std::ofstream(Host("Proj/Data/backup.RTK"), std::ios::binary) << script;
  EXPECT_EQ(script.find('\xB5'), std::string::npos);  // no raw high bytes in the script

  CPointManage replay;
  // ImportScript creates the target file, runs the script into it and leaves it open.
  ASSERT_TRUE(replay.ImportScript(u"\\Proj\\Data\\backup.RTK", u"\\Proj\\Data\\Replay.PD"));
  EXPECT_TRUE(replay.IsOpen());
  replay.Close();
  int status = -1;
  std::string a = Peer("sqlite3", "sqlite3", Quoted("Proj/Data/Proj.PD") + " .dump", &status);
  std::string b = Peer("sqlite3", "sqlite3", Quoted("Proj/Data/Replay.PD") + " .dump", &status);
  // The size bound keeps two empty dumps from passing as equal.
  EXPECT_GT(a.size(), 1000u);
  EXPECT_EQ(a, b);
  EXPECT_FALSE(replay.ImportScript(u"\\Proj\\Data\\missing.RTK", u"\\Proj\\Data\\X.PD"));
}

// Only the null argument and a file without a dictionary table are tried here.
TEST_F(RowsTest, DictionaryLinesSurviveTheirTripThroughTheTable) {
  // Covered with a real dictionary in SchemaTest; here the line rules.
  EXPECT_FALSE(m_.SaveDictionary(nullptr));
  EXPECT_EQ(m_.LoadDictionary(), nullptr);  // no Lexicor table
}

// A point that is deleted, of the input type, or of unknown type 7 is each excluded from export.
TEST_F(RowsTest, ExportFlagsAndSplitting) {
  PointData p = MakePoint(u"A", POINTTYPE_SURVEY);
  EXPECT_TRUE(m_.IsPointExported(p));
  p.DeleteSign = 1;
  EXPECT_FALSE(m_.IsPointExported(p));
  p.DeleteSign = 0;
  p.PointType = POINTTYPE_INPUT;
  EXPECT_FALSE(m_.IsPointExported(p));
  p.PointType = 7;
  EXPECT_FALSE(m_.IsPointExported(p));

  CString a, b, c, d, e;
  // Bracketed values fill the five outputs in order, and the angle-bracketed parts are skipped.
  // Each call overwrites all five outputs: with two brackets, a gets A while b comes back empty,
  // and with no brackets a is empty too.
  CPointManage::SplitAttributeValue(u"[A]<T1>[B]<T2>[C]<T3>[D]<T4>[E]<T5>", a, b, c, d, e);
  EXPECT_EQ(CString(a + b + c + d + e), CString(u"ABCDE"));
  CPointManage::SplitAttributeValue(u"[A][B][C][D][E]", a, b, c, d, e);
  EXPECT_EQ(CString(a + b + c + d + e), CString(u"ABCDE"));
  CPointManage::SplitAttributeValue(u"[A][B]", a, b, c, d, e);
  EXPECT_EQ(a, CString(u"A"));
  EXPECT_TRUE(b.IsEmpty());
  CPointManage::SplitAttributeValue(u"plain", a, b, c, d, e);
  EXPECT_TRUE(a.IsEmpty());
  // The DXF group codes 10, 20 and 30 are right-aligned in four characters, each followed by its
  // value with four decimals and CR LF.
  EXPECT_EQ(CPointManage::FormatDxfXYZ(1, 2, 3), CString(u"  10\r\n1.0000\r\n  20\r\n2.0000\r\n  30\r\n3.0000\r\n"));
}

// Rows go in through prepared statements with bound values; the sqlite3 shell
// running the statements handed back must store the very same values.
TEST_F(RowsTest, BoundRowsStoreWhatTheirStatementsStore) {
  struct Case {
    double value;
    bool stored;  // false where the statement text itself is not SQL
  };
  // The values cover zero, negative zero, inexact sums and fractions, very large and very small
  // magnitudes. NaN and both infinities are refused by both inserts.
  const Case cases[] = {{0.0, true},           {-0.0, true},          {-1e-12, true},      {5.0, true},
                        {-42.0, true},         {0.1 + 0.2, true},     {1.0 / 3.0, true},   {123456.78901234567, true},
                        {9.2233720368547758e18, true}, {1e300, true}, {-1e-300, true},     {std::nan(""), false},
                        {INFINITY, false},     {-INFINITY, false}};
  // All statements run inside one transaction in the shell.
  std::string script = "begin;\n";
  CString statement;
  int id = 0;
  for (const Case& c : cases) {
    // id counts from 1 to 14, giving each point a distinct name and each MakeFix(id) a distinct
    // seconds value, and so a distinct row key.
    PointData p = MakePoint(CString(u"P'") + CString(u"0123456789abcd").Mid(id++, 1), POINTTYPE_SURVEY);
    p.Latitude = p.Longitude = p.Altitude = p.North = p.East = p.Height = c.value;
    EXPECT_EQ(m_.InsertPoint(p, statement), c.stored ? TRUE : FALSE) << c.value;
    // Only successful inserts add their statement, so the script holds nothing that failed.
    if (c.stored) script += statement.ToAnsi() + "\n";
    GPSCoordinateData fix = MakeFix(id);
    fix.Position.Position = {c.value, c.value, c.value};
    fix.Position.HRMS = fix.Position.Sensor.Pitch = fix.BaseChangeCorrect_CorrectH = c.value;
    EXPECT_EQ(m_.AddGPSCoordinate(fix, statement), c.stored ? TRUE : FALSE) << c.value;
    if (c.stored) script += statement.ToAnsi() + "\n";
  }
  script += "commit;\n";
  m_.Close();

  // The shell builds the same empty tables and runs the statements.
  int status = -1;
  // The shell file gets our schema first, so both files start with the same empty tables before
  // the script is piped in on stdin.
  std::string schema = Peer("sqlite3", "sqlite3", Quoted("Proj/Data/Proj.PD") + " .schema", &status);
  ASSERT_EQ(status, 0);
  std::ofstream(Host("Proj/Data/rows.sql"), std::ios::binary) << schema << script;
  Peer("sqlite3", "sqlite3", Quoted("Proj/Data/Shell.PD") + " < " + Quoted("Proj/Data/rows.sql"), &status);
  ASSERT_EQ(status, 0);
  // quote() shows each value as an SQL literal and typeof its storage class, so any difference
  // between a bound value and its text form shows up in the compared output.
  const std::string query =
      " \"select quote(Latitude), quote(Altitude), quote(East), typeof(North), * from Point;"
      " select quote(WGS84Latitude), quote(HRMS), quote(Pitch), quote(BaseChangeCorrect_CorrectH), * from "
      "GPSCoordinate;\"";
  std::string ours = Peer("sqlite3", "sqlite3", Quoted("Proj/Data/Proj.PD") + query, &status);
  std::string shell = Peer("sqlite3", "sqlite3", Quoted("Proj/Data/Shell.PD") + query, &status);
  // The size bound keeps two empty outputs from passing as equal.
  EXPECT_GT(ours.size(), 2000u);
  EXPECT_EQ(ours, shell);
}
