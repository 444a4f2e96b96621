// The working-mode screen's connection button and configuration-set menu,
// and "存入配置集" from the base, rover and static set-ups: the sets are
// checked with xmllint and read back by the sharing code.
#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/FrameLink.h"
#include "common/IconButton.h"
#include "common/ProgressDlg.h"
#include "datalink/DeviceNetFileDownloadDlg.h"
#include "datalink/DeviceNetFileUploadDlg.h"
#include "platform/DevicePath.h"
#include "platform/Message.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "project/Project.h"
#include "receiver/ConfigurationSets.h"
#include "receiver/DeviceModeBaseDlg.h"
#include "receiver/DeviceModeDlg.h"
#include "receiver/DeviceModeRoverDlg.h"
#include "receiver/DeviceModeSetDlg.h"
#include "receiver/DeviceModeSetNameDlg.h"
#include "receiver/DeviceModeStaticDlg.h"
#include "receiver/GPSConfig.h"
#include "receiver/GPSSetting_AntennaDlg.h"
#include "receiver/GPSSetting_CommunicateDlg.h"
#include "satwire/GPSManage.h"
#include "satwire/GPSPositionData.h"
#include "satwire/SocketClient.h"
#include "support/FakeReceiver.h"
#include "support/UiHarness.h"
#include "workmode/WorkModeTyping.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::RunCommand;
using workmodetest::TypeInto;

// One value of a settings file as xmllint reads it.
std::string XPath(const fs::path& file, const std::string& path) {
  // string() makes xmllint print the node's text, or an empty text when the path matches nothing.
  // stderr is merged, so an xmllint error becomes the compared value and shows in the failure.
  // Trailing newlines are stripped.
  std::string value = RunCommand("xmllint --xpath 'string(" + path + ")' '" + file.string() + "' 2>&1");
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

bool WellFormed(const fs::path& file) {
  int status = -1;
  // --noout prints nothing for a good file; only the exit status is used, which is 0 when the file
  // parses.
  RunCommand("xmllint --noout '" + file.string() + "' 2>&1", &status);
  return status == 0;
}

std::string Bytes(const fs::path& file) {
  // A missing file reads as an empty text. That is why the save test asserts the project file is
  // not empty before comparing it later.
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The pixels of an icon drawn on white, to tell which one a button shows.
QImage Pixels(HICON icon, int cx, int cy) {
  // Both icons are drawn on the same white background at the button's size, so transparent areas
  // compare equal and only the drawn pixels decide.
  QImage image(cx, cy, QImage::Format_RGB32);
  image.fill(Qt::white);
  CDC dc;
  dc.AttachImage(&image);
  DrawIconEx(dc, 0, 0, icon, cx, cy, 0, nullptr, DI_NORMAL);
  return image;
}

bool Shows(const CIconButton& button, UINT iconId) {
  // The resource is loaded at the button's size and destroyed after use. A button with no icon
  // never matches.
  HICON expected = LoadIconResource(iconId, button.cx, button.cy);
  const bool same = button.buttonIcon && Pixels(button.buttonIcon, button.cx, button.cy) ==
                                             Pixels(expected, button.cx, button.cy);
  DestroyIcon(expected);
  return same;
}

// A project P1 with its receiver store in a folder of the test's own, and
// the contexts the screen and the set-ups take.
class WorkModeProject {
 public:
  // Members are built in declaration order, so folder is set before this body uses it. The objects
  // the contexts point at also exist before their addresses are taken.
  explicit WorkModeProject(const std::string& name) : folder(name) {
    uitest::EnsureApp();
    // The variable is set for the object's life and removed in the destructor.
    setenv("SUITE_DEFAULT_ROUTE", "1", 1);
    // Removing the folder first makes each run start with no project, configuration or sets from
    // an earlier one.
    fs::remove_all(uitest::DeviceRoot() / folder);
    fs::create_directories(uitest::DeviceRoot() / folder / "Projects");
    fs::create_directories(uitest::DeviceRoot() / folder / "Program");
    ProjectInfo info;
    info.Name = u"P1";
    EXPECT_TRUE(project.Create(Device("Projects"), info));
    config.SetFolder(project.GetConfigPath());
    config.SetDefaultFolder(Device("Program"));
    // The fix's local date is the one the proposed set names end with, as the names checked in the
    // save test show.
    fix.LocalDate = {2015, 3, 7};
    // share, context and receiver hold pointers to members of this object, so it must outlive
    // every dialog prepared from it.
    share.config = &config;
    share.project = &project;
    share.socketClient = &client;
    share.programFolder = Device("Program");
    share.currentPosition = &fix;
    context.config = &config;
    receiver.config = &config;
  }
  ~WorkModeProject() {
    client.CloseConnection();
    unsetenv("SUITE_DEFAULT_ROUTE");
  }
  // Device-style path under the test's folder; for example, Device("Program") is
  // \<folder>\Program.
  CString Device(const char* sub) const { return CString(u"\\") + CString::FromUtf8(folder) + u"\\" + sub; }
  fs::path ProgramHost() const { return platform::MapDevicePath(share.programFolder.str()); }
  // Saved sets are <name>.set files in InsConfig under the program folder on the host.
  fs::path SetFile(const char* name) const { return ProgramHost() / "InsConfig" / (std::string(name) + ".set"); }
  fs::path ProjectFile() const { return platform::MapDevicePath((project.GetConfigPath() + u"GPS.cfg").str()); }
  // One manager is shared by all three contexts, so the screen and its set-ups see the same port.
  void UseManager(CGPSManage& manage) {
    context.manage = &manage;
    receiver.manage = &manage;
    share.manage = &manage;
  }
  // The working-mode screen on this project's objects.
  void Prepare(CDeviceModeDlg& dlg) const {
    // The contexts are assigned by value, but the copies still point at this object's members.
    dlg.m_Context = context;
    dlg.m_Receiver = receiver;
    dlg.m_ShareContext = share;
  }

  std::string folder;
  CProject project;
  CGPSConfig config;
  CSocketClient client;
  CGPSPositionData fix;
  ShareContext share;
  ReceiverLinkContext context;
  ReceiverContext receiver;
};

class SaveSets : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp(GetParam().first, GetParam().second);
    // xmllint is checked first because the assertions read the saved sets with it.
    ASSERT_FALSE(RunCommand("command -v xmllint").empty()) << "xmllint (libxml2-utils) is needed";
    // The stored rover mode (2) has known base, option and static values, so each saved set can be
    // told from the stored configuration by the one value its dialog changes.
    Config_WorkingMode w = p.config.GetWorkingMode();
    w.Mode = 2;
    w.Base.BaseSiteID = u"1";
    w.Base.PDOPThreshold = 3.0;
    w.Option.ElevationMask = 10;
    w.Static.PointName = u"OLD1";
    w.Static.PDOPThreshold = 3.0;
    ASSERT_TRUE(p.config.SetWorkingMode(w));
    // A rover antenna of 1.1 and a base antenna of 2.0 are what a set should carry wherever its
    // dialog does not touch that antenna.
    ASSERT_TRUE(p.config.SetAntenna({0, 1.1, 0, 1.1}));
    ASSERT_TRUE(p.config.SetBaseAntenna({0, 2.0, 1, 2.0}));
  }
  // The small-screen run resizes the app, so the large screen is restored for the tests that
  // follow.
  void TearDown() override { uitest::UseScreen(480, 640); }
  // Presses "存入配置集" and confirms the proposed name; the name shown.
  CString SaveSet(CDialog& setup) {
    CString proposed;
    // The handler is armed before the click because the name dialog opens modally from it. The
    // proposed name is read, then confirmed unchanged.
    uitest::OnNextDialog<CDeviceModeSetNameDlg>([&](CDeviceModeSetNameDlg& name) {
      name.GetDlgItemText(1006, proposed);
      uitest::Click(&name, IDOK);
    });
    uitest::Click(&setup, 1013);
    return proposed;
  }

  // The width in the folder name keeps the two screen runs' projects and sets apart.
  WorkModeProject p{"WM_Sets" + std::to_string(GetParam().first)};
  platform::testing::MessageBoxRecorder boxes;
};

// Each set holds what its dialog shows when the button is pressed, while the
// cancelled dialog leaves the project's receiver file as it was.
TEST_P(SaveSets, EachSetupSavesWhatItShowsAndTheProjectKeepsItsFile) {
  // The project's receiver file before any dialog runs; it must be byte-identical at the end.
  const std::string before = Bytes(p.ProjectFile());
  ASSERT_FALSE(before.empty());

  CDeviceModeBaseDlg base(p.context, nullptr);
  base.m_ShareContext = p.share;
  base.m_WorkingMode = p.config.GetWorkingMode();
  base.m_BaseAntenna = p.config.GetBaseAntenna();
  CString baseName;
  EXPECT_EQ(IDCANCEL, uitest::RunModal(base, [&] {
              // Site ID 42 goes on the start page, and button 1000 opens the antenna dialog,
              // answered with 1.5. Then the set is saved and the dialog cancelled.
              TypeInto(&base.m_pageStart, 1043, u"42");
              uitest::OnNextDialog<CGPSSetting_AntennaDlg>([](CGPSSetting_AntennaDlg& a) {
                TypeInto(&a, 1049, u"1.5");
                uitest::Click(&a, IDOK);
              });
              uitest::Click(&base.m_pageStart, 1000);
              baseName = SaveSet(base);
              uitest::Click(&base, IDCANCEL);
            }));

  CDeviceModeRoverDlg rover(p.context, nullptr);
  rover.m_ShareContext = p.share;
  rover.m_WorkingMode = p.config.GetWorkingMode();
  rover.m_RoverAntenna = p.config.GetAntenna();
  CString roverName;
  EXPECT_EQ(IDCANCEL, uitest::RunModal(rover, [&] {
              TypeInto(&rover.m_pageOption, 1042, u"17");
              // Tab 2 brings up the antenna page where the measured height 2.25 is typed.
              workmodetest::ChooseTab(rover.m_tab, 2);
              TypeInto(&rover.m_pageAntenna, 1049, u"2.25");
              roverName = SaveSet(rover);
              uitest::Click(&rover, IDCANCEL);
            }));

  CDeviceModeStaticDlg still(p.context, nullptr);
  still.m_ShareContext = p.share;
  still.m_WorkingMode = p.config.GetWorkingMode();
  CString staticName;
  EXPECT_EQ(IDCANCEL, uitest::RunModal(still, [&] {
              TypeInto(&still.m_pagePar, 1019, u"PT12");
              staticName = SaveSet(still);
              uitest::Click(&still, IDCANCEL);
            }));

  // Each name is the project, the set-up's kind and the fix's local date, with one success box per
  // save.
  EXPECT_EQ(CString(u"P1_Base_20150307"), baseName);
  EXPECT_EQ(CString(u"P1_Rover_20150307"), roverName);
  EXPECT_EQ(CString(u"P1_Static_20150307"), staticName);
  EXPECT_EQ((std::vector<CString>{u"配置集保存成功！", u"配置集保存成功！", u"配置集保存成功！"}), boxes.Texts());

  struct Expected {
    const char* name;
    const char* mode;
    const char* path;
    const char* value;
  };
  // Each set's WorkingMode follows the dialog that saved it: 1 for base, 2 for rover, 0 for
  // static, not the stored 2.
  for (const Expected& e : {Expected{"P1_Base_20150307", "1", "/HEAD/GPSConfig/Base/BaseSiteID", "42"},
                            Expected{"P1_Rover_20150307", "2", "/HEAD/GPSConfig/Option/ElevationMask", "17"},
                            Expected{"P1_Static_20150307", "0", "/HEAD/GPSConfig/Static/PointName", "PT12"}}) {
    SCOPED_TRACE(e.name);
    const fs::path file = p.SetFile(e.name);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(WellFormed(file));
    EXPECT_EQ(e.mode, XPath(file, "/HEAD/GPSConfig/WorkingMode"));
    EXPECT_EQ(e.value, XPath(file, e.path));
  }
  // The antennas: the base set's from its dialog, the rover set's from its
  // page, the static set's the stored ones.
  const auto sets = CDeviceModeSetDlg::LoadSets(ConfigSetFolder(p.share.programFolder));
  // Only these three sets exist, since the folder was emptied when the project was built.
  EXPECT_EQ(3u, sets.size());
  CGPSConfig set;
  ASSERT_TRUE(set.Read(ConfigSetPath(ConfigSetFolder(p.share.programFolder), u"P1_Base_20150307")));
  // The base set carries the base antenna from its dialog (1.5) and the stored rover antenna
  // (1.1).
  EXPECT_DOUBLE_EQ(1.5, set.GetBaseAntenna().AntennaHeight);
  EXPECT_DOUBLE_EQ(1.1, set.GetAntenna().AntennaHeight);
  EXPECT_EQ(CString(u"42"), set.GetWorkingMode().Base.BaseSiteID);
  ASSERT_TRUE(set.Read(ConfigSetPath(ConfigSetFolder(p.share.programFolder), u"P1_Rover_20150307")));
  EXPECT_DOUBLE_EQ(2.25, set.GetAntenna().MeasureHeight);
  // The rover set's computed height is compared with the dialog's own to within 1e-5, allowing for
  // rounding when the set is written and read back.
  EXPECT_NEAR(rover.m_RoverAntenna.AntennaHeight, set.GetAntenna().AntennaHeight, 1e-5);
  EXPECT_DOUBLE_EQ(2.0, set.GetBaseAntenna().AntennaHeight);
  EXPECT_EQ(17, set.GetWorkingMode().Option.ElevationMask);
  ASSERT_TRUE(set.Read(ConfigSetPath(ConfigSetFolder(p.share.programFolder), u"P1_Static_20150307")));
  EXPECT_EQ(CString(u"PT12"), set.GetWorkingMode().Static.PointName);
  // The static set keeps the stored base antenna of 2.0.
  EXPECT_DOUBLE_EQ(2.0, set.GetBaseAntenna().AntennaHeight);

  EXPECT_EQ(before, Bytes(p.ProjectFile())) << "a set changes nothing stored";
}

// Names the runs by screen size, such as 480x640.
INSTANTIATE_TEST_SUITE_P(Screens, SaveSets, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// The screen with a receiver on a pty: the scripted receiver answers the
// maker's commands.
class DeviceModeScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    // The receiver side is a pty pair; without socat the fixture stops here.
    ASSERT_TRUE(pair.ok()) << "socat pty pair: " << pair.error();
    // COM5 is pointed at the program's end of the pair. Store configures port 5, so opening the
    // configured port reaches the pty.
    setenv("SUITE_PORT_COM5", pair.PortDevice().c_str(), 1);
    p.UseManager(manage);
    // Received data is posted to the message window, whose handler passes it back to the manager.
    manage.SetGPSMessagePar(window.GetSafeHwnd(), WM_GPS_RECEIVE_DATA);
    // The frame link points at this manager during the test and is cleared in TearDown before the
    // manager closes.
    TheFrameLink().gpsManage = &manage;
  }
  void TearDown() override {
    // Removes the popup runner the menu test installs.
    platform::SetPopupMenuRunner(nullptr);
    TheFrameLink().gpsManage = nullptr;
    manage.Close(1, 0);
    unsetenv("SUITE_PORT_COM5");
  }
  void Store(int type, int selectType, int linkType) {
    Config_GPSParameter par = p.config.GetGPSParameter();
    par.InstrumentType = type;
    par.InstrumentSelectType = selectType;
    // Communication type 0, with port 5 at 57600 baud.
    par.CommunicatePar.Type = 0;
    par.CommunicatePar.SerialPort = {5, 57600};
    ASSERT_TRUE(p.config.SetGPSParameter(par));
    Config_WorkingMode w = p.config.GetWorkingMode();
    w.Mode = 2;
    w.DataLink.Type = linkType;
    ASSERT_TRUE(p.config.SetWorkingMode(w));
  }

  WorkModeProject p{"WM_Screen"};
  platform::testing::MessageBoxRecorder boxes;
  platform::testing::PtyPair pair;
  CGPSManage manage;
  // The window is declared after manage, so the manager exists before any message can reach this
  // handler. Only WM_GPS_RECEIVE_DATA is handled.
  platform::MessageWindow window{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_GPS_RECEIVE_DATA) manage.Process_RevData_GPS(w, l);
    return 0;
  }};
};

// Button 1074: the connection dialog's receiver is stored and the screen
// closes; receivers of other makes but the position-only type 12 get their
// corrections through the controller (DataLink Type 4).
TEST_F(DeviceModeScreen, TheConnectionButtonStoresTheReceiverAndSetsTheLinkOfOtherMakes) {
  struct Case {
    const char* what;
    int storedType, storedModel, model;
    bool connect;
    int type, link;
  };
  // A model of -1 leaves the combo alone. Only the third case picks model 2 and connects, and
  // expects type 31 and link 4. The other two expect their stored type and the link 1 that Store
  // wrote.
  for (const Case& c : {Case{"own make kept", 0, 0, 0, false, 0, 1},
                        Case{"type 12 kept", 12, 0, -1, false, 12, 1},
                        Case{"Hemisphere chosen and connected", 0, 0, 2, true, 31, 4}}) {
    SCOPED_TRACE(c.what);
    // Each case starts from its own stored receiver with link type 1 and a fresh fake receiver on
    // the peer end.
    Store(c.storedType, c.storedModel, 1);
    FakeReceiver rx(pair.PeerDevice(), {});
    ASSERT_TRUE(rx.Ready());
    CDeviceModeDlg dlg;
    p.Prepare(dlg);
    bool closedIcon = false, openIcon = false, shownAfter = false;
    const INT_PTR result = uitest::RunModal(dlg, [&] {
      closedIcon = Shows(dlg.m_btnCommunicate, 214);
      // Armed before button 1074 opens the connection dialog. The handler optionally picks a model
      // in 1008, optionally presses 1000 to connect, then presses OK.
      uitest::OnNextDialog<CGPSSetting_CommunicateDlg>([&](CGPSSetting_CommunicateDlg& d) {
        if (c.model >= 0) uitest::ChooseCombo(&d, 1008, c.model);
        if (c.connect) uitest::Click(&d, 1000);
        uitest::Click(&d, IDOK);
      });
      uitest::Click(&dlg, 1074);
      openIcon = Shows(dlg.m_btnCommunicate, 215);
      // The screen has ended: the button's own state, not its window's.
      shownAfter = (dlg.GetDlgItem(1002)->GetStyle() & WS_VISIBLE) != 0;
    });
    EXPECT_EQ(IDOK, result) << "a confirmed connection closes the screen";
    EXPECT_TRUE(closedIcon) << "214 while the port is closed";
    EXPECT_EQ(c.connect, openIcon) << "215 once it is open";
    EXPECT_EQ(c.connect, shownAfter) << "the set-ups follow the port";
    EXPECT_EQ(c.type, p.config.GetGPSParameter().InstrumentType);
    EXPECT_EQ(c.link, p.config.GetWorkingMode().DataLink.Type);
    CGPSConfig reread;
    // Reading GPS.cfg back shows the link was written to the file, not only held in the
    // configuration object.
    ASSERT_TRUE(reread.Read(p.project.GetConfigPath() + u"GPS.cfg"));
    EXPECT_EQ(c.link, reread.GetWorkingMode().DataLink.Type);
    if (c.link == 4) {
      EXPECT_EQ(4, manage.GetWorkingMode().DataLink.Type) << "handed to the manager";
    }
    // Closing here makes the next case open the screen with the port closed, which its 214 check
    // expects.
    manage.Close(1, 0);
  }
}

// A receiver of another make (type 31) on an open port: the stored mode's
// button is marked; a base or rover set-up is stored with its antenna and
// nothing is sent, a static one is neither sent nor stored; a cancelled
// set-up leaves the screen open.
TEST_F(DeviceModeScreen, OtherMakesStoreBaseAndRoverUnsentAndKeepNoStatic) {
  // Type 31 with link 4 is stored and the port is opened directly through the manager, so the
  // screen opens on a connected receiver of another make.
  Store(31, 2, 4);
  FakeReceiver rx(pair.PeerDevice(), {});
  ASSERT_TRUE(rx.Ready());
  ASSERT_EQ(1, manage.SetGPSPar(p.config.GetGPSParameter()));
  ASSERT_EQ(1, manage.Open());
  // After a short pump, the bytes the receiver has heard so far are the baseline for the final
  // check.
  uitest::Pump(200);
  const std::string heard = rx.Raw();

  // Which of static, base and rover shows icon 169.
  auto marked = [](CDeviceModeDlg& d) {
    return std::vector<bool>{Shows(d.m_btnStatic, 169), Shows(d.m_btnBase, 169), Shows(d.m_btnRover, 169)};
  };
  std::vector<bool> atOpening, afterBase, afterStatic;
  bool openAfterCancel = false;
  CDeviceModeDlg first;
  p.Prepare(first);
  EXPECT_EQ(IDOK, uitest::RunModal(first, [&] {
              atOpening = marked(first);
              // Cancelling the rover set-up from 1002 leaves the screen shown. The base set-up
              // from 1073 is then confirmed with site 9 and antenna 1.7, and that OK closes the
              // screen.
              uitest::OnNextDialog<CDeviceModeRoverDlg>([](CDeviceModeRoverDlg& r) { uitest::Click(&r, IDCANCEL); });
              uitest::Click(&first, 1002);
              openAfterCancel = first.IsWindowVisible() != FALSE;
              uitest::OnNextDialog<CDeviceModeBaseDlg>([](CDeviceModeBaseDlg& b) {
                TypeInto(&b.m_pageStart, 1043, u"9");
                b.m_pageStart.m_BaseAntenna = {0, 1.7, 1, 1.7};
                uitest::Click(&b, IDOK);
              });
              uitest::Click(&first, 1073);
            }));
  EXPECT_EQ((std::vector<bool>{false, false, true}), atOpening) << "rover stored";
  EXPECT_TRUE(openAfterCancel);
  // Mode 1 is the base, so the confirmed base set-up was stored with its site and antenna.
  EXPECT_EQ(1, p.config.GetWorkingMode().Mode);
  EXPECT_EQ(CString(u"9"), p.config.GetWorkingMode().Base.BaseSiteID);
  EXPECT_DOUBLE_EQ(1.7, p.config.GetBaseAntenna().AntennaHeight);

  // The stored file after the base set-up; the static set-up must leave it byte-for-byte.
  const std::string storedBase = Bytes(p.ProjectFile());
  CDeviceModeDlg second;
  p.Prepare(second);
  EXPECT_EQ(IDOK, uitest::RunModal(second, [&] {
              afterBase = marked(second);
              uitest::OnNextDialog<CDeviceModeStaticDlg>([](CDeviceModeStaticDlg& s) {
                TypeInto(&s.m_pagePar, 1019, u"PT99");
                uitest::Click(&s, IDOK);
              });
              uitest::Click(&second, 1000);
            }));
  EXPECT_EQ((std::vector<bool>{false, true, false}), afterBase) << "base stored";
  EXPECT_EQ(storedBase, Bytes(p.ProjectFile())) << "a static set-up of another make is not stored";

  CDeviceModeDlg third;
  p.Prepare(third);
  EXPECT_EQ(IDOK, uitest::RunModal(third, [&] {
              afterStatic = marked(third);
              uitest::OnNextDialog<CDeviceModeRoverDlg>([](CDeviceModeRoverDlg& r) {
                TypeInto(&r.m_pageOption, 1042, u"17");
                workmodetest::ChooseTab(r.m_tab, 2);
                TypeInto(&r.m_pageAntenna, 1049, u"2.25");
                uitest::Click(&r, IDOK);
              });
              uitest::Click(&third, 1002);
            }));
  // The static set-up was not stored, so the third screen marks the same button as the second.
  EXPECT_EQ(afterBase, afterStatic);
  EXPECT_EQ(2, p.config.GetWorkingMode().Mode);
  EXPECT_EQ(17, p.config.GetWorkingMode().Option.ElevationMask);
  EXPECT_DOUBLE_EQ(2.25, p.config.GetAntenna().MeasureHeight);
  // The rover set-up reached the file too, not only the configuration object.
  EXPECT_EQ("17", XPath(p.ProjectFile(), "/HEAD/GPSConfig/Option/ElevationMask"));

  // Pumping gives any queued send time to reach the pty before the heard bytes are compared with
  // the baseline.
  uitest::Pump(300);
  EXPECT_EQ(heard, rx.Raw()) << "nothing is sent to a receiver of another make";
}

// Menu 368 under button 1013: the local list (closing the screen once a set
// was applied from it), sharing the stored configuration and fetching a
// shared set, both leaving the screen open.
TEST_F(DeviceModeScreen, TheSetMenuOpensUnderItsButtonAndRunsItsThreeCommands) {
  ASSERT_FALSE(RunCommand("command -v xmllint").empty()) << "xmllint (libxml2-utils) is needed";
  // Own make (type 0) with link type 2; these are the values the shared set is expected to carry.
  Store(0, 0, 2);
  // The fake receiver is scripted to answer a GETALL query with the reply given here.
  FakeReceiver rx(pair.PeerDevice(), {"--reply", "GETALL=@GNSS,GET,BLUETOOTH.MODEL,R4"});
  ASSERT_TRUE(rx.Ready());
  ASSERT_EQ(1, manage.SetGPSPar(p.config.GetGPSParameter()));
  ASSERT_EQ(1, manage.Open());
  // A local static set to apply.
  fs::create_directories(p.ProgramHost() / "InsConfig");
  CGPSConfig local;
  Config_WorkingMode s;
  s.Mode = 0;
  s.Static.PointName = u"S1";
  s.Static.SampleRate = 1000;
  local.SetWorkingMode(s);
  ASSERT_TRUE(local.Write(ConfigSetPath(ConfigSetFolder(p.share.programFolder), u"S")));

  UINT command = 0;
  std::vector<POINT> at;
  std::vector<UINT> flags;
  std::vector<std::pair<UINT, CString>> items;
  // The runner replaces the real popup. It records where and how each menu was opened and its
  // items, then returns the preset command as if the user chose it.
  platform::SetPopupMenuRunner([&](CMenu& m, POINT where, UINT how, CWnd*) -> UINT {
    at.push_back(where);
    flags.push_back(how);
    items.clear();
    for (int i = 0; i < m.GetMenuItemCount(); ++i) {
      CString text;
      m.GetMenuString(i, text, MF_BYPOSITION);
      items.push_back({m.GetMenuItemID(i), text});
    }
    return command;
  });
  QTimer tick;
  // The manager's timed work is driven every 100 ms while the screen runs.
  QObject::connect(&tick, &QTimer::timeout, [&] { manage.Process_OnTimer(); });
  tick.start(100);

  CDeviceModeDlg dlg;
  p.Prepare(dlg);
  CRect button;
  int uploadType = -1, downloadType = -1, listRows = -1;
  std::vector<bool> stillOpen;
  // Chooses the command and waits until the dialog it opens was answered.
  auto choose = [&](UINT id, bool& answered) {
    command = id;
    uitest::Click(&dlg, 1013);
    EXPECT_TRUE(uitest::PumpUntil([&] { return answered; }, 20000)) << id;
    uitest::Pump(100);
    stillOpen.push_back(dlg.IsWindowVisible() != FALSE);
  };
  const INT_PTR result = uitest::RunModal(dlg, [&] {
    dlg.GetDlgItem(1013)->GetWindowRect(&button);
    bool shared = false;
    // Sharing opens the upload dialog; its file type is recorded and the dialog cancelled.
    uitest::OnNextDialog<CDeviceNetFileUploadDlg>([&](CDeviceNetFileUploadDlg& up) {
      uploadType = up.m_nFileType;
      uitest::Click(&up, IDCANCEL);
      shared = true;
    });
    choose(33064, shared);
    bool fetched = false;
    uitest::OnNextDialog<CDeviceNetFileDownloadDlg>([&](CDeviceNetFileDownloadDlg& down) {
      downloadType = down.m_nFileType;
      uitest::Click(&down, IDCANCEL);
      fetched = true;
    });
    choose(33065, fetched);
    bool listed = false;
    uitest::OnNextDialog<CDeviceModeSetDlg>([&](CDeviceModeSetDlg& list) {
      listRows = list.m_list.GetItemCount();
      uitest::Click(&list, IDCANCEL);
      listed = true;
    });
    // The first time, the list is only opened, its rows counted, and cancelled.
    choose(33062, listed);
    bool applied = false;
    uitest::OnNextDialog<CDeviceModeSetDlg>([&](CDeviceModeSetDlg& list) {
      // To apply, the first row is selected and confirmed. The handler waits until the progress
      // dialog stops running or closes, and cancels it if it is still up after 20 s.
      list.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      uitest::OnNextDialog<CProgressDlg>([&](CProgressDlg& progress) {
        uitest::PumpUntil([&] { return !progress.m_bRunning || !progress.IsWindowVisible(); }, 20000);
        if (progress.IsWindowVisible()) uitest::Click(&progress, IDCANCEL);
      });
      uitest::Click(&list, IDOK);
      applied = true;
    });
    command = 33062;
    uitest::Click(&dlg, 1013);
    // Applying closes the screen, so the wait is for both the apply and the hidden screen, up to
    // 30 s.
    uitest::PumpUntil([&] { return applied && !dlg.IsWindowVisible(); }, 30000);
  });
  // Stopped before the asserts, so the manager is not driven after the screen has ended.
  tick.stop();

  EXPECT_EQ(IDOK, result) << "applying a set from the list closes the screen";
  // Four menu openings: share, fetch, list and apply. Each opens 6 pixels left of the button's
  // left edge and 10 below its bottom edge, aligned by its own left and bottom.
  ASSERT_EQ(4u, at.size());
  for (size_t i = 0; i < at.size(); ++i) {
    EXPECT_EQ(button.left - 6, at[i].x);
    EXPECT_EQ(button.bottom + 10, at[i].y);
    EXPECT_EQ(static_cast<UINT>(TPM_LEFTALIGN | TPM_BOTTOMALIGN), flags[i]);
  }
  // The menu's item ids and texts, in order.
  const std::vector<std::pair<UINT, CString>> menu = {
      {33062, u"调用本地配置集"}, {33064, u"共享配置集"}, {33065, u"调用共享配置集"}};
  EXPECT_EQ(menu, items);
  EXPECT_EQ((std::vector<bool>{true, true, true}), stillOpen);
  EXPECT_EQ(7, uploadType) << "sets go up as shares";
  EXPECT_EQ(6, downloadType) << "sets come down as sets";
  // One row: the set S written above.
  EXPECT_EQ(1, listRows);

  // The shared set is the stored configuration, whole.
  const fs::path shared =
      platform::MapDevicePath(ConfigSetPath(ShareFolder(p.share), u"P1_Share_20150307").str());
  ASSERT_TRUE(fs::exists(shared));
  EXPECT_TRUE(WellFormed(shared));
  EXPECT_EQ("2", XPath(shared, "/HEAD/GPSConfig/WorkingMode"));
  EXPECT_EQ("2", XPath(shared, "/HEAD/GPSConfig/DataLink/Type"));
  // The local set was applied to the receiver and stored.
  EXPECT_TRUE(rx.Logged("SET,DEVICE.RECORD.POINTNAME,S1"));
  EXPECT_EQ(0, p.config.GetWorkingMode().Mode);
  EXPECT_EQ(CString(u"S1"), p.config.GetWorkingMode().Static.PointName);
  EXPECT_EQ("0", XPath(p.ProjectFile(), "/HEAD/GPSConfig/WorkingMode"));
}

}  // namespace
