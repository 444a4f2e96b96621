// Creating and opening projects through the frame: the folder tree and its
// files (checked by find, xmllint, cmp and sqlite3), the version row and its
// check, the data configuration's fall-back, the coordinate-system file, the
// key table of the controller model and the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "cartwell/MapManage.h"
#include "coordsys/CoordinateSystemDlg.h"
#include "coordsys/CoordinateSystemSetPasswordDlg.h"
#include "platform/testing/Paths.h"
#include "project/LogFile.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "support/UiHarness.h"
#include "tests/shell2/ProjectSupport.h"

namespace {

using namespace projecttest;
using platform::testing::HaveProgram;

std::string Ansi(const char16_t* text) { return CString(text).ToAnsi(); }

class ProjectFrame : public ProjectTest {
 protected:
  // A project the way another program leaves one: its folders and ".GSW"
  // only, no coordinate-system file and no data file named.
  CString BareProject(const char16_t* name) {
    CProject p;
    ProjectInfo info;
    info.Name = name;
    EXPECT_TRUE(p.Create(root_, info));
    return p.GetFilePath();
  }
  // The EEPROM image with the machine ID in both copies (none: erased).
  void MachineId(const std::string& id) {
    std::vector<unsigned char> image(0x500, 0xFF);
    if (!id.empty())
      for (unsigned address : {0x480u, 0x490u})
        for (unsigned i = 0; i < 16; ++i) image[address + i] = i < id.size() ? id[i] : 0;
    fs::create_directories(uitest::DeviceRoot() / "Devices");
    std::ofstream(uitest::DeviceRoot() / "Devices" / "EEP1.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  }
};

TEST_F(ProjectFrame, CreationBuildsTheTreeItsFilesAndTheVersionRowInOrder) {
  for (const char* tool : {"find", "xmllint", "sqlite3"}) ASSERT_TRUE(HaveProgram(tool)) << tool;
  // Targets of a previous project, which the new one empties.
  frame_->m_PointStakeout.m_PointList.push_back(PointData{});
  frame_->m_ComputedLineStakeout.m_LineList.m_LineArray.Add(LineLibraryItem{});
  frame_->m_MapManage.m_MapConvert.SetScale(7.0);
  frame_->m_bMeridianChecked = TRUE;
  frame_->m_bViewFirstLayout = FALSE;
  frame_->m_bAntennaSaved = TRUE;
  frame_->m_nContinuousState = 2;

  int questions = 0, connections = 0, screens = 0;
  uitest::ProjectCreationAnswers answers;
  answers.questions = &questions;
  answers.connections = &connections;
  answers.coordinateScreens = &screens;
  const CString gsw = Create(u"Site1", answers);
  EXPECT_TRUE(boxes.Texts().empty());
  // No current system file: no question; the receiver's connection comes
  // before the coordinate-system screen, both before the data-file form.
  EXPECT_EQ(questions, 0);
  EXPECT_EQ(connections, 1);
  EXPECT_EQ(screens, 1);

  const std::string tree = Shell("cd '" + Host().string() + "' && find Site1 | sort");
  for (const char* entry :
       {"Site1\n", "Site1/Config\n", "Site1/Data\n", "Site1/Log\n", "Site1/Map\n", "Site1/Site1.GSW\n",
        "Site1/Site1.SP\n", "Site1/Data/Site1.PD\n", "Site1/Config/Incline.cfg\n",
        "Site1/Config/BaseChangeCorrectPar.cfg\n"})
    EXPECT_NE(tree.find(entry), std::string::npos) << entry << "\n" << tree;
  EXPECT_EQ(tree.find("Site1.EP"), std::string::npos);
  for (const fs::path& xml : {Host("Site1/Site1.GSW"), Host("Site1/Site1.SP"),
                              uitest::DeviceRoot() / "Application Data" / "Bellaro.cfg"})
    Shell("xmllint --noout '" + xml.string() + "' 2>&1");
  EXPECT_NE(ReadAll(uitest::DeviceRoot() / "Application Data" / "Bellaro.cfg").find("Site1.GSW"), std::string::npos);

  frame_->m_PointManage.Close();
  EXPECT_EQ(Shell("sqlite3 '" + Host("Site1/Data/Site1.PD").string() +
                  "' 'select Database_Ver, Database_Date, Soft_Ver, Soft_Date from Version'"),
            "20141205|20141205|Bellaro 2.0|2015-1-4\n");

  EXPECT_EQ(frame_->m_strTitle, CString(u"Site1 - Site1.PD"));
  EXPECT_EQ(frame_->m_strLastWorkFileName, gsw);
  EXPECT_EQ(frame_->m_Project.GetDataOption().DataFileName, CString(u"Site1.PD"));
  EXPECT_EQ(frame_->m_Project.GetWorkOption().CoordinateSystemParEncrypt, 0);
  EXPECT_EQ(frame_->m_CoordinateSystem.GetFileName(), frame_->m_Project.GetProjectPath() + u"Site1.SP");
  EXPECT_TRUE(frame_->m_PointStakeout.m_PointList.empty());
  EXPECT_EQ(frame_->m_ComputedLineStakeout.m_LineList.m_LineArray.GetSize(), 0);
  EXPECT_DOUBLE_EQ(frame_->m_MapManage.m_MapConvert.GetScale(), 1.0);
  EXPECT_FALSE(frame_->m_bMeridianChecked);
  EXPECT_TRUE(frame_->m_bViewFirstLayout);
  EXPECT_FALSE(frame_->m_bAntennaSaved);
  EXPECT_EQ(frame_->m_nContinuousState, 0);

  const std::string log = LogText();
  const std::string made = Ansi(u"新建工程") + "\\" + folder_ + "\\Site1\\Site1.GSW" + Ansi(u"成功！\r\n软件版本:2015-1-4");
  EXPECT_NE(log.find(made), std::string::npos) << log;
  EXPECT_NE(log.find(Ansi(u"创建数据文件")), std::string::npos);
  EXPECT_LT(log.find(made), log.find(Ansi(u"创建数据文件")));

  // A second project asks about the system now in force; "是" keeps it and
  // skips the screen.
  questions = connections = screens = 0;
  Create(u"Site2", answers);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(screens, 0);
  EXPECT_TRUE(fs::exists(Host("Site2/Site2.SP")));
  EXPECT_EQ(frame_->m_strTitle, CString(u"Site2 - Site2.PD"));
}

TEST_F(ProjectFrame, AKeptProtectedSystemIsCopiedAndAReplacedOneIsWrittenAfresh) {
  ASSERT_TRUE(HaveProgram("cmp"));
  // A protected system with its file is current.
  CoordinateSystem_Parameter par = frame_->m_CoordinateSystem.GetCoordinateSystemPar();
  par.Name = u"Guarded";
  par.ProjectPar.CentralMeridian = 117.0;
  frame_->m_CoordinateSystem.SetCoordinateSystemPar(par);
  frame_->m_CoordinateSystem.SetEncrypt(1);
  frame_->m_CoordinateSystem.SetPassword(u"pw1");
  frame_->m_CoordinateSystem.SetPassword_Advance(u"pw1");
  frame_->m_CoordinateSystem.SetFileName(root_ + u"\\old.EP");
  ASSERT_TRUE(frame_->m_CoordinateSystem.Save());

  int screens = 0;
  uitest::ProjectCreationAnswers keep;
  keep.coordinateScreens = &screens;
  const CString gsw = Create(u"Kept", keep);
  EXPECT_EQ(screens, 0);
  Shell("cmp '" + Host("old.EP").string() + "' '" + Host("Kept/Kept.EP").string() + "'");
  EXPECT_FALSE(fs::exists(Host("Kept/Kept.SP")));
  EXPECT_EQ(frame_->m_Project.GetWorkOption().CoordinateSystemParEncrypt, 1);

  // Opened again, the typed password reads it.
  frame_->m_CoordinateSystem.Initialize();
  uitest::OnNextDialog<CCoordinateSystemSetPasswordDlg>([](CCoordinateSystemSetPasswordDlg& d) {
    d.SetDlgItemText(1086, u"pw1");
    uitest::Click(&d, IDOK);
  });
  ASSERT_TRUE(Open(gsw));
  EXPECT_EQ(frame_->m_CoordinateSystem.GetCoordinateSystemPar().Name, CString(u"Guarded"));

  // "否" with a newly protected system from the screen: its own parameters
  // are written, not the old file copied under the new name.
  uitest::ProjectCreationAnswers replace;
  replace.keepSystem = false;
  replace.coordinateScreen = [](CCoordinateSystemDlg& d) {
    d.m_Parameter.Name = u"Fresh";
    d.m_Parameter.ProjectPar.CentralMeridian = 120.0;
    d.m_nEncrypt = 1;
    d.m_strPassword = u"pw2";
    d.EndDialog(IDOK);
  };
  Create(u"Fresh", replace);
  ASSERT_TRUE(fs::exists(Host("Fresh/Fresh.EP")));
  CCoordinateSystem reread;
  reread.SetFileName(frame_->m_Project.GetProjectPath() + u"Fresh.EP");
  reread.SetPassword(u"pw2");
  ASSERT_TRUE(reread.Read());
  EXPECT_EQ(reread.GetCoordinateSystemPar().Name, CString(u"Fresh"));
  EXPECT_DOUBLE_EQ(reread.GetCoordinateSystemPar().ProjectPar.CentralMeridian, 120.0);
}

// The open refuses a file a newer program wrote, or one without a version
// row to read, and closes it; the project stays open. Equal and older open.
TEST_F(ProjectFrame, OpeningChecksTheVersionRowAndClosesARefusedFile) {
  ASSERT_TRUE(HaveProgram("sqlite3"));
  const CString gsw = Create(u"Ver");
  frame_->m_PointManage.Close();
  const std::string file = Host("Ver/Data/Ver.PD").string();
  const std::string dataPath = (frame_->m_Project.GetDataPath() + u"Ver.PD").ToUtf8();
  const struct {
    const char* sql;
    bool opens;
    const char16_t* text;
  } cases[] = {
      {"update Version set Database_Ver='20141206', Database_Date='20141206'", false, u"数据与软件版本不匹配，请升级软件。"},
      {"update Version set Database_Ver='20141205', Database_Date='20141205'", true, nullptr},
      {"update Version set Database_Ver='20141204', Database_Date='20141204'", true, nullptr},
      {"delete from Version", false, nullptr},
      {"drop table Version", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    frame_->m_PointManage.Close();
    Shell("sqlite3 '" + file + "' \"" + c.sql + "\"");
    const std::string before = ReadAll(file);
    boxes.Clear();
    EXPECT_EQ(Open(gsw, c.opens), c.opens ? TRUE : FALSE);
    EXPECT_TRUE(frame_->m_Project.IsOpen());
    EXPECT_EQ(frame_->m_PointManage.IsOpen(), c.opens ? TRUE : FALSE);
    if (c.opens) {
      EXPECT_TRUE(boxes.Texts().empty());
      continue;
    }
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const CString expected =
        c.text ? CString(c.text) : CString(u"读取数据文件") + CString::FromUtf8(dataPath) + u"版本信息失败！\r\n";
    EXPECT_EQ(boxes.Shown()[0].text, expected);
    EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Error"));
    EXPECT_EQ(boxes.Shown()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_NE(LogText().find(expected.ToAnsi()), std::string::npos);
    // A newer program's file is left as it was (the missing table comes
    // back with the schema upgrade of the open).
    if (c.text) {
      EXPECT_EQ(ReadAll(file), before);
    }
  }
}

TEST_F(ProjectFrame, AProjectWithoutDataFileNameFallsBackToDataCfg) {
  const CString gsw = BareProject(u"Bare");
  // Neither a name nor "\Data.cfg": the open goes on without a data file.
  EXPECT_TRUE(Open(gsw));
  EXPECT_FALSE(frame_->m_PointManage.IsOpen());
  const std::vector<CString> texts = boxes.Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), CString(u"打开数据文件失败！\r\n")), texts.end());
  EXPECT_EQ(frame_->m_strTitle, CString(u"Bare - "));

  // "\Data.cfg" names the file.
  {
    CPointManage made;
    ASSERT_TRUE(made.Create(frame_->m_Project.GetDataPath() + u"field.PD", nullptr));
    ASSERT_TRUE(made.AddVersion(frame_->m_SoftVersion));
  }
  std::ofstream(Host("Bare/Config/Data.cfg"))
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD><DataConfig><Ver>1</Ver>"
         "<DataFile>field.PD</DataFile></DataConfig></HEAD>\r\n";
  boxes.Clear();
  EXPECT_TRUE(Open(gsw));
  EXPECT_TRUE(frame_->m_PointManage.IsOpen());
  EXPECT_EQ(frame_->m_strDataConfigFile, CString(u"field.PD"));

  // Without DataFile the name stays what it was; without DataConfig it fails.
  std::ofstream(Host("Bare/Config/Data.cfg"), std::ios::trunc)
      << "<?xml version=\"1.0\"?>\r\n<HEAD><DataConfig><Ver>1</Ver></DataConfig></HEAD>\r\n";
  EXPECT_TRUE(frame_->LoadDataConfig());
  EXPECT_EQ(frame_->m_strDataConfigFile, CString(u"field.PD"));
  std::ofstream(Host("Bare/Config/Data.cfg"), std::ios::trunc) << "<?xml version=\"1.0\"?>\r\n<HEAD></HEAD>\r\n";
  EXPECT_FALSE(frame_->LoadDataConfig());
}

// A project whose ".SP" cannot be read works on the default system, never on
// the previous project's, and says so.
TEST_F(ProjectFrame, AnUnreadableSystemFileGivesTheDefaultsWithAWarning) {
  CoordinateSystem_Parameter par;
  par.Name = u"Previous";
  par.ProjectPar.CentralMeridian = 114.0;
  frame_->m_CoordinateSystem.SetCoordinateSystemPar(par);
  const CString gsw = BareProject(u"NoSys");
  ASSERT_TRUE(Open(gsw));
  const CoordinateSystem_Parameter now = frame_->m_CoordinateSystem.GetCoordinateSystemPar();
  EXPECT_EQ(now.Name, CoordinateSystem_Parameter{}.Name);
  EXPECT_DOUBLE_EQ(now.ProjectPar.CentralMeridian, CoordinateSystem_Parameter{}.ProjectPar.CentralMeridian);
  ASSERT_FALSE(boxes.Shown().empty());
  EXPECT_EQ(boxes.Shown()[0].text, CString(u"读取坐标系统参数文件失败，将使用默认参数！"));
  EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
  EXPECT_NE(LogText().find(Ansi(u"读取坐标系统参数文件失败，将使用默认参数！")), std::string::npos);
}

// The power-line names a project kept are the ones its next points follow.
TEST_F(ProjectFrame, OpeningTakesUpTheProjectsLastPowerLineNames) {
  const CString gsw = BareProject(u"Names");
  ASSERT_TRUE(Open(gsw));
  ElectricLastPointName& last = frame_->m_ElectricLastPointName;
  last.szJname = u"J12";
  last.szSWName = u"sw7";
  frame_->SaveElectricLastPointName();
  last.SetDefaults();
  ASSERT_TRUE(Open(gsw));
  EXPECT_EQ(frame_->m_ElectricLastPointName.szJname, CString(u"J12"));
  EXPECT_EQ(frame_->m_ElectricLastPointName.szSWName, CString(u"sw7"));
  EXPECT_EQ(frame_->m_ElectricLastPointName.szZname, CString(u"Z0"));
}

TEST_F(ProjectFrame, TheKeyTableFollowsTheControllerModel) {
  ASSERT_TRUE(HaveProgram("cmp"));
  const CString gsw = BareProject(u"Keys");
  const fs::path hotkey = uitest::DeviceRoot() / "Application Data" / "Hotkey.cfg";
  struct Case {
    std::string id;
    int model;  // 0: undetermined
  } cases[] = {{"J4-1234", 1}, {"W3X", 2}, {"", 4}, {"Z9", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    MachineId(c.id);
    // No "Hotkey.cfg": the model's built-in table, or what was there.
    std::error_code e;
    fs::remove(hotkey, e);
    HotkeyConfigData marker;
    marker.PDAType = 9;
    marker.UpHotkey = 77;
    frame_->m_HotkeyConfig.SetData(marker);
    ASSERT_TRUE(Open(gsw));
    CHotkeyConfig builtIn;
    builtIn.SetData(marker);
    if (c.model) builtIn.SetDefault(c.model);
    const HotkeyConfigData want = builtIn.GetData(), have = frame_->m_HotkeyConfig.GetData();
    EXPECT_EQ(std::memcmp(&want, &have, sizeof(HotkeyConfigData)), 0);
    if (c.model) {
      EXPECT_EQ(frame_->m_HotkeyConfig.GetData().PDAType, c.model);
    }

    // With "Hotkey.cfg" the user's keys stay and the file is left alone;
    // only the model number in memory follows the device.
    CHotkeyConfig user;
    HotkeyConfigData keys;
    keys.PDAType = 5;
    keys.SavequickHotkey = 0x71;
    keys.bSavequickHotkeydouble = 1;
    user.SetData(keys);
    ASSERT_TRUE(user.Save());
    Shell("cp '" + hotkey.string() + "' '" + Host("Hotkey.before").string() + "'");
    ASSERT_TRUE(Open(gsw));
    HotkeyConfigData expected = keys;
    if (c.model && c.model != 4) expected.PDAType = c.model;
    const HotkeyConfigData got = frame_->m_HotkeyConfig.GetData();
    EXPECT_EQ(std::memcmp(&expected, &got, sizeof(HotkeyConfigData)), 0) << got.PDAType;
    Shell("cmp '" + hotkey.string() + "' '" + Host("Hotkey.before").string() + "'");
  }
}

// A controller without machine ID whose vendor library answers is model 3.
TEST_F(ProjectFrame, AHandHeldWithItsVendorLibraryIsModelThree) {
  ASSERT_TRUE(HaveProgram("cc")) << "a C compiler makes the vendor library";
  const fs::path windows = uitest::DeviceRoot() / "Windows";
  fs::create_directories(windows);
  std::ofstream(Host("externapi.c")) << "int GetSerialNumber(unsigned short* b, int n, int r) {"
                                        "  const char* s = \"RG123456\"; int i; (void)r;"
                                        "  for (i = 0; i < 8 && i < n; ++i) b[i] = (unsigned short)s[i];"
                                        "  return 1; }";
  Shell("cc -shared -fPIC -o '" + (windows / "externapi.so").string() + "' '" + Host("externapi.c").string() + "'");
  frame_ = std::make_unique<Frame>();  // the frame asks the library when it is made
  frame_->m_strProgramFolder = root_;
  std::error_code e;
  fs::remove(windows / "externapi.so", e);
  ASSERT_TRUE(frame_->m_DeviceInfo.IsOK());
  MachineId("");
  const CString gsw = BareProject(u"Getac");
  fs::remove(uitest::DeviceRoot() / "Application Data" / "Hotkey.cfg", e);
  ASSERT_TRUE(Open(gsw));
  CHotkeyConfig builtIn;
  builtIn.SetDefault(3);
  const HotkeyConfigData want = builtIn.GetData(), have = frame_->m_HotkeyConfig.GetData();
  EXPECT_EQ(std::memcmp(&want, &have, sizeof(HotkeyConfigData)), 0);
  EXPECT_EQ(have.PDAType, 3);
}

}  // namespace
