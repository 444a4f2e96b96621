// ".DC" job files through ImportDCFile and through the coordinate-system
// screen's "套用本地参数": the reader's decisions passed on unchanged, the
// imported system kept once under the projects root, and the imported
// transverse Mercator checked against PROJ's cs2cs.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>
#include <sstream>

#include "CoordsysFixture.h"
#include "cartwell/CoordinateConvert.h"
#include "cartwell/CoordinateSystem.h"
#include "common/SelectFileDlg.h"
#include "coordsys/CoordinateSystemDlg.h"
#include "coordsys/CoordinateSystemSetDlg.h"
#include "coordsys/DCFileImport.h"
#include "geodesy_support/Peers.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/Time.h"
#include "shell/MainFrame.h"

namespace {

using Par = CoordinateSystem_Parameter;

// Reads the whole file as bytes. A path that cannot be opened gives an empty string.
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A record line from fields at their start positions (16 characters each,
// right-aligned); the flag at position 4 when given.
std::string Record(const std::string& code, std::initializer_list<std::pair<int, std::string>> fields,
                   char flag = ' ') {
  // The code and two spaces fill columns 0 to 3. For example, Record("50", {{4, "100.5"}}) pads
  // the line to 20 characters and writes eleven spaces and "100.5" into columns 4 to 19. The flag
  // then overwrites column 4, which is a padding space unless a text fills all 16 characters.
  std::string line = code + "  ";
  for (const auto& [start, text] : fields) {
    // The line grows with spaces only when a field reaches past its end, so fields may be given
    // with gaps between them.
    if (line.size() < static_cast<size_t>(start + 16)) line.resize(start + 16, ' ');
    // Each text must be at most 16 characters long, because the padding is 16 minus its length.
    line.replace(start, 16, std::string(16 - text.size(), ' ') + text);
  }
  // For a code with no fields, the line is padded so that index 4 exists for the flag.
  if (line.size() < 5) line.resize(5, ' ');
  line[4] = flag;
  return line;
}

// The frame's work path points at root under dir_, where ImportDCFile keeps the systems it
// imports.
class DCImport : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = std::make_unique<CMainFrame>();
    frame_->m_strWorkTotalPath = dir_.Device("root");
    std::filesystem::create_directories(dir_.Host("root"));
  }
  void TearDown() override { frame_.reset(); }
  CString Put(const std::string& name, const std::string& bytes) {
    cstest::WriteFile(dir_.Host(name), bytes);
    return dir_.Device(name);
  }
  cstest::DeviceFolder dir_;
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(DCImport, EveryFixtureGivesWhatTheReaderGivesOverTheDefaults) {
  // The Python writer puts the fixture files and expected.json into dc. Each entry in
  // expected.json names a file and its expected result.
  ASSERT_TRUE(cstest::WriteJobFixtures(dir_.Host("dc")));
  QFile file(QString::fromStdString(dir_.Host("dc/expected.json").string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonArray cases = QJsonDocument::fromJson(file.readAll()).array();
  ASSERT_GE(cases.size(), 20);
  frame_->m_strWorkTotalPath.Empty();  // nothing kept beside: only the records
  for (const QJsonValue& v : cases) {
    const std::string name = v.toObject()["file"].toString().toStdString();
    SCOPED_TRACE(name);
    Par reader;
    // The reader starts from a default Par. The import target is named "caller's" so that a failed
    // import can be seen to leave it alone.
    const BOOL read = CCoordinateSystemSetDlg::ParseJobFile(dir_.Device("dc/" + name), reader);
    Par imported;
    imported.Name = u"caller's";
    const BOOL ok = ImportDCFile(dir_.Device("dc/" + name), imported);
    EXPECT_EQ(ok != FALSE, v.toObject()["result"].toBool());
    // The import must agree with ParseJobFile, both in its result and in the sample fields
    // compared below.
    EXPECT_EQ(ok, read);
    if (!ok) {
      EXPECT_EQ(imported.Name, CString(u"caller's"));
      continue;
    }
    EXPECT_EQ(imported.EllipsoidPar.Name, reader.EllipsoidPar.Name);
    EXPECT_EQ(imported.EllipsoidPar.ReciprocalofFlatRate, reader.EllipsoidPar.ReciprocalofFlatRate);
    EXPECT_EQ(imported.SevenPar.RX, reader.SevenPar.RX);
    EXPECT_EQ(imported.FourPar.Ca, reader.FourPar.Ca);
    EXPECT_EQ(imported.VerticalPar.EastSlope, reader.VerticalPar.EastSlope);
    EXPECT_EQ(imported.ProjectPar.Tx, reader.ProjectPar.Tx);
  }
}

// The second record has no "\r\n" after it.
TEST_F(DCImport, ALastRecordWithoutLineEndIsRead) {
  const CString path = Put("last.DC", Record("65", {{4, "6378137.0"}, {20, "298.257223563"}}) + "\r\n" +
                                          Record("50", {{4, "100.5"}, {36, "1.25"}, {84, "1.000001"}}));
  Par par;
  ASSERT_TRUE(ImportDCFile(path, par));
  // The checks expect the "50" fields at 4 and 84 to land in FourPar.Orgx and FourPar.Ck and to
  // switch the four parameters on.
  EXPECT_EQ(par.EllipsoidPar.Name, CString(u"User Define"));
  EXPECT_EQ(par.FourPar.Use, 1);
  EXPECT_EQ(par.FourPar.Orgx, 100.5);
  EXPECT_EQ(par.FourPar.Ck, 1.000001);
}

TEST_F(DCImport, TwoImportsInOneHourAreNamedAlike) {
  // The only record is a "64" record, which is enough for the import to succeed with a transverse
  // Mercator projection.
  const CString path = Put("p.DC", Record("64", {{5, "0.0"}, {21, "114.0"}, {69, "500000.0"}, {101, "1.0"}}) + "\r\n");
  // Both imports inside one hour; tried again when the hour turned between.
  SYSTEMTIME t1{}, t2{};
  Par first, second;
  // If the hour turned between t1 and t2, the pair is imported once more. There are at most two
  // attempts.
  for (int attempt = 0; attempt < 2; ++attempt) {
    GetSystemTime(&t1);
    ASSERT_TRUE(ImportDCFile(path, first));
    ASSERT_TRUE(ImportDCFile(path, second));
    GetSystemTime(&t2);
    if (t1.wHour == t2.wHour) break;
  }
  ASSERT_EQ(t1.wHour, t2.wHour);
  CString stamp;
  // GetSystemTime gives UTC. %04d and %02d zero-pad each part, so month, day and hour are always
  // two digits each.
  stamp.Format(_T("%04d%02d%02d%02d"), t1.wYear, t1.wMonth, t1.wDay, t1.wHour);
  EXPECT_EQ(first.Name, stamp);
  EXPECT_EQ(second.Name, stamp);
  EXPECT_EQ(first.ProjectPar.Type, ProjectType_TransverseMercator);
}

// Three failing inputs: a missing file, a folder named like a job file, and an empty path.
TEST_F(DCImport, MissingFilesFoldersAndEmptyPathsGiveFalseAndLeaveTheSystem) {
  std::filesystem::create_directories(dir_.Host("x.DC"));
  for (const CString& path : {dir_.Device("none.DC"), dir_.Device("x.DC"), CString()}) {
    SCOPED_TRACE(path.ToUtf8());
    Par par;
    par.Name = u"kept";
    par.FourPar.Cx = 3.5;
    EXPECT_FALSE(ImportDCFile(path, par));
    EXPECT_EQ(par.Name, CString(u"kept"));
    EXPECT_EQ(par.FourPar.Cx, 3.5);
    // ReadDCFile is tried on a copy, so both functions are seen leaving their target unchanged on
    // failure.
    Par target = par;
    EXPECT_FALSE(ReadDCFile(path, target));
    EXPECT_EQ(target.FourPar.Cx, 3.5);
  }
}

TEST_F(DCImport, AVerticalRecordKeepsTheImportedSystemOnceUnderTheProjectsRoot) {
  const std::string text = Record("65", {{4, "6378140.0"}, {20, "298.257"}}) + "\r\n" +
                           Record("64", {{5, "0.0"}, {21, "117.0"}, {69, "500000.0"}, {101, "1.0"}}) + "\r\n" +
                           Record("81", {{5, "3380000.0"}, {21, "500000.0"}, {37, "-0.125"}}, '1') + "\r\n";
  const CString path = Put("v.DC", text);
  Par par;
  ASSERT_TRUE(ImportDCFile(path, par));
  // The kept file takes the imported system's name plus ".SP".
  const std::filesystem::path kept = dir_.Host("root/" + par.Name.ToUtf8() + ".SP");
  ASSERT_TRUE(std::filesystem::exists(kept)) << kept;
  CCoordinateSystem back;
  ASSERT_TRUE(back.Read_SP(dir_.Device("root/" + par.Name.ToUtf8() + ".SP")));
  const Par read = back.GetCoordinateSystemPar();
  EXPECT_EQ(read.EllipsoidPar.Axis, 6378140.0);
  EXPECT_EQ(read.VerticalPar.Use, 1);
  EXPECT_EQ(read.VerticalPar.DH, -0.125);
  // A second import of the hour finds the file there and leaves it alone.
  cstest::WriteFile(kept, "the user's own file");
  Par again;
  ASSERT_TRUE(ImportDCFile(path, again));
  if (again.Name == par.Name) {
    EXPECT_EQ(Slurp(kept), "the user's own file");
  }
}

TEST_F(DCImport, ImportedTransverseMercatorProjectsAsCs2cs) {
  GEO_REQUIRE_PEER("cs2cs");
  // The test's own lat0 and lon0 show that the fields "22.3000" and "114.3030" are read as
  // degrees, minutes and seconds: 22°30'00" is 22.5 and 114°30'30" is about 114.508.
  const CString path = Put("tm.DC", Record("65", {{4, "6378137.0"}, {20, "298.257223563"}}) + "\r\n" +
                                        Record("64", {{5, "22.3000"},
                                                      {21, "114.3030"},
                                                      {53, "-1000.25"},
                                                      {69, "500000.0"},
                                                      {85, "0.0"},
                                                      {101, "0.9996"}}) +
                                        "\r\n");
  Par par;
  ASSERT_TRUE(ImportDCFile(path, par));
  CCoordinateConvert convert;
  convert.SetDestinationEllipsoid(par.EllipsoidPar);
  convert.SetProjection(par.ProjectPar);
  const double lat0 = 22.5, lon0 = 114.0 + 30.0 / 60.0 + 30.0 / 3600.0;
  std::vector<std::string> in;
  std::vector<std::pair<double, double>> points;
  // Fifteen points, up to 3.5 degrees from lat0 and just under 3 degrees on either side of the
  // central meridian.
  for (double dlat : {-2.0, 0.0, 3.5}) {
    for (double dlon : {-2.9, -1.0, 0.0, 1.5, 2.95}) {
      points.push_back({lat0 + dlat, lon0 + dlon});
      in.push_back(geotest::Num(lon0 + dlon) + " " + geotest::Num(lat0 + dlat));
    }
  }
  // With longlat input, cs2cs reads longitude before latitude and prints easting then northing
  // with six decimals. -1000.25 and 0.9996 are given as y_0 and k, matching the record's fields.
  const auto rows = geotest::RunPeer("cs2cs -f %.6f +proj=longlat +a=6378137.0 +rf=298.257223563 +to +proj=tmerc"
                                     " +lat_0=" + geotest::Num(lat0) + " +lon_0=" + geotest::Num(lon0) +
                                         " +k=0.9996 +x_0=500000.0 +y_0=-1000.25 +a=6378137.0 +rf=298.257223563",
                                     in);
  ASSERT_EQ(rows.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    double x = 0, y = 0, h = 0;
    // BLH2xyh takes radians, so kDeg converts from degrees. The height is 0.
    convert.BLH2xyh(points[i].first * geotest::kDeg, points[i].second * geotest::kDeg, 0.0, x, y, h);
    // The converter's y is compared with the easting and its x with the northing, each within 0.1
    // mm.
    EXPECT_NEAR(y, rows[i][0], 1e-4) << points[i].first << " " << points[i].second;
    EXPECT_NEAR(x, rows[i][1], 1e-4) << points[i].first << " " << points[i].second;
  }
}

// The job file has only an ellipsoid record and a "49" record with flag '2'. The checks expect a
// user-defined ellipsoid and the seven parameters in use.
TEST_F(DCImport, TheScreenTakesAJobFileThroughTheFileManager) {
  const CString path = Put("screen.DC", Record("65", {{4, "6378245.0"}, {20, "298.3"}}) + "\r\n" +
                                            Record("49", {{37, "0.0001"}, {85, "-12.5"}, {133, "0.000002"}}, '2') +
                                            "\r\n");
  CCoordinateSystemDlg dlg;
  dlg.m_Parameter.Name = u"before";
  dlg.m_strPassword = u"kept";
  const INT_PTR r = uitest::RunModal(dlg, [&] {
    uitest::OnNextDialog<CCoordinateSystemSetDlg>([&](CCoordinateSystemSetDlg& manager) {
      uitest::OnNextDialog<CSelectFileDlg>([&](CSelectFileDlg& f) {
        f.m_strPath = path;
        f.EndDialog(IDOK);
      });
      // Control 1003 on the manager opens the file chooser queued above. Choosing OK there imports
      // the job file.
      uitest::Click(&manager, 1003);
    });
    dlg.SendMessage(WM_COMMAND, 33043, 0);
    EXPECT_EQ(dlg.m_nPartIcon[1], 169u);  // the seven parameters now in use
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(dlg.m_Parameter.EllipsoidPar.Name, CString(u"User Define"));
  EXPECT_EQ(dlg.m_Parameter.SevenPar.Use, 1);
  EXPECT_DOUBLE_EQ(dlg.m_Parameter.SevenPar.RX, 0.36);
  EXPECT_EQ(dlg.m_Parameter.SevenPar.DX, -12.5);
  EXPECT_EQ(dlg.m_nEncrypt, 0);
  // An import is no file to copy: the frame writes the system itself.
  EXPECT_TRUE(dlg.m_strSourceFile.IsEmpty());
}

// A job file with no coordinate-system record, chosen through the screen's
// "套用本地参数": the manager says so and stays open, and neither the
// manager's, the screen's nor the project's system changes (each written
// out as a file before and after and compared byte for byte).
TEST_F(DCImport, AJobFileWithoutASystemSaysSoAndChangesNothing) {
  // A fixed-seed linear congruential generator, x = x * 1103515245 + 12345 modulo 2^32, taking
  // bits 23 and up. The 4096 noise bytes are therefore the same on every run.
  std::string noise(4096, '\0');
  uint32_t x = 12345;
  for (char& c : noise) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 23);
  }
  Par project = Par();
  project.Name = u"Project";
  project.EllipsoidPar = {u"Krassowsky", 6378245.0, 298.3};
  project.ProjectPar.Tx = 17.0;
  project.SevenPar.Use = 1;
  project.SevenPar.DX = -12.5;
  frame_->m_CoordinateSystem.SetCoordinateSystemPar(project);
  // Saves a system's parameters through a fresh object and returns the file's bytes, so that two
  // systems can be compared byte for byte.
  const auto stored = [&](const CCoordinateSystem& cs, const std::string& name) {
    CCoordinateSystem copy;
    copy.SetCoordinateSystemPar(cs.GetCoordinateSystemPar());
    EXPECT_TRUE(copy.Save_SP(dir_.Device(name)));
    return Slurp(dir_.Host(name));
  };
  // Lists the projects root. A file kept by a stray import would make the lists before and after
  // differ.
  const auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.Host("root"))) names.push_back(e.path().string());
    return names;
  };
  const std::string projectBefore = stored(frame_->m_CoordinateSystem, "project_before.SP");
  for (const auto& [w, h] : {std::pair{480, 640}, std::pair{240, 320}}) {
    uitest::UseScreen(w, h);
    // Two job files, an empty one and 4096 noise bytes, each tried at both screen sizes.
    for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"empty.DC", ""}, {"noise.DC", noise}}) {
      SCOPED_TRACE(name + " at " + std::to_string(w));
      const CString path = Put(name, bytes);
      const auto rootBefore = listing();
      platform::testing::MessageBoxRecorder boxes;
      CCoordinateSystemDlg dlg;
      dlg.m_Parameter = project;
      std::string managerBefore, managerAfter;
      const INT_PTR r = uitest::RunModal(dlg, [&] {
        uitest::OnNextDialog<CCoordinateSystemSetDlg>([&](CCoordinateSystemSetDlg& manager) {
          managerBefore = stored(manager.m_CoordinateSystem, "manager_before.SP");
          uitest::OnNextDialog<CSelectFileDlg>([&](CSelectFileDlg& f) {
            f.m_strPath = path;
            f.EndDialog(IDOK);
          });
          uitest::Click(&manager, 1003);
          // The manager must still be open after the warning.
          EXPECT_TRUE(manager.IsWindowVisible());
          managerAfter = stored(manager.m_CoordinateSystem, "manager_after.SP");
          uitest::Click(&manager, IDCANCEL);
        });
        dlg.SendMessage(WM_COMMAND, 33043, 0);
        uitest::Click(&dlg, IDCANCEL);
      });
      EXPECT_EQ(r, IDCANCEL);
      ASSERT_EQ(boxes.Shown().size(), 1u);
      // The message embeds the device path exactly as it was chosen. It is the one box expected,
      // with a warning caption and icon.
      EXPECT_EQ(boxes.Shown()[0].text, u"文件 '" + path + u"' 中没有坐标系统参数，请检查！");
      EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
      EXPECT_EQ(boxes.Shown()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
      EXPECT_FALSE(managerBefore.empty());
      EXPECT_EQ(managerAfter, managerBefore);
      CCoordinateSystem screen;
      screen.SetCoordinateSystemPar(dlg.m_Parameter);
      // Both the screen's copy and the project's system must still match the bytes saved before
      // any import.
      EXPECT_EQ(stored(screen, "screen_after.SP"), projectBefore);
      EXPECT_EQ(stored(frame_->m_CoordinateSystem, "project_after.SP"), projectBefore);
      EXPECT_EQ(listing(), rootBefore);
    }
  }
  uitest::UseScreen(480, 640);
}

}  // namespace
