// The data file's point lists against the sqlite3 shell's answers to the
// same questions, on a file written by the manager's own row writers.
#include <sstream>

#include "SurveyFixture.h"

namespace {

// The lists hold CString, so they are converted to UTF-8 to compare with the shell output, which
// Sqlite also turns into UTF-8.
std::string Utf8(const CString& s) { return s.ToUtf8(); }

class ListsTest : public SurveyTest {
 protected:
  // The fixture holds four survey points with fixes, the fourth in entity 7. It adds an input
  // point whose name holds a quote, a deleted survey point, one SW record and two identical DH
  // records.
  void SetUp() override {
    SurveyTest::SetUp();
    ASSERT_TRUE(m_.Create(u"\\Proj\\Data\\Proj.PD", nullptr));
    CString statement;
    // Survey points with fixes from two bases a micro-degree apart; the
    // second base's latitude carries an eleventh decimal.
    for (int i = 0; i < 4; ++i) {
      GPSCoordinateData fix = MakeFix(i, 30.5 + i * 0.001);
      // The first two fixes share base latitude 30.4; the last two use 30.40000100001.
      fix.Position.Base.BLH = i < 2 ? BLHCoord{30.4, 114.2, 20.0} : BLHCoord{30.40000100001, 114.2, 20.0};
      ASSERT_TRUE(m_.AddGPSCoordinate(fix, statement));
      CString name;
      name.Format(u"测点%d", i + 1);
      PointData p = MakePoint(name, POINTTYPE_SURVEY, fix.ID);
      // Adding i gives every row a different North, so a change in row order shows up in the
      // comparisons.
      p.North += i;
      p.EntityID = i == 3 ? 7 : 0;
      ASSERT_TRUE(m_.AddPoint(p));
    }
    // The single quote in the name must survive the row writer's SQL and come back unchanged.
    PointData input = MakePoint(u"输入'1", POINTTYPE_INPUT);
    ASSERT_TRUE(m_.AddPoint(input));
    PointData gone = MakePoint(u"删除", POINTTYPE_SURVEY, u"nofix");
    ASSERT_TRUE(m_.AddPoint(gone));
    // The deleted row stays in the table: the list test expects it with DeleteSign 1.
    ASSERT_TRUE(m_.DeletePoint(gone.ID));

    ElectricDataSW sw;
    sw.Name = u"杆1";
    sw.Code = u"C'1";
    sw.Mileage = 12.5;
    sw.Object = u"公路";
    sw.Object_Note = u"国道";
    sw.Form = u"F";
    sw.Note = u"备注";
    sw.GPS_ID = u"g1";
    ASSERT_TRUE(m_.AddElectricDataSW(sw, statement));
    ElectricDataDH dh;
    dh.Name = u"J1";
    dh.Type = 3;
    dh.Type_Note = u"转角";
    dh.Index = 4;
    dh.LinkCode = 5;
    dh.LinkCode_Note = u"连接";
    dh.PoleType = 6;
    dh.PoleType_Note = u"水泥杆";
    dh.AddHeight = 1.25;
    dh.GLAngleOrLength = u"30";
    dh.GLWidth = u"2";
    dh.GouType = 7;
    dh.GouType_Note = u"沟";
    dh.StartJ = u"J0";
    dh.EndJ = u"J2";
    dh.PtAfterSel = u"a";
    dh.PtBeforSel = u"b";
    dh.GPS_ID = u"g2";
    ASSERT_TRUE(m_.AddElectricDataDH(dh, statement));
    // Adding the record twice gives the table a second row. The test compares list entry 1 with
    // the row where ID=2.
    ASSERT_TRUE(m_.AddElectricDataDH(dh, statement));
  }
  // Runs the query with '|' between columns and passes the output through iconv from CP936 to
  // UTF-8. A nonzero status records a failure but still returns the output.
  std::string Sqlite(const std::string& query) {
    int status = -1;
    std::string out = Peer("sqlite3", "sqlite3", "-separator '|' " + Quoted("Proj/Data/Proj.PD") + " \"" + query +
                                                     "\" | iconv -f CP936 -t UTF-8",
                           &status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }
  // Prints each point in the same layout as kColumns: six decimals for Latitude and four for
  // North. Both sides round the same way, so equal rows give equal text.
  static std::string Rows(const CArray<PointData, const PointData&>& list) {
    std::ostringstream out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      const PointData& p = list[i];
      char numbers[128];
      std::snprintf(numbers, sizeof numbers, "%.6f|%.4f", p.Latitude, p.North);
      out << p.ID << '|' << Utf8(p.NAME) << '|' << Utf8(p.CODE) << '|' << numbers << '|' << p.PointType << '|'
          << p.DeleteSign << '|' << Utf8(p.GPSID) << '|' << p.EntityID << '\n';
    }
    return out.str();
  }
  static constexpr const char* kColumns =
      "select ID,NAME,CODE,printf('%.6f|%.4f',Latitude,North),PointType,DeleteSign,GPSID,EntityID from Point";
  CPointManage m_;
};

// A new manager has 35 export titles and a filter with only Survey set. With no file open, the
// loaders fail without showing a message.
TEST_F(ListsTest, NewManagerHas35TitlesAndExportsOnlySurveyPoints) {
  CPointManage fresh;
  ASSERT_EQ(fresh.m_ExportTitles.GetSize(), 35);
  EXPECT_EQ(fresh.m_ExportTitles[0], CString(u"点名"));
  EXPECT_EQ(fresh.m_ExportTitles[13], CString(u"状态"));
  EXPECT_EQ(fresh.m_ExportTitles[22], CString(u"投影角"));
  EXPECT_EQ(fresh.m_ExportTitles[34], CString(u"协方差Czz"));
  const PointTypeFilterPar f = fresh.GetPointTypeFilter();
  EXPECT_EQ(std::vector<int>({f.Assistant, f.Survey, f.Control, f.Input, f.Calculate, f.Stakeout, f.Screen}),
            std::vector<int>({0, 1, 0, 0, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(fresh.GetTransectPar().MaxMidOff, 0.5);
  EXPECT_FALSE(fresh.LoadPoints(99)) << "no file open";
  EXPECT_FALSE(fresh.LoadEntityIndex());
  EXPECT_TRUE(boxes_.Texts().empty());
}

TEST_F(ListsTest, PointListsEqualTheDatabasesAnswers) {
  ASSERT_TRUE(m_.LoadPoints(99));
  // Ordering by rowid makes the shell list rows in the order the manager's list is expected to
  // hold them.
  EXPECT_EQ(Rows(m_.m_PointList), Sqlite(std::string(kColumns) + " order by rowid"));
  EXPECT_EQ(m_.m_PointList.GetSize(), 6);  // the deleted point too
  EXPECT_EQ(m_.m_PointList[5].DeleteSign, 1);
  // NetConvertType is not among kColumns; on the first row it is -1.
  EXPECT_EQ(m_.m_PointList[0].NetConvertType, -1);
  ASSERT_TRUE(m_.LoadPoints(POINTTYPE_INPUT));
  EXPECT_EQ(Rows(m_.m_PointList), Sqlite(std::string(kColumns) + " where PointType=3 order by rowid"));

  ASSERT_TRUE(m_.LoadEntityPoints(7));
  EXPECT_EQ(Rows(m_.m_EntityPointList), Sqlite(std::string(kColumns) + " where EntityID=7 order by rowid"));
  ASSERT_TRUE(m_.LoadEntityPoints(0));
  // With 0, LoadEntityPoints is compared to every row whose EntityID is not empty text, so rows
  // with EntityID 0 are included.
  EXPECT_EQ(Rows(m_.m_EntityPointList), Sqlite(std::string(kColumns) + " where EntityID!='' order by rowid"));

  // Bases: the one with an eleventh decimal is found, and only it; one
  // half a micro-degree from both finds none.
  const struct {
    double lat;
    int found;
  } bases[] = {{30.4, 2}, {30.40000100001, 2}, {30.4000005, 0}};
  for (const auto& b : bases) {
    BaseStationBlock base;
    base.BLH = BLHCoord{b.lat, 114.2, 20.0};
    ASSERT_TRUE(m_.LoadPointsByBase(base));
    EXPECT_EQ(m_.m_BasePointList.GetSize(), b.found) << b.lat;
  }
  BaseStationBlock second;
  second.BLH = BLHCoord{30.40000100001, 114.2, 20.0};
  ASSERT_TRUE(m_.LoadPointsByBase(second));
  char query[400];
  std::snprintf(query, sizeof query,
                "%s where GPSID in (select ID from GPSCoordinate where Base_Latitude=30.40000100001) order by rowid",
                kColumns);
  EXPECT_EQ(Rows(m_.m_BasePointList), Sqlite(query));
  EXPECT_TRUE(boxes_.Texts().empty());
}

TEST_F(ListsTest, PowerLineAndFeatureIndexListsReadTheirColumns) {
  ASSERT_TRUE(m_.LoadElectricDataSW());
  ASSERT_EQ(m_.m_ElectricSWList.GetSize(), 1);
  const ElectricDataSW& sw = m_.m_ElectricSWList[0];
  std::ostringstream got;
  got << Utf8(sw.Name) << '|' << Utf8(sw.Code) << '|' << sw.Mileage << '|' << Utf8(sw.Object) << '|'
      << Utf8(sw.Object_Note) << '|' << Utf8(sw.Form) << '|' << Utf8(sw.Note) << '|' << Utf8(sw.GPS_ID) << '\n';
  // Mileage 12.5 prints the same way through ostream and through the shell.
  EXPECT_EQ(got.str(), Sqlite("select Name,Code,Mileage,Object,Object_Note,Form,Note,GPS_ID from Electric_Data_SW"));

  ASSERT_TRUE(m_.LoadElectricDataDH());
  ASSERT_EQ(m_.m_ElectricDHList.GetSize(), 2);
  const ElectricDataDH& dh = m_.m_ElectricDHList[1];
  std::ostringstream dhText;
  dhText << Utf8(dh.Name) << '|' << Utf8(dh.Type_Note) << '|' << dh.Index << '|' << Utf8(dh.LinkCode_Note) << '|'
         << Utf8(dh.PoleType_Note) << '|' << dh.AddHeight << '|' << Utf8(dh.GLAngleOrLength) << '|'
         << Utf8(dh.GLWidth) << '|' << Utf8(dh.GouType_Note) << '|' << Utf8(dh.StartJ) << '|' << Utf8(dh.EndJ) << '|'
         << Utf8(dh.GPS_ID) << '\n';
  EXPECT_EQ(dhText.str(), Sqlite("select Name,Type_Note,[Index],LinkCode_Note,PoleType_Note,AddHeight,GLAngleOrLength,"
                                 "GLWidth,GouType_Note,StartJ,EndJ,GPS_ID from Electric_Data_DH where ID=2"));
  // The codes are not read: a new record's values.
  EXPECT_EQ(dh.Type, 0);
  EXPECT_EQ(dh.LinkCode, 0);
  EXPECT_EQ(dh.PoleType, 0);
  EXPECT_EQ(dh.GouType, 0);
  EXPECT_TRUE(dh.PtAfterSel.IsEmpty());

  // The feature index: a table of 14 columns read; one of 13 skipped.
  m_.m_DB.execDML(
      "CREATE TABLE [EntityIndex] ([ID] INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, [EntityID] INT64 NOT NULL, "
      "[EntityName] CHAR, [Type] INTEGER, [LabelValue1] CHAR, [LabelValue2] CHAR, [CreateTime] DATETIME, "
      "[UpdateTime] DATETIME, [Range_Left] DOUBLE, [Range_Right] DOUBLE, [Range_Top] DOUBLE, [Range_Bottom] DOUBLE, "
      "[Perimeter] DOUBLE, [Area] DOUBLE)");
  // Text goes to the file through ToAnsi, like the row writers. The doubled quote in 'L''1' stores
  // L'1.
  m_.m_DB.execDML(CString(u"insert into EntityIndex values(NULL,7,'道路',1,'G1','L''1','t','u',0,0,0,0,12.5,0.75)")
                      .ToAnsi()
                      .c_str());
  m_.m_DB.execDML(CString(u"insert into EntityIndex values(NULL,8,'池塘',2,'P','','t','u',0,0,0,0,40.5,100.25)")
                      .ToAnsi()
                      .c_str());
  ASSERT_TRUE(m_.LoadEntityIndex());
  std::ostringstream index;
  for (INT_PTR i = 0; i < m_.m_EntityIndexList.GetSize(); ++i) {
    const EntityIndexData& e = m_.m_EntityIndexList[i];
    index << e.EntityID << '|' << Utf8(e.EntityName) << '|' << e.Type << '|' << Utf8(e.LabelValue1) << '|'
          << Utf8(e.LabelValue2) << '|' << e.Perimeter << '|' << e.Area << '\n';
  }
  EXPECT_EQ(index.str(),
            Sqlite("select EntityID,EntityName,Type,LabelValue1,LabelValue2,Perimeter,Area from EntityIndex"));
  m_.m_DB.execDML("DROP TABLE EntityIndex");
  m_.m_DB.execDML("CREATE TABLE EntityIndex (ID INTEGER, EntityID INT64, EntityName CHAR, Type INTEGER, a, b, c, d, e, "
                  "f, g, h, i)");
  m_.m_DB.execDML("insert into EntityIndex values(1,9,'x',0,'','',0,0,0,0,0,0,0)");
  // With 13 columns the load still reports success but yields an empty list.
  ASSERT_TRUE(m_.LoadEntityIndex());
  EXPECT_EQ(m_.m_EntityIndexList.GetSize(), 0);
  EXPECT_TRUE(boxes_.Texts().empty());
}

// 3000 points are added in one transaction. The later half of the file is then overwritten, so
// reading fails partway through.
TEST_F(ListsTest, DatabaseErrorMidReadIsAFailureWithTheMessage) {
  // Enough points to fill many pages, then the later pages overwritten.
  CString statement;
  ASSERT_TRUE(m_.BeginTransaction());
  for (int i = 0; i < 3000; ++i) {
    PointData p = MakePoint(u"批量点", POINTTYPE_SURVEY);
    ASSERT_TRUE(m_.AddPoint(p));
  }
  ASSERT_TRUE(m_.CommitTransaction());
  m_.Close();
  const auto file = Host("Proj/Data/Proj.PD");
  const auto size = std::filesystem::file_size(file);
  // The file must exceed 40 pages of 4096 bytes, so the overwritten half spans many pages.
  ASSERT_GT(size, 40u * 4096u);
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(size / 2));
    // The fill starts at the middle and ends one 4096-byte page before the end. For a 200000-byte
    // file it covers bytes 100000 to 195904.
    const std::string garbage(size / 2 - 4096, '\x5a');
    f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  ASSERT_TRUE(m_.Open(u"\\Proj\\Data\\Proj.PD"));
  boxes_.Clear();
  EXPECT_FALSE(m_.LoadPoints(99));
  EXPECT_FALSE(m_.LoadPoints(1));
  // Each failing load shows the same message once.
  EXPECT_EQ(boxes_.Texts(), (std::vector<CString>{u"查找记录出错!", u"查找记录出错!"}));
  // 3006 is the 3000 added points plus the six setup rows, so a smaller list means the read
  // stopped early.
  EXPECT_LT(m_.m_PointList.GetSize(), 3006);
}

TEST_F(ListsTest, FilesThatAreNoDataFilesFailCleanly) {
  m_.Close();
  // Two bad inputs are tested: a plain text file, and a copy of the real file cut to its first
  // 1000 bytes.
  std::ofstream(Host("Proj/Data/text.PD"), std::ios::binary) << "this is not a database\n";
  {
    std::ifstream in(Host("Proj/Data/Proj.PD"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(Host("Proj/Data/cut.PD"), std::ios::binary) << bytes.substr(0, 1000);
  }
  for (const char16_t* name : {u"\\Proj\\Data\\text.PD", u"\\Proj\\Data\\cut.PD"}) {
    CPointManage m;
    // The result of Open is not checked, because every loader must fail whether or not the open
    // succeeded.
    m.Open(name);
    EXPECT_FALSE(m.LoadPoints(99)) << CString(name).ToUtf8();
    EXPECT_FALSE(m.LoadElectricDataSW());
    EXPECT_FALSE(m.LoadElectricDataDH());
    EXPECT_FALSE(m.LoadEntityIndex());
    EXPECT_EQ(m.m_PointList.GetSize(), 0);
  }
  // A database without a Point table.
  m_.Close();
  // The handle is opened directly, not through Open, on a new file that has a table but no Point
  // table.
  m_.m_DB.open(Host("Proj/Data/empty.PD").string().c_str());
  m_.m_DB.execDML("create table other(a)");
  boxes_.Clear();
  EXPECT_FALSE(m_.LoadPoints(99));
  EXPECT_FALSE(m_.LoadEntityPoints(0));
  BaseStationBlock base;
  EXPECT_FALSE(m_.LoadPointsByBase(base));
  // The three failing lookups produce two messages between them.
  EXPECT_EQ(boxes_.Texts(), (std::vector<CString>{u"查找记录出错!", u"查找记录出错!"}));
  // Every writer fails too; none reports success.
  std::filesystem::create_directories(Host("Proj/Out"));
  ExportFileFormat all;
  all.DefineFormat = u"[点名]";
  // Every export fails on this file. The GPX and transect files are never created, and no message
  // shows 完成.
  EXPECT_FALSE(m_.ExportUserFormat(u"\\Proj\\Out\\u.txt", all));
  EXPECT_FALSE(m_.ExportGPX(u"\\Proj\\Out\\g.gpx"));
  EXPECT_FALSE(std::filesystem::exists(Host("Proj/Out/g.gpx")));
  EXPECT_FALSE(m_.ExportKML(u"\\Proj\\Out\\k.kml"));
  // ExportNameXYHCode and ExportTransect return 0 here, where the other exports return false.
  EXPECT_EQ(m_.ExportNameXYHCode(u"\\Proj\\Out\\t.dat"), 0);
  EXPECT_EQ(m_.ExportTransect(u"\\Proj\\Out\\x.hdm"), 0);
  EXPECT_FALSE(std::filesystem::exists(Host("Proj/Out/x.hdm")));
  for (const CString& text : boxes_.Texts()) EXPECT_EQ(text.Find(u"完成"), -1) << text.ToUtf8();
  m_.m_DB.close();
}

}  // namespace
