// The feature KML and KMZ export read back by xmllint, GDAL and Python's
// zipfile; the overwrite question, failures and the private temporary folder.
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "FeatureFixture.h"
#include "common/ZipArchiver.h"
#include "gis/EntityExporter.h"

namespace {

// Points TMPDIR at a folder under the device root for each test, so TempEmpty can tell whether the
// exporter left anything behind.
class KmlExport : public FeatureFileTest {
 protected:
  void SetUp() override {
    FeatureFileTest::SetUp();
    // The exporter's temporary folders go here, where the test sees them.
    tmp_ = Host("tmp");
    std::filesystem::create_directories(tmp_);
    // A TMPDIR that was unset is told apart from one that was empty, so TearDown restores exactly
    // what it found.
    const char* old = getenv("TMPDIR");
    oldTmp_ = old ? old : "";
    hadTmp_ = old != nullptr;
    setenv("TMPDIR", tmp_.c_str(), 1);
  }
  void TearDown() override {
    if (hadTmp_)
      setenv("TMPDIR", oldTmp_.c_str(), 1);
    else
      unsetenv("TMPDIR");
    FeatureFileTest::TearDown();
  }
  bool TempEmpty() const { return std::filesystem::is_empty(tmp_); }
  // The return is 1 on success; `declined` reports whether the overwrite question was answered No.
  int Export(const char16_t* path, BOOL* declined = nullptr) { return ExportEntitiesKml(&m_, path, declined); }

  std::filesystem::path tmp_;
  std::string oldTmp_;
  bool hadTmp_ = false;
};

TEST_F(KmlExport, KmlHasAFolderPerTypeAndIsReadByXmllintAndGdal) {
  AddFeatures();
  ASSERT_EQ(Export(u"\\Proj\\Out\\f.kml"), 1);
  EXPECT_TRUE(boxes_.Shown().empty());
  Run("xmllint --noout " + Quoted("Proj/Out/f.kml"));
  const std::string kml = Read("Proj/Out/f.kml");
  // Folders in dictionary order, named after the types.
  const size_t pole = kml.find("<name>电杆</name>"), road = kml.find("<name>道路</name>"),
               plot = kml.find("<name>地块</name>");
  ASSERT_NE(pole, std::string::npos);
  EXPECT_LT(pole, road);
  EXPECT_LT(road, plot);
  // Descriptions: name:value lines, "<" and ">" removed, an empty value and
  // one of only "<>" left out; the photos as a camera placemark first.
  EXPECT_TRUE(Has(kml, "\r\n\t权属:集体&林场<br />")) << kml;
  // Photos are written relative to the KML as "Image/<name>", one line per name in the stored
  // list.
  EXPECT_TRUE(Has(kml, "\r\n\t<img src=\"Image/a.jpg\" /><br />\r\n\t<img src=\"Image/b.jpg\" /><br />")) << kml;
  EXPECT_EQ(Count(kml, "<img src="), 2);
  EXPECT_FALSE(Has(kml, "照片:")) << kml;
  EXPECT_FALSE(Has(kml, "权属:<br />")) << kml;
  EXPECT_FALSE(Has(kml, "断头")) << "a line of one vertex writes nothing";
  EXPECT_EQ(Read("Proj/Out/Image/a.jpg"), "photo a");
  EXPECT_EQ(Read("Proj/Out/Image/b.jpg"), "photo b");

  const std::string all = Ogr("-al " + Quoted("Proj/Out/f.kml"));
  for (const char* layer : {"Layer name: 电杆", "Layer name: 道路", "Layer name: 地块"})
    EXPECT_TRUE(Has(all, layer)) << layer << "\n" << all;
  const std::string poles = Ogr(Quoted("Proj/Out/f.kml") + " 电杆");
  EXPECT_TRUE(Has(poles, "Feature Count: 1")) << poles;
  // The point at its first vertex, longitude and latitude to 10 decimals.
  EXPECT_TRUE(Has(poles, "POINT Z (114.0000200000 30.0000100000 20.5)") || Has(poles, "POINT Z (114.00002 30.00001 20.5)"))
      << poles;
  const std::string plots = Ogr(Quoted("Proj/Out/f.kml") + " 地块");
  // The photos add a placemark to the area layer, giving three features from two areas.
  EXPECT_TRUE(Has(plots, "Feature Count: 3")) << "two areas and the photo point\n" << plots;
  EXPECT_TRUE(Has(plots, "Name (String) = a.jpg;b.jpg;")) << plots;
  const std::string roads = Ogr(Quoted("Proj/Out/f.kml") + " 道路");
  EXPECT_TRUE(Has(roads, "Feature Count: 1")) << roads;
  // Longitude, latitude and height of each vertex, read back as numbers.
  const size_t at = roads.find("LINESTRING Z (");
  ASSERT_NE(at, std::string::npos) << roads;
  // The offset 14 is the length of "LINESTRING Z (", so the body holds only the numbers up to ")".
  std::string body = roads.substr(at + 14, roads.find(')', at) - at - 14);
  for (char& c : body)
    if (c == ',') c = ' ';
  std::istringstream in(body);
  std::vector<double> read;
  for (double v; in >> v;) read.push_back(v);
  // The road's grid vertices (3300000, 500000), (3300100, 500000) and (3300100, 500100) become
  // (114, 30), (114, 30.001) and (114.001, 30.001), so 100 m adds 0.001 degree; the heights 5, 6
  // and 7 read back 10 lower.
  const std::vector<double> expected = {114, 30, -5, 114, 30.001, -4, 114.001, 30.001, -3};
  ASSERT_EQ(read.size(), expected.size()) << roads;
  for (size_t k = 0; k < read.size(); ++k) EXPECT_NEAR(read[k], expected[k], 1e-10) << k;
}

TEST_F(KmlExport, KmzInCapitalsHoldsTheDocumentAndPhotosAndLeavesNoFolder) {
  AddFeatures();
  ASSERT_EQ(Export(u"\\Proj\\Out\\F.KMZ"), 1);
  EXPECT_TRUE(TempEmpty());
  // "TemKmzFolder" under the device root must not appear at all.
  EXPECT_FALSE(std::filesystem::exists(Host("TemKmzFolder")));
  const std::string names = Run("python3 -c \"import sys,zipfile; print('\\n'.join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))\" " +
                                Quoted("Proj/Out/F.KMZ"));
  EXPECT_EQ(names, "Image/a.jpg\nImage/b.jpg\ndoc.kml\n");
  // /vsizip/ lets ogrinfo read the document inside the archive without unpacking it.
  const std::string doc = Ogr("-al -so /vsizip/" + Quoted("Proj/Out/F.KMZ") + "/doc.kml");
  EXPECT_TRUE(Has(doc, "Layer name: 地块")) << doc;
}

TEST_F(KmlExport, NoKeepsTheFileAndIsNotAFailure) {
  AddFeatures();
  std::ofstream(Host("Proj/Out/old.kml")) << "mine";
  // The recorder answers No to the overwrite question, so the export returns 0 with `declined` set
  // and the old file's content kept.
  boxes_.Answer(IDNO);
  BOOL declined = FALSE;
  EXPECT_EQ(Export(u"\\Proj\\Out\\old.kml", &declined), 0);
  EXPECT_TRUE(declined);
  ASSERT_EQ(boxes_.Texts().size(), 1u);
  EXPECT_EQ(boxes_.Texts()[0], CString(u"文件\\Proj\\Out\\old.kml已经存在，是否覆盖？"));
  EXPECT_EQ(Read("Proj/Out/old.kml"), "mine");
}

TEST_F(KmlExport, TargetsThatCannotBeWrittenFailAndLeaveNoTemporaryFolder) {
  AddFeatures();
  std::ofstream(Host("Proj/Out/plain")) << "a file, not a folder";
  // "plain" is a file, so neither path has a folder to write into; `declined` starts TRUE to show
  // that a failure sets it to FALSE.
  for (const char16_t* path : {u"\\Proj\\Out\\plain\\f.kmz", u"\\Proj\\Out\\plain\\f.kml"}) {
    BOOL declined = TRUE;
    EXPECT_EQ(Export(path, &declined), 0) << CString(path).ToUtf8();
    EXPECT_FALSE(declined);
    EXPECT_TRUE(TempEmpty());
  }
  // A user's own folder of the old fixed name is left alone.
  std::filesystem::create_directories(Host("TemKmzFolder"));
  std::ofstream(Host("TemKmzFolder/keep.txt")) << "keep";
  ASSERT_EQ(Export(u"\\Proj\\Out\\g.kmz"), 1);
  // A folder of that name that the exporter did not make keeps its contents.
  EXPECT_EQ(Read("TemKmzFolder/keep.txt"), "keep");
}

TEST_F(KmlExport, NothingToExportGivesFalse) {
  EXPECT_EQ(Export(u"\\Proj\\Out\\empty.kml"), 0) << "no feature";
  EXPECT_FALSE(std::filesystem::exists(Host("Proj/Out/empty.kml")));
  // A store that was never opened and a null store both give 0, as an empty store does.
  CPointManage closed;
  EXPECT_EQ(ExportEntitiesKml(&closed, u"\\Proj\\Out\\x.kml"), 0);
  EXPECT_EQ(ExportEntitiesKml(nullptr, u"\\Proj\\Out\\x.kml"), 0);
}

TEST_F(KmlExport, TwoTypesOfOneNameEachGetTheFeatures) {
  AddFeatures();
  // A second type named like the line type, as a hand-edited dictionary may hold.
  CEntityDictionary twice;
  entitytest::AddType(twice, u"道路", 1, {{u"名称", ATTRIBUTE_TYPE_TEXT}, {u"宽度", ATTRIBUTE_TYPE_NUMERIC}});
  entitytest::AddType(twice, u"道路", 1, {{u"名称", ATTRIBUTE_TYPE_TEXT}, {u"宽度", ATTRIBUTE_TYPE_NUMERIC}});
  CEntityDictionary* own = m_.m_pDictionary;
  // The dictionary is swapped for the call and put back before the file is read.
  m_.m_pDictionary = &twice;
  ASSERT_EQ(Export(u"\\Proj\\Out\\twice.kml"), 1);
  m_.m_pDictionary = own;
  const std::string kml = Read("Proj/Out/twice.kml");
  EXPECT_EQ(Count(kml, "<name>道路</name>"), 2);
  // The road's name appears twice, once under each type of that name.
  EXPECT_EQ(Count(kml, "名称:环路 R&D"), 2) << kml;
}

TEST(ZipArchiver, CloseReportsWhetherTheArchiveWasWritten) {
  platform::testing::TempDir dir;
  CZipArchiver zip;
  EXPECT_FALSE(zip.Close()) << "nothing open";
  ASSERT_TRUE(zip.Open(CString::FromUtf8((dir.path() / "a.zip").string())));
  // Opening an archive and closing it with nothing added still counts as written.
  EXPECT_TRUE(zip.Close());
}

}  // namespace
