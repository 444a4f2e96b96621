/*
 * Checks the hotkey configuration file and the zip writer inside a temporary device root. Save
 * writes Application Data/Hotkey.cfg as XML with elements in a fixed order. Load reads it forward
 * only, so an element ahead of its expected place is lost. SetDefault fills per-model defaults
 * that a later Load overwrites, and FindAction maps a key code back to an action number. The zip
 * part builds a KMZ layout and checks the archive with unzip, Python's zipfile and GDAL's ogrinfo.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "DeviceRootFixture.h"
#include "common/HotkeyConfig.h"
#include "common/SettingsFile.h"
#include "common/ZipArchiver.h"

namespace {

// Reads the file as raw bytes, so CR LF and byte order marks are compared unchanged.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using Hotkeys = DeviceRootTest;

TEST_F(Hotkeys, FreshTableRoundTripsInFileOrder) {
  CHotkeyConfig a;
  ASSERT_TRUE(a.Save());
  std::string text = ReadAll(Host("Application Data/Hotkey.cfg"));
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
  const char* order[] = {"Ver",
                         "PDAType",
                         "bSavelandformHotkeydouble",
                         "SavelandformHotkey",
                         "bSavecontrolHotkeydouble",
                         "SavecontrolHotkey",
                         "bSavequickHotkeydouble",
                         "SavequickHotkey",
                         "bSavecontinumHotkeydouble",
                         "SavecontinumHotkey",
                         "bLookHotkeydouble",
                         "LookHotkey",
                         "bUpHotkeydouble",
                         "UpHotkey",
                         "bDownHotkeydouble",
                         "DownHotkey",
                         "bBoardHotkeydouble",
                         "BoardHotkey",
                         "bUp10Hotkeydouble",
                         "Up10Hotkey",
                         "bDown10Hotkeydouble",
                         "Down10Hotkey",
                         "bNearHotkeydouble",
                         "NearHotkey",
                         "bFarHotkeydouble",
                         "FarHotkey"};
  // Each name is searched from the previous match, so a name out of order is not found.
  size_t at = 0;
  for (const char* name : order) {
    size_t p = text.find(std::string("<") + name + ">", at);
    ASSERT_NE(p, std::string::npos) << name;
    at = p;
  }
  EXPECT_NE(text.find("<Ver>1.0.1.1</Ver>"), std::string::npos);
  EXPECT_NE(text.find("<FarHotkey>-1</FarHotkey>"), std::string::npos);
  ASSERT_TRUE(platform::testing::HaveProgram("xmllint")) << "xmllint is missing";
  int status = 0;
  // xmllint exits nonzero on malformed XML; stderr is folded into the captured output.
  platform::testing::RunCommand("xmllint --noout '" + Host("Application Data/Hotkey.cfg").string() + "' 2>&1",
                                &status);
  EXPECT_EQ(status, 0);

  CHotkeyConfig b;
  // The model 3 defaults are replaced by the saved file, so PDAType reads 0, not 3.
  b.SetDefault(3);
  ASSERT_TRUE(b.Load());
  HotkeyConfigData d = b.GetData();
  EXPECT_EQ(d.PDAType, 0);
  EXPECT_EQ(d.SavelandformHotkey, -1);
  EXPECT_EQ(d.FarHotkey, -1);
  EXPECT_EQ(d.bUpHotkeydouble, 0);
}

TEST_F(Hotkeys, ForwardOnlyReadingBomAndFailures) {
  // LookHotkey stands before PDAType: it is lost, the rest is read.
  std::ofstream(Host("Application Data/Hotkey.cfg"), std::ios::binary)
      << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HEAD>  <HotkeyConfig>\n\t<Ver>9.9</Ver>"
         "<LookHotkey>72</LookHotkey><PDAType>5</PDAType>\n  <UpHotkey>38</UpHotkey></HotkeyConfig></HEAD>";
  CHotkeyConfig c;
  ASSERT_TRUE(c.Load());
  EXPECT_EQ(c.GetData().PDAType, 5);
  EXPECT_EQ(c.GetData().LookHotkey, -1);
  EXPECT_EQ(c.GetData().UpHotkey, 38);

  // A file without a HotkeyConfig element fails to load and keeps the defaults set before.
  std::ofstream(Host("Application Data/Hotkey.cfg"), std::ios::binary) << "<HEAD><Other/></HEAD>";
  CHotkeyConfig d;
  d.SetDefault(2);
  EXPECT_FALSE(d.Load());
  EXPECT_EQ(d.GetData().PDAType, 2);
  // A file cut off after its opening tags fails as well.
  std::ofstream(Host("Application Data/Hotkey.cfg"), std::ios::binary) << "<HEAD><HotkeyConfig>";
  EXPECT_FALSE(d.Load());
}

TEST(HotkeyTable, DefaultsAndMatching) {
  struct {
    int model, pda, landform, look, up, down;
  } rows[] = {{0, 0, 0, 0, 0, 0},     {1, 1, 114, 0, 54, -1},  {2, 2, 193, 0, 38, 40},
              {3, 3, 114, 0, 38, 40}, {4, 4, 114, 0, 38, 40},  {5, 5, 65, 72, 38, 40},
              {7, 0, 0, 0, 0, 0}};
  // Model 7 gets the same zeros as model 0.
  for (auto r : rows) {
    CHotkeyConfig c;
    c.SetDefault(r.model);
    HotkeyConfigData d = c.GetData();
    EXPECT_EQ(d.PDAType, r.pda) << r.model;
    EXPECT_EQ(d.SavelandformHotkey, r.landform) << r.model;
    EXPECT_EQ(d.LookHotkey, r.look) << r.model;
    EXPECT_EQ(d.UpHotkey, r.up) << r.model;
    EXPECT_EQ(d.DownHotkey, r.down) << r.model;
    EXPECT_EQ(d.BoardHotkey, 0);
  }
  // Action numbers follow the file order: 3 is SavequickHotkey, and 6 is UpHotkey, which model 5
  // maps to 38.
  CHotkeyConfig psion;
  psion.SetDefault(5);
  EXPECT_EQ(psion.FindAction(100), 4);  // 100 - 32 = 68 = D
  EXPECT_EQ(psion.FindAction(97), -1);
  EXPECT_EQ(psion.FindAction(38), 6);
  CHotkeyConfig plain;
  HotkeyConfigData d = plain.GetData();
  d.SavequickHotkey = 100;
  d.UpHotkey = 100;
  plain.SetData(d);
  EXPECT_EQ(plain.FindAction(100), 3);  // the lower action wins
  // 68 is not assigned in this table, so it matches no action.
  EXPECT_EQ(plain.FindAction(68), -1);

  CIntStringArray list;
  // Each model's key list starts with value 0.
  int sizes[] = {14, 18, 9, 18, 9, 31};
  for (int m = 0; m <= 5; ++m) {
    CHotkeyConfig::GetKeyList(m, list);
    EXPECT_EQ(list.GetSize(), sizes[m]) << m;
    EXPECT_EQ(list.GetAt(0).value, 0);
  }
  // The last list fetched, model 5, has 31 entries, so index 31 is one past its end.
  EXPECT_THROW(list.GetAt(31), std::out_of_range);
}

using Zip = DeviceRootTest;

TEST_F(Zip, KmzLayoutAcceptedByPeers) {
  // The folder holds what a KMZ holds: doc.kml at the top and images in nested folders.
  std::filesystem::create_directories(Host("TemKmzFolder/Image/sub"));
  std::ofstream(Host("TemKmzFolder/doc.kml")) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                 "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>"
                                                 "<Placemark><name>P1</name><Point><coordinates>114.1,30.2,10"
                                                 "</coordinates></Point></Placemark></Document></kml>\n";
  std::string big(250000, '\0');
  // A fixed byte pattern that the Python check below regenerates, so the unpacked file can be
  // compared byte for byte.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7919) % 251);
  std::ofstream(Host("TemKmzFolder/Image/sub/a.jpg"), std::ios::binary) << big;
  std::ofstream(Host("TemKmzFolder/Image/b.jpg"), std::ios::binary) << "jpeg";

  CZipArchiver zip;
  // Paths starting with a backslash resolve against the device root.
  ASSERT_TRUE(zip.Open(u"\\out.kmz"));
  EXPECT_TRUE(zip.AddFile(u"\\TemKmzFolder\\doc.kml"));
  // A name without an extension is refused, and so is a file that does not exist.
  EXPECT_FALSE(zip.AddFile(u"\\TemKmzFolder\\noextension"));
  EXPECT_FALSE(zip.AddFile(u"\\TemKmzFolder\\missing.jpg"));
  // The folder is added with its subfolders, and entry names are taken relative to TemKmzFolder.
  EXPECT_TRUE(zip.AddFolder(u"\\TemKmzFolder\\Image\\"));
  // Close finishes the archive; it must come before any tool reads the file.
  zip.Close();

  std::string kmz = Host("out.kmz").string();
  ASSERT_TRUE(platform::testing::HaveProgram("unzip")) << "unzip is missing";
  int status = 0;
  // unzip -t checks every entry's CRC, and -q keeps the output short.
  platform::testing::RunCommand("unzip -tq '" + kmz + "'", &status);
  EXPECT_EQ(status, 0);
  std::string names = platform::testing::RunCommand(
      "python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
      "print(' '.join(i.filename+':'+str(i.compress_type) for i in z.infolist())); "
      "assert z.read('Image/sub/a.jpg')==bytes((i*7919)%251 for i in range(250000))\" '" +
          kmz + "'",
      &status);
  EXPECT_EQ(status, 0) << names;
  // Type 8 is deflate in the zip format. The expected listing has an entry for Image/sub/ but none
  // for Image/.
  EXPECT_NE(names.find("doc.kml:8 Image/b.jpg:8 Image/sub/:8 Image/sub/a.jpg:8"), std::string::npos) << names;
  ASSERT_TRUE(platform::testing::HaveProgram("ogrinfo")) << "GDAL's ogrinfo is missing";
  // GDAL's /vsizip/ reads doc.kml inside the archive; its single Placemark is the one feature.
  std::string info = platform::testing::RunCommand("ogrinfo -ro -al -so '/vsizip/" + kmz + "/doc.kml' 2>&1", &status);
  EXPECT_EQ(status, 0) << info;
  EXPECT_NE(info.find("Feature Count: 1"), std::string::npos) << info;
}

}  // namespace
