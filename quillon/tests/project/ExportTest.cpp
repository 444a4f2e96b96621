/*
 * Drives CPointManage's exports on a fixed data set and checks the files by exact text or by
 * external readers (ogrinfo, python's csv, xmllint, gdalsrsinfo, gpsbabel). SetUp adds three
 * survey points with fixes, one with XML markup in its name and one with a stakeout, plus an input
 * point and a deleted survey point, so each export shows how it handles the filter, deletion and
 * missing data. The later tests use CKMLFile and CGPXFile directly for shapes, turn angles and
 * edge cases, and BuildSpatialReference for the projection files GDAL must accept.
 */
#include <gdal/ogr_spatialref.h>

#include "SurveyFixture.h"
#include "project/GPXFile.h"
#include "project/KMLFile.h"

namespace {

class ExportTest : public SurveyTest {
 protected:
  void SetUp() override {
    SurveyTest::SetUp();
    ASSERT_TRUE(m_.Create(u"\\Proj\\Data\\Proj.PD", nullptr));
    CString statement;
    // Survey points with fixes, an input point, a deleted survey point.
    for (int i = 0; i < 3; ++i) {
      GPSCoordinateData fix = MakeFix(i, 30.5 + i * 0.001, 114.25 + i * 0.002);
      ASSERT_TRUE(m_.AddGPSCoordinate(fix, statement));
      CString name;
      name.Format(u"S%d", i + 1);
      // &, <, > and quotes in a name, which the KML test expects escaped in the file and restored
      // by OGR.
      if (i == 1) name = u"A&B<C>\"点\"";
      PointData p = MakePoint(name, POINTTYPE_SURVEY, fix.ID);
      p.Latitude = 30.5 + i * 0.001;
      p.Longitude = 114.25 + i * 0.002;
      // Northings 3378000.1234, 3378001.1234 and 3378002.1234 in the expected lists.
      p.North += i;
      ASSERT_TRUE(m_.AddPoint(p));
      if (i == 0) {
        StakeoutData s;
        s.GPSID = fix.ID;
        s.Main.Mileage = 1234.5678;
        s.Main.Distance = -0.25;
        ASSERT_TRUE(m_.AddStakeout(s, statement));
      }
    }
    PointData input = MakePoint(u"IN1", POINTTYPE_INPUT);
    ASSERT_TRUE(m_.AddPoint(input));
    // A GPS ID with no matching fix. After deletion it is absent from the filtered lists but still
    // listed in the mileage list.
    PointData gone = MakePoint(u"DEL", POINTTYPE_SURVEY, u"nofix");
    ASSERT_TRUE(m_.AddPoint(gone));
    ASSERT_TRUE(m_.DeletePoint(gone.ID));
  }
  std::string Ogr(const std::string& file, const std::string& extra = "") {
    int status = -1;
    // With no extra arguments, -al lists every layer. The GPX test passes the layer name
    // "track_points" instead.
    std::string out = Peer("ogrinfo", "gdal-bin", "-ro -q " + Quoted(file) + " " + (extra.empty() ? "-al" : extra),
                           &status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }
  CPointManage m_;
};

}  // namespace

TEST_F(ExportTest, TextListsFollowTheFilter) {
  // 1 means the file was written. The default filter lists only the three survey points.
  ASSERT_EQ(m_.ExportNameXYHCode(u"\\Proj\\a.txt"), 1);
  std::string a = Read("Proj/a.txt");
  EXPECT_EQ(CString::FromAnsi(a), CString(u"S1,3378000.1234,524000.5678,35.6250,树\r\n"
                                          u"A&B<C>\"点\",3378001.1234,524000.5678,35.6250,树\r\n"
                                          u"S3,3378002.1234,524000.5678,35.6250,树\r\n"));
  PointTypeFilterPar f = m_.GetPointTypeFilter();
  f.Input = 1;
  ASSERT_TRUE(m_.SetPointTypeFilter(f));
  ASSERT_EQ(m_.ExportNameCodeYXH(u"\\Proj\\b.txt"), 1);
  std::string b = Read("Proj/b.txt");
  // Input points appear once the filter's Input flag is set. This list puts the code before the
  // east and north values.
  EXPECT_NE(b.find("IN1,\xCA\xF7,524000.5678,3378000.1234,35.6250\r\n"), std::string::npos);
  EXPECT_EQ(b.find("DEL"), std::string::npos);
  ASSERT_EQ(m_.ExportNameBLHCode(u"\\Proj\\c.txt"), 1);
  // rfind with a start of 0 is a prefix test: the file must begin with S1's line.
  EXPECT_EQ(Read("Proj/c.txt").rfind("S1,30.30000000000000,114.15000000000000,25.1250,\xCA\xF7\r\n", 0), 0u)
      << Read("Proj/c.txt");
  ASSERT_EQ(m_.ExportNameXYHMileage(u"\\Proj\\d.txt"), 1);
  std::string d = Read("Proj/d.txt");
  // Mileage and distance with three decimals: 1234.5678 becomes 1234.568 and -0.25 becomes -0.250.
  // S3 has no stakeout and gets zeros.
  EXPECT_NE(d.find("S1,3378000.1234,524000.5678,35.6250,1234.568,-0.250\r\n"), std::string::npos);
  EXPECT_NE(d.find("S3,3378002.1234,524000.5678,35.6250,0.000,0.000\r\n"), std::string::npos);
  EXPECT_NE(d.find("DEL,"), std::string::npos);  // deleted survey points with a GPS ID are listed

  // A blank path, a missing folder and an unopened manager each give 0.
  EXPECT_EQ(m_.ExportNameXYHCode(u"  "), 0);
  EXPECT_EQ(m_.ExportNameXYHCode(u"\\NoFolder\\x.txt"), 0);
  CPointManage closed;
  EXPECT_EQ(closed.ExportNameXYHCode(u"\\Proj\\e.txt"), 0);
}

TEST_F(ExportTest, DxfVariantsOpenInOgr) {
  for (int variant : {3, 8, 9}) {
    std::string file = "Proj/p" + std::to_string(variant) + ".dxf";
    ASSERT_EQ(m_.ExportPointsDxf(CString::FromUtf8("\\" + file), variant), 1);
    std::string info = Ogr(file);
    size_t features = 0;
    // Counts the "OGRFeature(" headers in ogrinfo's listing.
    for (size_t p = info.find("OGRFeature("); p != std::string::npos; p = info.find("OGRFeature(", p + 1)) ++features;
    EXPECT_EQ(features, 6u) << info;
    // Variant 9 writes north as x; variants 3 and 8 write east as x.
    if (variant == 9)
      EXPECT_NE(info.find("POINT Z (3378000.1234 524000.5678 35.625)"), std::string::npos) << info;
    else
      EXPECT_NE(info.find("POINT Z (524000.5678 3378000.1234 35.625)"), std::string::npos) << info;
    // Variant 3 puts the name in a text entity; the others show a label starting with the height.
    if (variant == 3)
      EXPECT_NE(info.find("Text (String) = S3"), std::string::npos) << info;
    else
      EXPECT_NE(info.find("35.625("), std::string::npos) << info;
  }
  // An empty database gives the head and tail only.
  CPointManage empty;
  ASSERT_TRUE(empty.Create(u"\\Proj\\Data\\Empty.PD", nullptr));
  ASSERT_EQ(empty.ExportPointsDxf(u"\\Proj\\e.dxf", 3), 1);
  // An empty database still gives a well-formed DXF: HEADER and ENTITIES sections with no
  // entities.
  EXPECT_EQ(Read("Proj/e.dxf"),
            "0\r\nSECTION\r\n2\r\nHEADER\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n  0\r\nENDSEC\r\n0\r\nEOF\r\n");
}

TEST_F(ExportTest, RawCsvHas35ColumnsAndParses) {
  ASSERT_EQ(m_.ExportRawCsv(u"\\Proj\\raw.csv"), 1);
  std::string csv = Read("Proj/raw.csv");
  // The ANSI file is re-encoded as UTF-8 so python can read it without a GBK codec.
  std::ofstream(Host("Proj/raw-utf8.csv"), std::ios::binary) << CString::FromAnsi(csv).ToUtf8();
  int status = -1;
  std::string out = Peer("python3", "python3",
                         "-c \"import csv,sys; rows=list(csv.reader(open(sys.argv[1], encoding='utf-8', newline='')));"
                         "print(len(rows), sorted(set(len(r) for r in rows)), rows[1][0], rows[1][30], rows[1][31])\" " +
                             Quoted("Proj/raw-utf8.csv"),
                         &status);
  EXPECT_EQ(status, 0) << out;
  // Title and the three survey points with fixes; pitch 3 and roll 4 give 5.0029 and 86.
  EXPECT_EQ(out, "4 [35] S1 5.0029 86.0000\n");
}

TEST_F(ExportTest, PowerLineListTakesEachRecordsOwnPoint) {
  CString statement;
  ElectricDataSW a;
  a.Name = u"Z1";
  a.Code = u"C";
  a.Mileage = 10.125;
  a.Object = u"O";
  a.Form = u"F";
  a.Note = u"N";
  a.GPS_ID = u"20141205_031200.35";
  // This GPS ID is the first fix's, so Z1 takes S1's coordinates.
  ASSERT_TRUE(m_.AddElectricDataSW(a, statement));
  ElectricDataSW b = a;
  b.Name = u"Z2";
  b.GPS_ID = u"none";
  ASSERT_TRUE(m_.AddElectricDataSW(b, statement));
  ASSERT_EQ(m_.ExportPowerLineSwd(u"\\Proj\\line.swd"), 1);
  // Coordinates with three decimals and mileage with two: 10.125 prints as 10.12. An unmatched GPS
  // ID gives zeros, not a missing row.
  EXPECT_EQ(Read("Proj/line.swd"),
            "Z1,3378000.123,524000.568,35.625,C,10.12,O,F,N,\r\n"
            "Z2,0.000,0.000,0.000,C,10.12,O,F,N,\r\n");
}

TEST_F(ExportTest, ExportSettingsFileRoundTrip) {
  m_.SetConfigPath(u"\\Proj\\Config");
  std::filesystem::create_directories(Host("Proj/Config"));
  PointTypeFilterPar f;
  f.Assistant = 1;
  f.Survey = 0;
  f.Stakeout = 1;
  ASSERT_TRUE(m_.SetPointTypeFilter(f));
  // The fourth value 0.12345 is stored with three decimals, so the reload below reads 0.123.
  Point_Export_TransectPar t{2, 1, 1, 0.12345};
  ASSERT_TRUE(m_.SetTransectPar(t));
  int status = -1;
  std::string out = Peer("xmllint", "libxml2-utils", "--noout " + Quoted("Proj/Config/Export.cfg"), &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(Read("Proj/Config/Export.cfg"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD>\r\n<DefineFileFormat>\r\n<Ver>1.0.1.1</Ver>\r\n"
            "<PointTypeFilterPar>\r\n<Assistant>1</Assistant>\r\n<Calculate>0</Calculate>\r\n<Control>0</Control>\r\n"
            "<Input>0</Input>\r\n<Stakeout>1</Stakeout>\r\n<Survey>0</Survey>\r\n</PointTypeFilterPar>\r\n"
            "<Point_Export_TransectPar>\r\n<FileType>2</FileType>\r\n<SortMode>1</SortMode>\r\n<DHMode>1</DHMode>\r\n"
            "<MaxMidOff>0.123</MaxMidOff>\r\n</Point_Export_TransectPar>\r\n</DefineFileFormat>\r\n</HEAD>\r\n");
  CPointManage other;
  // A trailing backslash on the config path is accepted.
  other.SetConfigPath(u"\\Proj\\Config\\");
  EXPECT_EQ(other.GetPointTypeFilter().Assistant, 1);
  EXPECT_EQ(other.GetPointTypeFilter().Survey, 0);
  EXPECT_EQ(other.GetTransectPar().FileType, 2);
  EXPECT_DOUBLE_EQ(other.GetTransectPar().MaxMidOff, 0.123);
  CPointManage none;
  none.SetConfigPath(u"\\Nowhere");
  // With no config file the load fails and the defaults remain, survey points included.
  EXPECT_FALSE(none.LoadExportConfig());
  EXPECT_EQ(none.GetPointTypeFilter().Survey, 1);
}

TEST_F(ExportTest, ProjectionFilesAreAcceptedByGdal) {
  for (int type = 0; type <= 11; ++type) {
    CoordinateSystem_Parameter cs;
    cs.Name = u"测试系";
    cs.ProjectPar.Type = type;
    // Angles are given in radians.
    cs.ProjectPar.CentralMeridian = 114.0 * 3.14159265358979323846 / 180.0;
    cs.ProjectPar.Ty = 500000.0;
    cs.ProjectPar.TK = 1.0;
    cs.ProjectPar.ReferenceLatitude = 30.0 * 3.14159265358979323846 / 180.0;
    cs.ProjectPar.Parallel1 = 25.0 * 3.14159265358979323846 / 180.0;
    cs.ProjectPar.Parallel2 = 47.0 * 3.14159265358979323846 / 180.0;
    OGRSpatialReference ref;
    ASSERT_EQ(CPointManage::BuildSpatialReference(&ref, cs), 1);
    ref.morphToESRI();
    char* wkt = nullptr;
    ref.exportToWkt(&wkt);
    std::string text = wkt ? wkt : "";
    CPLFree(wkt);
    // Types above 7 produce no PARAMETER entries, only the geographic system.
    if (type > 7) {
      // Grid-file and oblique projections: only PROJCS and GEOGCS.
      EXPECT_EQ(text.find("PARAMETER"), std::string::npos) << text;
      EXPECT_NE(text.find("GEOGCS"), std::string::npos) << text;
      continue;
    }
    std::string file = "Proj/t" + std::to_string(type) + ".prj";
    std::ofstream(Host(file)) << text;
    int status = -1;
    std::string out = Peer("gdalsrsinfo", "gdal-bin", "-o wkt1 " + Quoted(file), &status);
    EXPECT_EQ(status, 0) << type << " " << text << "\n" << out;
    EXPECT_NE(out.find("GEOGCS"), std::string::npos) << type << " " << out;
    // For the other types, the PROJ string must carry the 114 meridian.
    if (type == 3 || type == 4) continue;  // the system's own projection names: no PROJ form
    out = Peer("gdalsrsinfo", "gdal-bin", "-o proj4 " + Quoted(file), &status);
    EXPECT_EQ(status, 0) << type << " " << text << "\n" << out;
    EXPECT_NE(out.find("+lon_0=114"), std::string::npos) << type << " " << out;
  }
  // A null reference gives 0.
  EXPECT_EQ(CPointManage::BuildSpatialReference(nullptr, CoordinateSystem_Parameter()), 0);
}

TEST_F(ExportTest, KmlIsValidAndKeepsMarkupInNames) {
  ASSERT_TRUE(m_.ExportKML(u"\\Proj\\pts.kml"));
  std::string kml = Read("Proj/pts.kml");
  EXPECT_EQ(kml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
                      "<Document>\r\n\t<name>pts</name>\r\n",
                      0),
            0u);
  EXPECT_NE(kml.find("<name>A&amp;B&lt;C&gt;&quot;\xE7\x82\xB9&quot;</name>"), std::string::npos);
  // Coordinates in longitude, latitude, height order with ten decimals.
  EXPECT_NE(kml.find("\t114.2500000000,30.5000000000,25.1250\r\n"), std::string::npos);
  int status = -1;
  std::string out = Peer("xmllint", "libxml2-utils", "--noout " + Quoted("Proj/pts.kml"), &status);
  EXPECT_EQ(status, 0) << out;
  std::string info = Ogr("Proj/pts.kml");
  EXPECT_NE(info.find("Name (String) = A&B<C>\"点\""), std::string::npos) << info;
  // Exists already: the user is asked; No keeps the file.
  boxes_.Answer(IDNO);
  EXPECT_FALSE(m_.ExportKML(u"\\Proj\\pts.kml"));
  EXPECT_EQ(Read("Proj/pts.kml"), kml);
}

TEST_F(ExportTest, KmlLinesAreasAndTurnAngles) {
  CKMLFile kml;
  ASSERT_EQ(kml.Open(u"\\Proj\\shapes.kml", 0), 1);
  KmlPlacemark line;
  line.type = 1;
  line.name = u"L&1";
  // A description containing the CDATA terminator; xmllint below must still find the file well
  // formed.
  line.description = u"a]]>b";
  line.colour = 0xFF00FF;
  line.coordinates.Add(xyhCoord{30.0, 114.0, 1.0});
  line.coordinates.Add(xyhCoord{30.0, 114.001, 1.0});
  line.coordinates.Add(xyhCoord{30.001, 114.001, 1.0});
  kml.WritePlacemark(&line);
  KmlPlacemark area = line;
  area.type = 2;
  area.name = u"面";
  kml.WritePlacemark(&area);
  KmlPlacemark two;
  two.type = 1;
  two.name = u"two";
  two.coordinates.Add(xyhCoord{30.0, 114.0, 0.0});
  two.coordinates.Add(xyhCoord{30.0, 114.001, 0.0});
  kml.WritePlacemark(&two);
  // WritePlacemark writes into the placemark it is given: a two-point line gets a description.
  EXPECT_NE(two.description.Find(u"档距:"), -1);
  ASSERT_EQ(kml.Close(), 1);
  std::string text = Read("Proj/shapes.kml");
  EXPECT_NE(text.find("<scale>0.0</scale>"), std::string::npos);
  // A left turn of 90 degrees at vertex 2 of the line.
  EXPECT_NE(CString::FromUtf8(text).Find(u"转角:90:00:00.00(1->2->3)"), -1) << text;
  int status = -1;
  std::string out = Peer("xmllint", "libxml2-utils", "--noout " + Quoted("Proj/shapes.kml"), &status);
  EXPECT_EQ(status, 0) << out;
  std::string info = Ogr("Proj/shapes.kml");
  EXPECT_NE(info.find("LINESTRING"), std::string::npos) << info;
  EXPECT_NE(info.find("POLYGON"), std::string::npos) << info;

  // Sign gives the turn's direction, a straight run gives 0, and a reversal gives 180 with either
  // sign, hence the fabs.
  EXPECT_DOUBLE_EQ(CKMLFile::TurnAngle({0, 0, 0}, {0, 1, 0}, {1, 1, 0}), 90.0);
  EXPECT_DOUBLE_EQ(CKMLFile::TurnAngle({0, 0, 0}, {0, 1, 0}, {-1, 1, 0}), -90.0);
  EXPECT_DOUBLE_EQ(CKMLFile::TurnAngle({0, 0, 0}, {0, 1, 0}, {0, 2, 0}), 0.0);
  EXPECT_DOUBLE_EQ(std::fabs(CKMLFile::TurnAngle({0, 0, 0}, {0, 1, 0}, {0, 0, 0})), 180.0);
}

TEST_F(ExportTest, GpxIsReadByOgrAndGpsbabel) {
  ASSERT_TRUE(m_.ExportGPX(u"\\Proj\\track.gpx"));
  std::string gpx = Read("Proj/track.gpx");
  EXPECT_EQ(gpx.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<gpx xmlns=\"http://www.topografix"
                      ".com/GPX/1/1\" version=\"1.1\" creator=\"gnss\">\n<metadata>\n<bounds minlat=\"30.50000000000\"",
                      0),
            0u)
      << gpx;
  EXPECT_NE(gpx.find("<trk><name>track</name>\n<trkseg>\n<trkpt lat=\"30.50000000\" lon=\"114.25000000\">"
                     "<ele>25.1250000</ele><time>2014-12-05T03:12:00Z</time></trkpt>\n"),
            std::string::npos)
      << gpx;
  // The GPX writer ends lines with LF only.
  EXPECT_EQ(gpx.find('\r'), std::string::npos);
  int status = -1;
  std::string out = Peer("xmllint", "libxml2-utils", "--noout " + Quoted("Proj/track.gpx"), &status);
  EXPECT_EQ(status, 0) << out;
  std::string info = Ogr("Proj/track.gpx", "track_points");
  size_t features = 0;
  for (size_t p = info.find("OGRFeature("); p != std::string::npos; p = info.find("OGRFeature(", p + 1)) ++features;
  EXPECT_EQ(features, 3u) << info;
  out = Peer("gpsbabel", "gpsbabel", "-i gpx -f " + Quoted("Proj/track.gpx") + " -o csv -F -", &status);
  EXPECT_EQ(status, 0) << out;
  // gpsbabel reads the first track point back with five decimals.
  EXPECT_NE(out.find("30.50000, 114.25000"), std::string::npos) << out;
}

TEST_F(ExportTest, GpxWriterEdgeCases) {
  {
    CGPXFile gpx(u"\\Proj\\a.gpx", u"me & <you>", 1.0, 2.0, 1.0, 3.0);  // one latitude: no metadata
    gpx.BeginTrack();
    gpx.WriteName(u"T<1>");
    gpx.m_pTrack->BeginSegment();
    gpx.Close();
  }
  EXPECT_EQ(Read("Proj/a.gpx"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<gpx xmlns=\"http://www.topografix.com/"
            "GPX/1/1\" version=\"1.1\" creator=\"me &amp; &lt;you&gt;\">\n<trk><name>T&lt;1&gt;</name>\n<trkseg>\n"
            "</trkseg>\n</trk>\n</gpx>\n");
  {
    CGPXFile gpx(u"\\Proj\\b.gpx", u"gnss", 0, 0, 0, 0);
    gpx.BeginTrack();
    CGPXTrackSegment* s = gpx.m_pTrack->BeginSegment();
    // A height of -777 writes no ele element, while 0.0 is written.
    s->AddPoint(1, 2)->WriteEle(-777.0);
    s->AddPoint(1, 2)->WriteEle(0.0);
  }
  std::string b = Read("Proj/b.gpx");
  EXPECT_NE(b.find("<trkpt lat=\"1.00000000\" lon=\"2.00000000\"></trkpt>\n"), std::string::npos) << b;
  EXPECT_NE(b.find("<ele>0.0000000</ele>"), std::string::npos);
  int status = -1;
  std::string out = Peer("xmllint", "libxml2-utils", "--noout " + Quoted("Proj/b.gpx"), &status);
  EXPECT_EQ(status, 0) << out;
  // An unopenable path makes the constructor throw CGPXFile::Error.
  EXPECT_THROW(CGPXFile(u"\\NoFolder\\x.gpx", u"gnss", 0, 0, 0, 0), CGPXFile::Error);
  // The export reports a file it cannot open and leaves nothing behind.
  EXPECT_FALSE(m_.ExportGPX(u"\\NoFolder\\x.gpx"));
  ASSERT_EQ(boxes_.Texts().size(), 1u);
  EXPECT_EQ(boxes_.Texts()[0], CString(u"导出过程出错!"));
}
