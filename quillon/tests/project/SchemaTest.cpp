#include <sqlite3.h>

#include "SurveyFixture.h"
#include "gis/EntityDictionary.h"

namespace {

// Table name, then "column:declared type" in order, as the data files hold them.
const char* const kSchema[] = {
    "Version|ID:INTEGER PRIMARY KEY,Database_Ver:CHAR,Database_Date:CHAR,Soft_Ver:CHAR,Soft_Date:CHAR,"
    "Sqlite_Ver:CHAR,GPSLib_Ver:CHAR,RoadLib_Ver:CHAR,MapLib_Ver:CHAR,ConvertLib_Ver:CHAR",
    "Point|ID:INTEGER PRIMARY KEY,NAME:CHAR,CODE:CHAR,Latitude:DOUBLE,Longitude:DOUBLE,Altitude:DOUBLE,"
    "North:DOUBLE,East:DOUBLE,Height:DOUBLE,CoordinateType:INT,PointType:INT,DeleteSign:INT,GPSID:CHAR,"
    "EntityID:INT64,NetConvertType:INT",
    "GPSCoordinate|ID:CHAR NOT NULL,Sub_Index:INT,Sub_Total:INT,RecordMode:INT,WGS84Latitude:DOUBLE,"
    "WGS84Longitude:DOUBLE,WGS84Altitude:DOUBLE,Undulation:DOUBLE,BaseChangeCorrect_Latitude:DOUBLE,"
    "BaseChangeCorrect_Longitude:DOUBLE,BaseChangeCorrect_Altitude:DOUBLE,Satellite_Locked:INT,"
    "Satellite_Tracked:INT,HRMS:DOUBLE,VRMS:DOUBLE,PDOP:DOUBLE,HDOP:DOUBLE,VDOP:DOUBLE,Pos_State:CHAR,"
    "Pos_Type:INT,Pos_Delay:INT,LocalDate:DATETIME,LocalTime:DATETIME,UTCDate:DATETIME,UTCTime:DATETIME,"
    "Velocity:DOUBLE,Direction:DOUBLE,DistancetoBase:DOUBLE,InstrumentID:CHAR,Antenna_MeasureMode:INT,"
    "Antenna_MeasureHeight:DOUBLE,Antenna_AntennaHeight:DOUBLE,Base_ID:CHAR,Base_Latitude:DOUBLE,"
    "Base_Longitude:DOUBLE,Base_Altitude:DOUBLE,CompensationType:INT,Pitch:DOUBLE,Roll:DOUBLE,Rot:DOUBLE,"
    "GyroX:DOUBLE,GyroY:DOUBLE,GyroZ:DOUBLE,MagneticX:DOUBLE,MagneticY:DOUBLE,MagneticZ:DOUBLE,"
    "Magnetic2X:DOUBLE,Magnetic2Y:DOUBLE,Magnetic2Z:DOUBLE,Yaw:DOUBLE,Yaw2:DOUBLE,CorrectX:DOUBLE,"
    "CorrectY:DOUBLE,CorrectH:DOUBLE,BaseChangeCorrect_CorrectX:DOUBLE,BaseChangeCorrect_CorrectY:DOUBLE,"
    "BaseChangeCorrect_CorrectH:DOUBLE",
    "Stakeout|ID:INTEGER PRIMARY KEY,GPSID:CHAR NOT NULL,WorkMode:INTEGER NOT NULL,Target:CHAR,Dx:DOUBLE,"
    "Dy:DOUBLE,Dh:DOUBLE,Mileage:DOUBLE,Distance:DOUBLE,Sub_WorkMode:INTEGER,Sub_Target:CHAR,Sub_Dx:DOUBLE,"
    "Sub_Dy:DOUBLE,Sub_Dh:DOUBLE,Sub_Mileage:DOUBLE,Sub_Distance:DOUBLE",
    "Antenna|ID:CHAR NOT NULL,Type:CHAR,H:DOUBLE,R:DOUBLE,HL1:DOUBLE,HL2:DOUBLE",
    "Covariance|ID:CHAR NOT NULL,Covxx:DOUBLE,Covxy:DOUBLE,Covxz:DOUBLE,Covyx:DOUBLE,Covyy:DOUBLE,Covyz:DOUBLE,"
    "Covzx:DOUBLE,Covzy:DOUBLE,Covzz:DOUBLE",
    "Electric_Data_DH|ID:INTEGER PRIMARY KEY,Name:CHAR,Type:INTEGER,Type_Note:CHAR,Index:INTEGER,"
    "LinkCode:INTEGER,LinkCode_Note:CHAR,PoleType:INTEGER,PoleType_Note:CHAR,AddHeight:DOUBLE,"
    "GLAngleOrLength:CHAR,GLWidth:CHAR,GouType:INTEGER,GouType_Note:CHAR,StartJ:CHAR,EndJ:CHAR,"
    "PtAfterSel:CHAR,PtBeforSel:CHAR,GPS_ID:CHAR",
    "Electric_Data_SW|ID:INTEGER PRIMARY KEY,Name:CHAR,Code:CHAR,Mileage:DOUBLE,Object:CHAR,Object_Note:CHAR,"
    "Form:CHAR,Note:CHAR,GPS_ID:CHAR",
    "Electric_Data_TG|ID:INTEGER PRIMARY KEY,Name:CHAR,x:DOUBLE,y:DOUBLE,h:DOUBLE,Code:CHAR,PegDis:DOUBLE,"
    "HDiff:DOUBLE,PegName:CHAR,SubIndex:INTEGER,GPS_ID:CHAR,Midx:DOUBLE,Midy:DOUBLE,Midh:DOUBLE,Pegx:DOUBLE,"
    "Pegy:DOUBLE,Pegh:DOUBLE",
};

// "name:type,..." as the sqlite3 shell reports it; PRAGMA table_info gives
// the declared type without NOT NULL and PRIMARY KEY, so those are compared
// through the pk and notnull columns.
std::string Expected(const std::string& columns) {
  std::string out;
  size_t pos = 0;
  // cid counts from 0 in declaration order, matching table_info's cid column.
  int cid = 0;
  while (pos < columns.size()) {
    // The last item has no trailing comma, so end falls back to the string size.
    size_t end = columns.find(',', pos);
    if (end == std::string::npos) end = columns.size();
    std::string item = columns.substr(pos, end - pos);
    std::string name = item.substr(0, item.find(':'));
    std::string type = item.substr(item.find(':') + 1);
    // The flags are read before the suffixes are cut. For example, "ID:INTEGER PRIMARY KEY" gives
    // the row "0|ID|INTEGER|0|1", and "WorkMode:INTEGER NOT NULL" gives type INTEGER with notnull
    // 1.
    int notnull = type.find("NOT NULL") != std::string::npos;
    int pk = type.find("PRIMARY KEY") != std::string::npos;
    for (const char* cut : {" NOT NULL", " PRIMARY KEY"}) {
      size_t p = type.find(cut);
      if (p != std::string::npos) type.erase(p, std::string(cut).size());
    }
    out += std::to_string(cid++) + "|" + name + "|" + type + "|" + std::to_string(notnull) + "|" +
           std::to_string(pk) + "\n";
    // Past the last item, pos moves beyond the size and the loop ends.
    pos = end + 1;
  }
  return out;
}

std::string TableInfo(const SurveyTest& t, const std::string& file, const std::string& table, int* status) {
  return t.Peer("sqlite3", "sqlite3",
                t.Quoted(file) + " \"select cid,name,type,\\\"notnull\\\",pk from pragma_table_info('" + table +
                    "')\"",
                status);
}

// Builds a file with the column lists of an older program version.
void MakeOldFile(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  // An ASSERT in a void helper only returns from the helper. sqlite3_open creates the file if it
  // is missing.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // This is the 36-column layout used for both GPS tables. It lacks the compensation and sensor
  // columns that bring the current table to 57.
  std::string gps36 =
      "([ID] CHAR NOT NULL, [Sub_Index] INT, [Sub_Total] INT, [RecordMode] INT, [WGS84Latitude] DOUBLE, "
      "[WGS84Longitude] DOUBLE, [WGS84Altitude] DOUBLE, [Undulation] DOUBLE, [BaseChangeCorrect_Latitude] DOUBLE, "
      "[BaseChangeCorrect_Longitude] DOUBLE, [BaseChangeCorrect_Altitude] DOUBLE, [Satellite_Locked] INT, "
      "[Satellite_Tracked] INT, [HRMS] DOUBLE, [VRMS] DOUBLE, [PDOP] DOUBLE, [HDOP] DOUBLE, [VDOP] DOUBLE, "
      "[Pos_State] CHAR, [Pos_Type] INT, [Pos_Delay] INT, [LocalDate] DATETIME, [LocalTime] DATETIME, "
      "[UTCDate] DATETIME, [UTCTime] DATETIME, [Velocity] DOUBLE, [Direction] DOUBLE, [DistancetoBase] DOUBLE, "
      "[InstrumentID] CHAR, [Antenna_MeasureMode] INT, [Antenna_MeasureHeight] DOUBLE, "
      "[Antenna_AntennaHeight] DOUBLE, [Base_ID] CHAR, [Base_Latitude] DOUBLE, [Base_Longitude] DOUBLE, "
      "[Base_Altitude] DOUBLE)";
  // Point has 13 columns here against 15 now, and one row is inserted so the upgrade can be seen
  // to keep existing data.
  std::string sql =
      "CREATE TABLE [Point] ([ID] INTEGER PRIMARY KEY, [NAME] CHAR, [CODE] CHAR, [Latitude] DOUBLE, "
      "[Longitude] DOUBLE, [Altitude] DOUBLE, [North] DOUBLE, [East] DOUBLE, [Height] DOUBLE, "
      "[CoordinateType] INT, [PointType] INT, [DeleteSign] INT, [GPSID] CHAR);"
      "CREATE TABLE [GPSCoordinate] " + gps36 + ";CREATE TABLE [GPSBackup] " + gps36 + ";"
      "INSERT INTO Point VALUES (NULL,'old','c',1,2,3,4,5,6,1,1,0,'');";
  char* err = nullptr;
  // sqlite3_exec runs the semicolon-separated statements in turn, and its error text is printed on
  // failure.
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_close(db);
}

}  // namespace

// Ordering sqlite_master by rowid lists the tables in creation order.
TEST_F(SurveyTest, NewFileHasTheTenTablesWithTheirColumns) {
  CPointManage m;
  ASSERT_TRUE(m.Create(u"\\Proj\\Data\\Proj.PD", nullptr));
  m.Close();
  int status = -1;
  std::string tables = Peer("sqlite3", "sqlite3",
                            Quoted("Proj/Data/Proj.PD") +
                                " \"select name from sqlite_master where type='table' order by rowid\"",
                            &status);
  EXPECT_EQ(tables,
            "Version\nPoint\nGPSCoordinate\nGPSBackup\nStakeout\nAntenna\nCovariance\nElectric_Data_DH\n"
            "Electric_Data_SW\nElectric_Data_TG\n");
  for (const char* row : kSchema) {
    std::string s(row);
    std::string table = s.substr(0, s.find('|'));
    std::string info = TableInfo(*this, "Proj/Data/Proj.PD", table, &status);
    EXPECT_EQ(status, 0);
    // The message names the table whose columns differ.
    EXPECT_EQ(info, Expected(s.substr(s.find('|') + 1))) << table;
  }
  // GPSBackup has the same columns as GPSCoordinate.
  EXPECT_EQ(TableInfo(*this, "Proj/Data/Proj.PD", "GPSBackup", &status),
            TableInfo(*this, "Proj/Data/Proj.PD", "GPSCoordinate", &status));
  // Creating a file shows no message box.
  EXPECT_TRUE(boxes_.Shown().empty());
}

// Open succeeds with a path whose case differs from the file on disk, and GetFilePath returns the
// path exactly as passed.
TEST_F(SurveyTest, OldFilesAreUpgradedOnOpen) {
  MakeOldFile(Host("Proj/Data/Old.PD"));
  CPointManage m;
  ASSERT_TRUE(m.Open(u"\\Proj\\Data\\OLD.pd"));
  EXPECT_EQ(m.GetFilePath(), CString(u"\\Proj\\Data\\OLD.pd"));
  PointData last;
  ASSERT_TRUE(m.GetLastPoint(last, POINTTYPE_ALL));
  EXPECT_EQ(last.NAME, CString(u"old"));
  // The old row gets EntityID 0 and NetConvertType -1 in the columns the upgrade adds.
  EXPECT_EQ(last.EntityID, 0);
  EXPECT_EQ(last.NetConvertType, -1);
  m.Close();
  int status = -1;
  auto count = [&](const char* table) {
    return Peer("sqlite3", "sqlite3",
                Quoted("Proj/Data/Old.PD") + " \"select count(*) from pragma_table_info('" + table + "')\"",
                &status);
  };
  // The upgrade grows Point from 13 to 15 columns and both GPS tables from 36 to 57, and adds
  // Version and Covariance with 10 columns each.
  EXPECT_EQ(count("Point"), "15\n");
  EXPECT_EQ(count("GPSCoordinate"), "57\n");
  EXPECT_EQ(count("GPSBackup"), "57\n");
  EXPECT_EQ(count("Version"), "10\n");
  EXPECT_EQ(count("Covariance"), "10\n");

  // Opening a current file again changes nothing.
  std::string before = Peer("sqlite3", "sqlite3", Quoted("Proj/Data/Old.PD") + " .schema", &status);
  ASSERT_TRUE(m.Open(u"\\Proj\\Data\\Old.PD"));
  m.Close();
  EXPECT_EQ(Peer("sqlite3", "sqlite3", Quoted("Proj/Data/Old.PD") + " .schema", &status), before);
}

TEST_F(SurveyTest, NewerDatabaseVersionIsRefused) {
  CPointManage m;
  ASSERT_TRUE(m.Create(u"\\Proj\\Data\\V.PD", nullptr));
  // The four strings fill Database_Ver, Database_Date, Soft_Ver and Soft_Date, in that order.
  EXPECT_TRUE(m.AddVersion({u"20141205", u"20141205", u"Bellaro 2.0", u"20150301"}));
  VersionData v;
  ASSERT_TRUE(m.GetVersion(v));
  EXPECT_EQ(v.Database_Ver, CString(u"20141205"));
  EXPECT_EQ(v.Database_Date, CString(u"20141205"));
  EXPECT_EQ(v.Soft_Ver, CString(u"Bellaro 2.0"));
  EXPECT_EQ(v.Soft_Date, CString(u"20150301"));
  EXPECT_TRUE(m.CheckDatabaseVersion());
  EXPECT_TRUE(boxes_.Shown().empty());
  // After a row with later version values is added, the check fails and shows exactly one box with
  // the mismatch text.
  EXPECT_TRUE(m.AddVersion({u"20200101", u"20200101", u"Bellaro 9.0", u"20200101"}));
  EXPECT_FALSE(m.CheckDatabaseVersion());
  ASSERT_EQ(boxes_.Texts().size(), 1u);
  EXPECT_EQ(boxes_.Texts()[0], CString(u"数据与软件版本不匹配，请升级软件。"));
}

// Create trims the entity name in place in the caller's dictionary. The blank-named entity and the
// null slot get no table.
TEST_F(SurveyTest, FeatureTablesFollowTheDictionary) {
  CEntityDictionary dict;
  auto* pole = new CEntity;
  pole->m_Head.EntityName = u"  电杆 ";
  pole->m_Head.Type = 0;
  struct {
    const char16_t* name;
    int type;
  } attrs[] = {{u"材质", 0}, {u"高度", 1}, {u"分隔", 6}, {u"日期", 3}, {u"a]b", 2}};
  for (auto& a : attrs) {
    auto* at = new CEntityAttribute;
    at->m_Head.ATTRIBUTE_NAME = a.name;
    at->m_Head.ATTRIBUTE_TYPE = a.type;
    pole->m_Attributes.Add(at);
  }
  dict.m_Entities.Add(pole);
  auto* blank = new CEntity;
  blank->m_Head.EntityName = u"   ";
  dict.m_Entities.Add(blank);
  dict.m_Entities.Add(nullptr);

  CPointManage m;
  // On failure, the first recorded message box text is printed.
  ASSERT_TRUE(m.Create(u"\\Proj\\Data\\F.GD", &dict)) << (boxes_.Texts().empty() ? std::string() : boxes_.Texts()[0].ToUtf8());
  EXPECT_EQ(pole->m_Head.EntityName, CString(u"电杆"));
  // The manager keeps the caller's dictionary pointer rather than a copy.
  EXPECT_EQ(m.GetDictionary(), &dict);
  // A stored feature pre-fills the attributes on the next open; the
  // separator takes no column.
  ASSERT_TRUE(m.m_DB.execDML(
      CString(u"insert into [Entity_电杆] values (NULL, 7, '水泥', 12.5, '2024-03-09 07:05:59', 'x')").ToAnsi().c_str()));
  m.Close();
  int status = -1;
  std::string info = Peer("sqlite3", "sqlite3",
                          Quoted("Proj/Data/F.GD") + " \"select name, type from pragma_table_info('" +
                              CString(u"Entity_电杆").ToAnsi() + "')\"",
                          &status);
  // Index and EntityID come first, then one column per attribute in dictionary order. The bracket
  // in a]b survives as part of the column name.
  EXPECT_EQ(CString::FromAnsi(info), CString(u"Index|INTEGER\nEntityID|INT64\n材质|CHAR\n高度|DOUBLE\n日期|DATETIME\na]b|CHAR\n"));
  EXPECT_EQ(Peer("sqlite3", "sqlite3", Quoted("Proj/Data/F.GD") + " \"select count(*) from sqlite_master\"",
                 &status),
            "17\n");  // the ten tables, Lexicor, EntityIndex, one feature table, sqlite_sequence and the
                     // identifier indexes of Point, EntityIndex and the feature table

  ASSERT_TRUE(m.Open(u"\\Proj\\Data\\F.GD"));
  // Open builds a new dictionary from the file, which the test deletes after Close. Two entities
  // come back from the three slots given.
  CEntityDictionary* loaded = m.GetDictionary();
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->m_Entities.GetSize(), 2);
  CEntity* e = loaded->m_Entities[0];
  EXPECT_EQ(e->m_Head.EntityName, CString(u"电杆"));
  ASSERT_EQ(e->m_Attributes.GetSize(), 5);
  // The stored row's values fill the attributes in order, with 12.5 returned as text. The type-6
  // attribute has no column, so it reads empty.
  EXPECT_EQ(e->m_Attributes[0]->GetValue(), CString(u"水泥"));
  EXPECT_EQ(e->m_Attributes[1]->GetValue(), CString(u"12.5"));
  EXPECT_EQ(e->m_Attributes[2]->GetValue(), CString());
  EXPECT_EQ(e->m_Attributes[3]->GetValue(), CString(u"2024-03-09 07:05:59"));
  EXPECT_EQ(e->m_Attributes[4]->GetValue(), CString(u"x"));
  m.Close();
  delete loaded;
}
