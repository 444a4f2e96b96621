// The name under which an imported ".DC" job file's system is kept: never
// one the file manager already lists, and an import that could not be kept
// reports no success.
#include <gtest/gtest.h>

#include <map>

#include "CoordsysFixture.h"
#include "cartwell/CoordinateSystem.h"
#include "coordsys/CoordinateSystemSetDlg.h"
#include "coordsys/DCFileImport.h"
#include "platform/Time.h"
#include "shell/MainFrame.h"

namespace {

using Par = CoordinateSystem_Parameter;

// A projection record and a vertical adjustment with the given height shift,
// in the record columns.
std::string JobFile(const std::string& dh, bool projection = true) {
  auto field = [](const std::string& text) { return std::string(16 - text.size(), ' ') + text; };
  std::string text;
  if (projection)
    text += "64   " + field("0.0") + field("114.0") + field("") + field("0.0") + field("500000.0") + field("0.0") +
            field("1.0") + "\r\n";
  text += "81  1" + field("3380000.0") + field("500000.0") + field(dh) + "\r\n";
  return text;
}

class DCNames : public ::testing::Test {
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
  // What the file manager lists under the projects root, each name with the
  // height shift its file holds.
  std::map<CString, double> Listed() {
    std::map<CString, double> out;
    for (const CoordinateSystemFileItem& item : CCoordinateSystemSetDlg::ListFiles(dir_.Device("root"))) {
      CCoordinateSystem cs;
      cs.SetFileName(item.Path);
      EXPECT_TRUE(cs.Read()) << item.Path.ToUtf8();
      EXPECT_EQ(out.count(item.Name), 0u) << "listed twice: " << item.Name.ToUtf8();
      out[item.Name] = cs.GetCoordinateSystemPar().VerticalPar.DH;
    }
    return out;
  }
  cstest::DeviceFolder dir_;
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace

TEST_F(DCNames, ASecondImportOfTheHourIsKeptUnderANameOfItsOwn) {
  const CString a = Put("a.DC", JobFile("-0.125")), b = Put("b.DC", JobFile("0.5"));
  SYSTEMTIME t1{}, t2{};
  Par first, second;
  // Both imports inside one hour; tried again when the hour turned between.
  for (int attempt = 0; attempt < 2; ++attempt) {
    GetSystemTime(&t1);
    ASSERT_TRUE(ImportDCFile(a, first));
    ASSERT_TRUE(ImportDCFile(b, second));
    GetSystemTime(&t2);
    if (t1.wHour == t2.wHour) break;
  }
  ASSERT_EQ(t1.wHour, t2.wHour);
  EXPECT_EQ(second.Name, first.Name + u"1");
  const std::map<CString, double> listed = Listed();
  ASSERT_EQ(listed.count(first.Name), 1u);
  ASSERT_EQ(listed.count(second.Name), 1u);
  EXPECT_EQ(listed.at(first.Name), -0.125);
  EXPECT_EQ(listed.at(second.Name), 0.5);
  EXPECT_EQ(second.VerticalPar.DH, 0.5);
}

TEST_F(DCNames, ANameAProjectOrAProtectedFileHasIsTaken) {
  // Without a projection record the system keeps the default name.
  Par defaults;
  CCoordinateSystem().Initialize(defaults);
  const std::string name = defaults.Name.ToUtf8();
  cstest::WriteFile(dir_.Host("root/" + name + "/" + name + ".SP"), "");
  CCoordinateSystem project;
  project.SetCoordinateSystemPar(defaults);
  ASSERT_TRUE(project.Save_SP(dir_.Device("root/" + name + "/" + name + ".SP")));
  cstest::WriteFile(dir_.Host("root/" + name + "1.EP"), "protected");
  Par par;
  ASSERT_TRUE(ImportDCFile(Put("v.DC", JobFile("2.25", false)), par));
  EXPECT_EQ(par.Name, defaults.Name + u"2");
  EXPECT_TRUE(std::filesystem::exists(dir_.Host("root/" + name + "2.SP")));
  EXPECT_FALSE(std::filesystem::exists(dir_.Host("root/" + name + ".SP")));
}

TEST_F(DCNames, AnImportThatCannotBeKeptReportsNoSuccess) {
  // The projects root is a file: nothing can be written below it.
  cstest::WriteFile(dir_.Host("plain"), "not a folder");
  frame_->m_strWorkTotalPath = dir_.Device("plain");
  Par par;
  par.Name = u"caller's";
  EXPECT_FALSE(ImportDCFile(Put("v.DC", JobFile("1.5")), par));
  EXPECT_EQ(par.Name, CString(u"caller's"));
  CCoordinateSystemSetDlg manager;
  manager.m_CoordinateSystem.SetCoordinateSystemPar(par);
  EXPECT_FALSE(manager.ImportJobFile(dir_.Device("v.DC")));
  EXPECT_EQ(manager.m_CoordinateSystem.GetCoordinateSystemPar().Name, CString(u"caller's"));
}
