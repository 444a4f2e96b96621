// The ".DC" job-file import: fixtures written by a small Python writer
// straight from the record column tables, bad input of every kind, the file
// kept for an imported vertical adjustment, and the import into the file
// manager's coordinate system.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>
#include <functional>
#include <memory>
#include <map>

#include "CoordsysFixture.h"
#include "cartwell/CoordinateSystem.h"
#include "coordsys/CoordinateSystemSetDlg.h"
#include "platform/Time.h"
#include "platform/testing/Paths.h"

namespace {

using Par = CoordinateSystem_Parameter;
using cstest::DeviceFolder;

// The import's name: UTC year, month, day and hour.
CString HourStamp() {
  // GetSystemTime gives UTC, so the stamp ignores the local time zone. The four fields pad to ten
  // digits, year, month, day and hour, which is why the rename test compares only Left(10) of a
  // name.
  SYSTEMTIME now{};
  GetSystemTime(&now);
  CString s;
  s.Format(u"%04d%02d%02d%02d", now.wYear, now.wMonth, now.wDay, now.wHour);
  return s;
}

// Maps each numeric field the import may set to a getter that returns it as a double, so integer
// flags and kinds compare the same way coordinates do. The function-local static is built once, on
// the first call. std::map keeps its keys sorted, so iteration runs alphabetically: EllipsoidPar.*
// comes before FourPar.*, and so on.
const std::map<std::string, std::function<double(const Par&)>>& Numbers() {
  static const std::map<std::string, std::function<double(const Par&)>> m = {
      {"ProjectPar.Type", [](const Par& p) { return p.ProjectPar.Type; }},
      {"ProjectPar.ReferenceLatitude", [](const Par& p) { return p.ProjectPar.ReferenceLatitude; }},
      {"ProjectPar.CentralMeridian", [](const Par& p) { return p.ProjectPar.CentralMeridian; }},
      {"ProjectPar.Tx", [](const Par& p) { return p.ProjectPar.Tx; }},
      {"ProjectPar.Ty", [](const Par& p) { return p.ProjectPar.Ty; }},
      {"ProjectPar.ProjectionHeight", [](const Par& p) { return p.ProjectPar.ProjectionHeight; }},
      {"ProjectPar.TK", [](const Par& p) { return p.ProjectPar.TK; }},
      {"EllipsoidPar.Axis", [](const Par& p) { return p.EllipsoidPar.Axis; }},
      {"EllipsoidPar.ReciprocalofFlatRate", [](const Par& p) { return p.EllipsoidPar.ReciprocalofFlatRate; }},
      {"SevenPar.Use", [](const Par& p) { return p.SevenPar.Use; }},
      {"SevenPar.RX", [](const Par& p) { return p.SevenPar.RX; }},
      {"SevenPar.RY", [](const Par& p) { return p.SevenPar.RY; }},
      {"SevenPar.RZ", [](const Par& p) { return p.SevenPar.RZ; }},
      {"SevenPar.DX", [](const Par& p) { return p.SevenPar.DX; }},
      {"SevenPar.DY", [](const Par& p) { return p.SevenPar.DY; }},
      {"SevenPar.DZ", [](const Par& p) { return p.SevenPar.DZ; }},
      {"SevenPar.K", [](const Par& p) { return p.SevenPar.K; }},
      {"FourPar.Use", [](const Par& p) { return p.FourPar.Use; }},
      {"FourPar.Orgx", [](const Par& p) { return p.FourPar.Orgx; }},
      {"FourPar.Orgy", [](const Par& p) { return p.FourPar.Orgy; }},
      {"FourPar.Cx", [](const Par& p) { return p.FourPar.Cx; }},
      {"FourPar.Cy", [](const Par& p) { return p.FourPar.Cy; }},
      {"FourPar.Ca", [](const Par& p) { return p.FourPar.Ca; }},
      {"FourPar.Ck", [](const Par& p) { return p.FourPar.Ck; }},
      {"VerticalPar.Use", [](const Par& p) { return p.VerticalPar.Use; }},
      {"VerticalPar.Mode", [](const Par& p) { return p.VerticalPar.Mode; }},
      {"VerticalPar.Orgx", [](const Par& p) { return p.VerticalPar.Orgx; }},
      {"VerticalPar.Orgy", [](const Par& p) { return p.VerticalPar.Orgy; }},
      {"VerticalPar.DH", [](const Par& p) { return p.VerticalPar.DH; }},
      {"VerticalPar.NorthSlope", [](const Par& p) { return p.VerticalPar.NorthSlope; }},
      {"VerticalPar.EastSlope", [](const Par& p) { return p.VerticalPar.EastSlope; }},
  };
  return m;
}

// The first field, of those the import may set, in which the records
// differ; empty when they agree.
std::string Difference(const Par& a, const Par& b) {
  // Numeric fields are checked first, in key order, so when several differ the reported name is
  // the alphabetically first numeric one. The two names and CorrectPar.Dx, which the map does not
  // hold, come after. Exact != on doubles is intended: an untouched field must keep its exact
  // value.
  for (const auto& [name, get] : Numbers())
    if (get(a) != get(b)) return name;
  if (a.Name != b.Name) return "Name";
  if (a.EllipsoidPar.Name != b.EllipsoidPar.Name) return "EllipsoidPar.Name";
  if (a.CorrectPar.Dx != b.CorrectPar.Dx) return "CorrectPar.Dx";
  return "";
}

// The caller's own coordinate system, unlike the defaults in every field.
Par CallersSystem() {
  // Starts from a default-constructed record. Any field a refused parse overwrites, including
  // CorrectPar.Dx, which Difference checks outside the map, then shows up as a difference.
  Par p;
  p.Name = u"Mine";
  p.EllipsoidPar = {u"Krassowsky", 6378245.0, 298.3};
  p.ProjectPar.Type = 5;
  p.ProjectPar.Tx = 17.0;
  p.SevenPar = {1, 1, 1.0, 2.0, 3.0, 4e-6, 5e-6, 6e-6, 7e-6};
  p.FourPar.Use = 1;
  p.FourPar.Cx = 9.0;
  p.VerticalPar.DH = 2.5;
  p.CorrectPar.Dx = 7.5;
  return p;
}

// gtest builds a fresh fixture for each test, so each test gets its own DeviceFolder. Host paths
// are for the test's own file access. Device paths are what the code under test is given for the
// same folder.
class JobFile : public ::testing::Test {
 protected:
  // An ASSERT in SetUp ends the test before its body runs, so no test body runs without the
  // written fixtures.
  void SetUp() override { ASSERT_TRUE(cstest::WriteJobFixtures(dir_.Host("dc"))) << "the fixture writer failed"; }
  CString Fixture(const std::string& name) const { return dir_.Device("dc/" + name); }
  DeviceFolder dir_;
};

// expected.json is written next to the fixtures. It holds one object per fixture: the file name,
// whether the import succeeds, and the fields it sets with their values.
TEST_F(JobFile, EachFixtureImportsTheWrittenFields) {
  QFile file(QString::fromStdString(dir_.Host("dc/expected.json").string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonArray cases = QJsonDocument::fromJson(file.readAll()).array();
  // A lower bound, so a writer that produced an empty or short manifest cannot pass with no cases
  // checked.
  ASSERT_GE(cases.size(), 20);
  for (const QJsonValue& v : cases) {
    const QJsonObject c = v.toObject();
    const std::string name = c["file"].toString().toStdString();
    SCOPED_TRACE(name);
    // As the file manager imports: the defaults of a new system first.
    Par par;
    // Initialize on a fresh CCoordinateSystem fills in the defaults. They are copied before the
    // parse so that both the refusal check and the untouched-field checks compare against them.
    CCoordinateSystem().Initialize(par);
    const Par defaults = par;
    // The import names the system after the current UTC hour. Stamps taken on both sides of the
    // call let the name match either one if the hour turns during the parse.
    const CString before = HourStamp();
    const BOOL ok = CCoordinateSystemSetDlg::ParseJobFile(Fixture(name), par);
    const CString after = HourStamp();
    ASSERT_EQ(ok != FALSE, c["result"].toBool());
    // A refused file must leave every checked field at its default, with nothing half-applied.
    if (!ok) {
      EXPECT_EQ(Difference(par, defaults), "");
      continue;
    }
    const QJsonObject fields = c["fields"].toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const std::string key = it.key().toStdString();
      // Name is compared with the stamps rather than the manifest value, because it depends on the
      // hour the test runs.
      if (key == "Name") {
        EXPECT_TRUE(par.Name == before || par.Name == after) << par.Name.ToUtf8();
      } else if (key == "EllipsoidPar.Name") {
        EXPECT_EQ(par.EllipsoidPar.Name, CString::FromUtf8(it.value().toString().toStdString()));
      } else {
        // A key the getter table lacks means the manifest and the table disagree. The ASSERT stops
        // the case before at() would throw.
        ASSERT_TRUE(Numbers().count(key)) << key;
        const double want = it.value().toDouble();
        const double got = Numbers().at(key)(par);
        // Angles go through the packed-degree conversion: to 1e-12 radians.
        if (key.find("Latitude") != std::string::npos || key.find("Meridian") != std::string::npos ||
            key == "FourPar.Ca")
          EXPECT_NEAR(got, want, 1e-12) << key;
        else
          EXPECT_EQ(got, want) << key;
      }
    }
    // What no record set keeps its default.
    if (!fields.contains("Name")) {
      EXPECT_EQ(par.Name, defaults.Name);
    }
    if (!fields.contains("EllipsoidPar.Name")) {
      EXPECT_EQ(par.EllipsoidPar.Name, defaults.EllipsoidPar.Name);
    }
    if (!fields.contains("ProjectPar.Type")) {
      EXPECT_EQ(par.ProjectPar.Type, defaults.ProjectPar.Type);
    }
    // VerticalPar.Mode must keep its default only when the manifest lists no VerticalPar.Use.
    if (!fields.contains("VerticalPar.Use")) {
      EXPECT_EQ(par.VerticalPar.Mode, defaults.VerticalPar.Mode);
    }
    // SevenPar.Mode is checked on every successful case, so no fixture may change it.
    EXPECT_EQ(par.SevenPar.Mode, defaults.SevenPar.Mode);
  }
}

// The record starts out named with the current stamp, so the import's own stamp collides with it.
// The import must then append "1": ten digits plus "1", eleven characters.
TEST_F(JobFile, AStampEqualToTheCurrentNameGetsAOne) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    Par par;
    par.Name = HourStamp();
    ASSERT_TRUE(CCoordinateSystemSetDlg::ParseJobFile(Fixture("only64.DC"), par));
    // If the first ten characters no longer equal the stamp, the hour turned between naming and
    // checking. The loop then retries once, and a second turn fails the test.
    if (HourStamp() != CString(par.Name.Left(10))) continue;  // the hour turned meanwhile
    EXPECT_EQ(par.Name, HourStamp() + u"1");
    return;
  }
  FAIL() << "the hour turned twice";
}

// Each bad input starts from CallersSystem, so any field a refused parse writes shows up in
// Difference.
TEST_F(JobFile, BadInputGivesFalseAndLeavesTheCallersSystem) {
  namespace fs = std::filesystem;
  // A directory with a .DC name exists but cannot be read as a file.
  fs::create_directories(dir_.Host("adir.DC"));
  // Exists, opens, and fails on the first read.
  fs::create_symlink("/proc/self/mem", dir_.Host("unreadable.DC"));
  // The length argument keeps all eight bytes, including the embedded zeros, where the const char*
  // constructor would stop at the first zero.
  cstest::WriteFile(dir_.Host("binary.DC"), std::string("\0\xff\r\n\x81\xfe\0\0", 8));
  for (const char* name : {"adir.DC", "unreadable.DC", "missing.DC", "dc/empty.DC", "dc/nothing.DC",
                           "dc/garbage.DC", "dc/firstempty.DC", "binary.DC"}) {
    SCOPED_TRACE(name);
    Par par = CallersSystem();
    // The third argument passes the folder for kept files, as in the vertical-adjustment test, so
    // refusal is also checked when that folder is given.
    EXPECT_FALSE(CCoordinateSystemSetDlg::ParseJobFile(dir_.Device(name), par, dir_.Device()));
    EXPECT_EQ(Difference(par, CallersSystem()), "");
  }
  // An empty path. Dereferencing the unique_ptr yields an lvalue, which binds even to a non-const
  // Par& parameter, where a bare temporary would not.
  EXPECT_FALSE(CCoordinateSystemSetDlg::ParseJobFile(CString(), *std::make_unique<Par>()));
}

TEST_F(JobFile, HugeFileWithoutLineEndsIsReadInBoundedMemory) {
  // 200 MB of zeros, no CR LF: one line that is no record.
  const std::filesystem::path big = dir_.Host("big.DC");
  // The file is created empty first because resize_file needs an existing file. Growing it fills
  // the new bytes with zeros.
  cstest::WriteFile(big, "");
  // 200u << 20 is 200 × 1,048,576 = 209,715,200 bytes.
  std::filesystem::resize_file(big, 200u << 20);
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  Par par = CallersSystem();
  EXPECT_FALSE(CCoordinateSystemSetDlg::ParseJobFile(dir_.Device("big.DC"), par));
  // ru_maxrss is the peak resident size, so the difference is how far the parse raised the peak.
  // The bound of 32 * 1024 kilobytes is 32 MiB, against a 200 MiB file.
  getrusage(RUSAGE_SELF, &after);
  EXPECT_EQ(Difference(par, CallersSystem()), "");
  // ru_maxrss is in kilobytes: far below the file's size.
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 32 * 1024);
}

// root is a separate empty folder given as the place for kept files. The .SP check therefore looks
// only at what this import wrote.
TEST_F(JobFile, AVerticalAdjustmentKeepsTheImportedSystemOnceUnderItsName) {
  DeviceFolder root;
  Par par;
  ASSERT_TRUE(CCoordinateSystemSetDlg::ParseJobFile(Fixture("anyorder.DC"), par, root.Device()));
  // The kept file is named after the imported system's Name plus ".SP", so it follows the hour
  // stamp the import gave.
  const std::string kept = par.Name.ToUtf8() + ".SP";
  ASSERT_TRUE(std::filesystem::exists(root.Host(kept))) << kept;
  // A well-formed document to libxml2 as well.
  ASSERT_TRUE(platform::testing::HaveProgram("xmllint")) << "xmllint is missing: run scripts/install-deps.sh";
  int status = -1;
  // 2>&1 folds xmllint's messages into the command output. Only the exit status is checked, and 0
  // means the file parsed as XML.
  platform::testing::RunCommand("xmllint --noout '" + root.Host(kept).string() + "' 2>&1", &status);
  EXPECT_EQ(status, 0);
  // Reading the kept file back through CCoordinateSystem checks that it holds the same record, not
  // just that it exists.
  CCoordinateSystem back;
  back.SetFileName(root.Device(kept));
  ASSERT_TRUE(back.Read());
  Par read = back.GetCoordinateSystemPar();
  // The file keeps the angle to its own number of digits.
  EXPECT_NEAR(read.FourPar.Ca, par.FourPar.Ca, 1e-15);
  // After the tolerance check, Ca is copied across so that Difference, which compares exactly,
  // checks every other field.
  read.FourPar.Ca = par.FourPar.Ca;
  EXPECT_EQ(Difference(read, par), "");

  // A file of that name is the user's: it stays as it was.
  cstest::WriteFile(root.Host("Beijing54.SP"), "mine");
  Par second;
  ASSERT_TRUE(CCoordinateSystemSetDlg::ParseJobFile(Fixture("only81.DC"), second, root.Device()));
  std::ifstream in(root.Host("Beijing54.SP"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");

  // Without a vertical record nothing is written.
  DeviceFolder quiet;
  Par third;
  ASSERT_TRUE(CCoordinateSystemSetDlg::ParseJobFile(Fixture("only65.DC"), third, quiet.Device()));
  EXPECT_TRUE(std::filesystem::is_empty(quiet.Host()));
}

TEST_F(JobFile, ImportReplacesOnlyTheParametersAndRefusesWhatGivesNothing) {
  // ImportJobFile targets the dialog's own CCoordinateSystem. The test sets it up and reads the
  // result through this reference.
  CCoordinateSystemSetDlg dlg;
  CCoordinateSystem& cs = dlg.m_CoordinateSystem;
  cs.SetCoordinateSystemPar(CallersSystem());
  // The password and encrypt flag are set here so the end of the test can show the import leaves
  // them alone.
  cs.SetPassword(u"pw");
  cs.SetEncrypt(1);
  // Each refused import is compared with CallersSystem, so a failed import must change no
  // parameter.
  for (const char* name : {"dc/nothing.DC", "dc/empty.DC", "missing.DC"}) {
    EXPECT_FALSE(dlg.ImportJobFile(dir_.Device(name))) << name;
    EXPECT_EQ(Difference(cs.GetCoordinateSystemPar(), CallersSystem()), "") << name;
  }
  EXPECT_FALSE(dlg.ImportJobFile(CString()));
  // The import of only65.DC must succeed and bring in the "User Define" ellipsoid with axis
  // 6378137.0.
  ASSERT_TRUE(dlg.ImportJobFile(Fixture("only65.DC")));
  const Par got = cs.GetCoordinateSystemPar();
  EXPECT_EQ(got.EllipsoidPar.Name, CString(u"User Define"));
  EXPECT_EQ(got.EllipsoidPar.Axis, 6378137.0);
  // The rest from the defaults of a new system, not from what it held.
  EXPECT_EQ(got.Name, Par().Name);
  // SevenPar.Use and CorrectPar.Dx were 1 and 7.5 in CallersSystem. Values of 0 and 0.0 show they
  // were reset, not carried over.
  EXPECT_EQ(got.SevenPar.Use, 0);
  EXPECT_EQ(got.CorrectPar.Dx, 0.0);
  // The import replaces only the parameter record, so the password and encrypt flag set above
  // survive.
  EXPECT_EQ(cs.GetPassword(), CString(u"pw"));
  EXPECT_EQ(cs.IsEncrypt(), 1);
}

}  // namespace
