// Configuration sets: proposed names by the fix date or the controller's,
// saving from a set-up dialog with the name dialog's checks, the set list
// with its detail, delete and apply, and applying a static set to a scripted
// receiver that must acknowledge exactly the static and satellite lines.
#include <gtest/gtest.h>

#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/FileService.h"
#include "support/SharingFixture.h"
#include "common/FrameLink.h"
#include "common/SelectFileDlg.h"
#include "datalink/DeviceNetFileDownloadDlg.h"
#include "datalink/DeviceNetFileUploadDlg.h"
#include "common/InputDlg.h"
#include "common/ProgressDlg.h"
#include "platform/DevicePath.h"
#include "platform/Message.h"
#include "platform/testing/Child.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/PtyPair.h"
#include "receiver/ConfigurationSets.h"
#include "receiver/DeviceModeSetDetailDlg.h"
#include "receiver/DeviceModeSetDlg.h"
#include "receiver/DeviceModeSetNameDlg.h"
#include "satwire/GPSManage.h"
#include "satwire/GPSPositionData.h"
#include "support/FakeReceiver.h"
#include "support/UiHarness.h"

using namespace sharingtest;

namespace {

namespace fs = std::filesystem;
using platform::testing::RunCommand;

// Every leaf of a settings file as "path=value", by a reader we did not write.
std::map<std::string, std::string> Leaves(const fs::path& file) {
  // The status is read by nobody: if python3 fails, the output is empty and so is the map, and the
  // later lookups with at() then throw.
  int status = -1;
  // The script walks the tree depth first and prints one "path=text" line for each element that
  // has no children. The path joins the tags from the root with "/", so a height nested two levels
  // below GPSConfig reads "HEAD/GPSConfig/Antenna/AntennaHeight", and an element with no text
  // prints as "path=".
  const std::string out = RunCommand(
      "python3 -c 'import sys, xml.etree.ElementTree as E\n"
      "def walk(e, p):\n"
      "  k = list(e)\n"
      "  if not k: print(p + \"=\" + (e.text or \"\"))\n"
      "  for c in k: walk(c, p + \"/\" + c.tag)\n"
      "r = E.parse(sys.argv[1]).getroot()\n"
      "walk(r, r.tag)' '" + file.string() + "'",
      &status);
  std::map<std::string, std::string> leaves;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    // The line is split at the first '=' so a value holding '=' stays whole. Lines without one are
    // skipped, and two leaves with the same path keep the one printed last.
    const auto eq = line.find('=');
    if (eq != std::string::npos) leaves[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return leaves;
}

// Only the local date is filled. The rest keeps its default, so the fix differs from a
// default-constructed one only by that date.
CGPSPositionData FixOn(int year, int month, int day) {
  CGPSPositionData fix;
  fix.LocalDate = {year, month, day};
  return fix;
}

TEST(ConfigSets, ProposedNamesTakeTheFixDateFrom2013OnElseTheControllers) {
  uitest::EnsureApp();
  const CGPSPositionData fix2015 = FixOn(2015, 3, 7);
  // A fix dated 2015-03-07 gives the first argument, the kind's word and the date as YYYYMMDD,
  // joined by underscores, for each of the four kinds.
  EXPECT_EQ(CString(u"P1_Base_20150307"), ProposedSetName(u"P1", ConfigSetKind::Base, &fix2015));
  EXPECT_EQ(CString(u"P1_Rover_20150307"), ProposedSetName(u"P1", ConfigSetKind::Rover, &fix2015));
  EXPECT_EQ(CString(u"P1_Static_20150307"), ProposedSetName(u"P1", ConfigSetKind::Static, &fix2015));
  EXPECT_EQ(CString(u"P1_Share_20150307"), ProposedSetName(u"P1", ConfigSetKind::Share, &fix2015));

  // Before 2013 (or no fix yet) the controller's own date, its clock moved.
  SYSTEMTIME saved{};
  // The current clock is kept so it can be put back after the two calls that must see the moved
  // date.
  GetSystemTime(&saved);
  SYSTEMTIME moved{};
  moved.wYear = 2019;
  moved.wMonth = 11;
  moved.wDay = 23;
  // Noon UTC puts the date far from midnight, but the expected name still comes from GetLocalTime
  // below, so the check holds in any time zone.
  moved.wHour = 12;
  ASSERT_TRUE(SetSystemTime(&moved));
  SYSTEMTIME local{};
  GetLocalTime(&local);
  CString expected;
  expected.Format(u"P1_Base_%04d%02d%02d", local.wYear, local.wMonth, local.wDay);
  // 2012-12-31 is the last day before 2013. `none` has no date at all, and both must fall back to
  // the controller's clock.
  const CGPSPositionData fix2012 = FixOn(2012, 12, 31), none;
  const CString early = ProposedSetName(u"P1", ConfigSetKind::Base, &fix2012);
  const CString noFix = ProposedSetName(u"P1", ConfigSetKind::Base, &none);
  // The clock is put back before any check runs, so a failing expectation does not leave it moved.
  SetSystemTime(&saved);
  // This confirms the clock really moved. Without it, a name built from the real date would also
  // match `expected`.
  EXPECT_EQ(2019, local.wYear);
  EXPECT_EQ(expected, early);
  EXPECT_EQ(expected, noFix);
}

// The parameter is the screen's width and height, and every test of this suite runs once for each
// size listed in the instantiation below.
class ConfigSetScreens : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  // The default 480x640 screen is restored so tests that follow in the same process do not inherit
  // the small screen.
  void TearDown() override { uitest::UseScreen(480, 640); }
  // Only the width is used, to keep the fixture folders and screenshot names of the two sizes
  // apart.
  std::string Screen() const { return std::to_string(GetParam().first); }
};

TEST_P(ConfigSetScreens, ARoverSetHoldsTheDialogsRoverAntennaAndTheStoredBaseAntenna) {
  SharingFixture f("Sharing_SetSave" + Screen());
  // `command -v` prints the program's path only when it exists, so empty output means no xmllint.
  ASSERT_TRUE(RunCommand("command -v xmllint").size() > 0) << "xmllint is needed";
  // The three antennas differ in every field, so each height found in the file shows where it came
  // from: 1.2 stored rover, 2.2 stored base, 3.2 from the dialog.
  Config_Antenna storedRover{1, 1.1, 0, 1.2}, storedBase{2, 2.1, 1, 2.2}, dialogRover{3, 3.1, 2, 3.2};
  f.config.SetAntenna(storedRover);
  f.config.SetBaseAntenna(storedBase);
  // This is a copy. The changed mode goes straight into the save and is never stored back into
  // f.config.
  Config_WorkingMode mode = f.config.GetWorkingMode();
  mode.Mode = 2;
  mode.Option.ElevationMask = 17;
  const CGPSPositionData fix = FixOn(2015, 3, 7);
  // The context holds only a pointer, so `fix` must outlive the save call below, which it does.
  f.context.currentPosition = &fix;
  platform::testing::MessageBoxRecorder boxes;
  CString proposed;
  // The handler is registered before the save because the name dialog opens modally inside
  // SaveConfigurationSet. It reads the proposed name from control 1006 and accepts it unchanged.
  uitest::OnNextDialog<CDeviceModeSetNameDlg>([&](CDeviceModeSetNameDlg& dlg) {
    dlg.GetDlgItemText(1006, proposed);
    uitest::SaveScreenshot(&dlg, "modeset_name_30336_" + Screen());
    uitest::Click(&dlg, IDOK);
  });
  ASSERT_TRUE(SaveConfigurationSet(f.context, mode, ConfigSetKind::Rover, &dialogRover, nullptr));
  EXPECT_EQ(CString(u"P1_Rover_20150307"), proposed);
  // Exactly one message box appears, the success text; a second box of any kind would fail here.
  EXPECT_EQ(std::vector<CString>{u"配置集保存成功！"}, boxes.Texts());
  // The file lands in InsConfig under the program folder, named by the accepted name plus ".set".
  const fs::path file = f.ProgramHost() / "InsConfig" / "P1_Rover_20150307.set";
  ASSERT_TRUE(fs::exists(file));
  int status = -1;
  // `--noout` prints nothing for a good file, so status 0 alone means xmllint parsed it.
  RunCommand("xmllint --noout '" + file.string() + "'", &status);
  EXPECT_EQ(0, status) << "a well-formed settings file";
  const auto leaves = Leaves(file);
  // The rover antenna comes from the dialog's argument (3.2), the base antenna from the stored
  // config (2.2), each written with five decimals.
  EXPECT_EQ("3.20000", leaves.at("HEAD/GPSConfig/Antenna/AntennaHeight"));
  EXPECT_EQ("2.20000", leaves.at("HEAD/GPSConfig/Antenna_Base/AntennaHeight"));
  CGPSConfig back;
  // The file is read back through the same folder and path helpers the code under test uses.
  ASSERT_TRUE(back.Read(ConfigSetPath(ConfigSetFolder(f.context.programFolder), u"P1_Rover_20150307")));
  EXPECT_EQ(17, back.GetWorkingMode().Option.ElevationMask);
  EXPECT_EQ(2, back.GetWorkingMode().Mode);
  // The stored configuration did not change.
  EXPECT_DOUBLE_EQ(1.2, f.config.GetAntenna().AntennaHeight);
}

TEST_P(ConfigSetScreens, TheNameDialogRefusesBlanksAndFoldersAndAsksBeforeReplacing) {
  SharingFixture f("Sharing_SetName" + Screen());
  const CString folder = ConfigSetFolder(f.context.programFolder);
  fs::create_directories(f.ProgramHost() / "InsConfig");
  // An existing "old.set" makes the name "old" a duplicate and so triggers the replace question.
  std::ofstream(f.ProgramHost() / "InsConfig" / "old.set") << "x";
  platform::testing::MessageBoxRecorder boxes;
  // The answers are used in order, one per box: OK for the blank name, OK for the invalid name, No
  // to the first replace question, Yes to the second.
  boxes.Answer(IDOK);
  boxes.Answer(IDOK);
  boxes.Answer(IDNO);
  boxes.Answer(IDYES);
  // A refused name puts the focus back on the edit box, which opens the on-screen keyboard; each
  // one is cancelled so the run goes on.
  uitest::KeyboardWatch keyboards([](CInputDlg* kb) { uitest::Click(kb, IDCANCEL); });
  CDeviceModeSetNameDlg dlg;
  dlg.m_strFolder = folder;
  dlg.m_strName = u"first";
  std::vector<bool> open;
  INT_PTR r = uitest::RunModal(dlg, [&] {
    // Each of the three entries is refused: blanks only, a backslash, and a duplicate whose
    // replacement is declined. The dialog must still be showing after each one.
    for (const char16_t* name : {u"   ", u"a\\b", u"old"}) {
      dlg.SetDlgItemText(1006, name);
      uitest::Click(&dlg, IDOK);
      open.push_back(dlg.IsWindowVisible());
    }
    // The padding is trimmed, so this is "old" again. This time the queued Yes lets the dialog
    // close with OK.
    dlg.SetDlgItemText(1006, u"  old  ");
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(IDOK, r);
  EXPECT_EQ((std::vector<bool>{true, true, true}), open);
  // The stored name is the trimmed text and replaces the initial "first".
  EXPECT_EQ(CString(u"old"), dlg.m_strName);
  // There are four boxes, with the replace question appearing twice, once for each duplicate
  // attempt.
  const std::vector<CString> expected = {u"名称不能为空，请重新输入！", u"文件名无效!",
                                         u"已有相同名称的配置集存在，是否覆盖？", u"已有相同名称的配置集存在，是否覆盖？"};
  EXPECT_EQ(expected, boxes.Texts());
}

// Only the working mode is set. If the write fails, the ASSERT ends only this helper and the
// calling test goes on.
void WriteSet(const fs::path& folder, const std::string& name, int mode) {
  CGPSConfig set;
  Config_WorkingMode m;
  m.Mode = mode;
  set.SetWorkingMode(m);
  ASSERT_TRUE(set.Write(platform::ToDevicePath(folder / (name + ".set"))));
}

TEST_P(ConfigSetScreens, TheListShowsReadableSetsWithTheirModesAndDeletesWithoutAsking) {
  SharingFixture f("Sharing_SetList" + Screen());
  const fs::path folder = f.ProgramHost() / "InsConfig";
  fs::create_directories(folder);
  WriteSet(folder, "a", 0);
  WriteSet(folder, "base1", 1);
  WriteSet(folder, "rover1", 2);
  // Neither file may appear in the list: "broken.set" cannot be read as a set, and "other.txt"
  // lacks the ".set" ending. That leaves three rows.
  std::ofstream(folder / "broken.set") << "not a settings file";
  std::ofstream(folder / "other.txt") << "x";
  platform::testing::MessageBoxRecorder boxes;
  CDeviceModeSetDlg dlg(f.context, nullptr);
  std::map<std::string, std::string> rows;
  bool detailOpened = false;
  INT_PTR r = uitest::RunModal(dlg, [&] {
    for (int i = 0; i < dlg.m_list.GetItemCount(); ++i)
      rows[dlg.m_list.GetItemText(i, 0).ToUtf8()] = dlg.m_list.GetItemText(i, 1).ToUtf8();
    uitest::SaveScreenshot(&dlg, "modeset_list_30335_" + Screen());
    uitest::Click(&dlg, 1045);  // nothing selected: nothing happens
    EXPECT_EQ(3, dlg.m_list.GetItemCount());
    int base = -1;
    for (int i = 0; i < dlg.m_list.GetItemCount(); ++i)
      if (dlg.m_list.GetItemText(i, 0) == u"base1") base = i;
    ASSERT_GE(base, 0);
    dlg.m_list.SetItemState(base, LVIS_SELECTED, LVIS_SELECTED);
    // The detail dialog's first row, second column must show the same text the list shows for mode
    // 1.
    uitest::OnNextDialog<CDeviceModeSetDetailDlg>([&](CDeviceModeSetDetailDlg& detail) {
      detailOpened = detail.m_list.GetItemText(0, 1) == u"基站";
      uitest::Click(&detail, IDCANCEL);
    });
    uitest::Click(&dlg, 1002);
    // With a row selected, 1045 deletes at once. The count drops to 2, the file goes, and no box
    // is shown, as the final check confirms.
    uitest::Click(&dlg, 1045);
    EXPECT_EQ(2, dlg.m_list.GetItemCount());
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, r);
  // Modes 0, 1 and 2, written by WriteSet above, each map to their own text.
  const std::map<std::string, std::string> expected = {{"a", "静态"}, {"base1", "基站"}, {"rover1", "移动站"}};
  EXPECT_EQ(expected, rows);
  EXPECT_TRUE(detailOpened);
  EXPECT_FALSE(fs::exists(folder / "base1.set"));
  EXPECT_TRUE(boxes.Texts().empty());
}

// The instances are named "480x640" and "240x320", after the two screen sizes.
INSTANTIATE_TEST_SUITE_P(Screens, ConfigSetScreens,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

// A static set applied through the scripted receiver on a pty.
class ConfigSetApply : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    // socat supplies two linked ptys: the manager opens one end and the fake receiver sits on the
    // other.
    ASSERT_TRUE(pair.ok()) << "socat pty pair: " << pair.error();
    // This variable carries the pty's port end; the parameters set below select serial port 8 at
    // 57600 baud.
    setenv("SUITE_PORT_COM8", pair.PortDevice().c_str(), 1);
    Config_GPSParameter par = f.config.GetGPSParameter();
    par.InstrumentType = 0;
    par.CommunicatePar.SerialPort = {8, 57600};
    ASSERT_TRUE(f.config.SetGPSParameter(par));
    Config_WorkingMode w = f.config.GetWorkingMode();
    w.Mode = 2;
    w.Option.ElevationMask = 9;
    // All four satellite systems start on. The static set turns two of them off, which the apply
    // test allows as the only change outside the mode and Static part.
    w.SatelliteSystem = {1, 1, 1, 1};
    ASSERT_TRUE(f.config.SetWorkingMode(w));
    ASSERT_EQ(manage.SetGPSPar(par), 1);
    // Data received is posted as WM_GPS_RECEIVE_DATA to `window`, whose callback hands it back to
    // the manager.
    manage.SetGPSMessagePar(window.GetSafeHwnd(), WM_GPS_RECEIVE_DATA);
    TheFrameLink().gpsManage = &manage;
    f.context.manage = &manage;
  }
  void TearDown() override {
    // The global link is cleared first, so nothing reaches the manager through it while it closes
    // and before it is destroyed.
    TheFrameLink().gpsManage = nullptr;
    manage.Close(1, 0);
    unsetenv("SUITE_PORT_COM8");
  }
  // GPS.cfg in the project's config folder is mapped to its host path so that Leaves and ReadBytes
  // can open it.
  fs::path ProjectFile() const { return platform::MapDevicePath((f.project.GetConfigPath() + u"GPS.cfg").str()); }

  // The members are built in this order and destroyed in reverse. `window` captures `this` and
  // calls into `manage`, which is declared before it.
  SharingFixture f{"Sharing_Apply"};
  platform::testing::PtyPair pair;
  CGPSManage manage;
  platform::MessageWindow window{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_GPS_RECEIVE_DATA) manage.Process_RevData_GPS(w, l);
    return 0;
  }};
};

CGPSConfig StaticSet() {
  CGPSConfig set;
  Config_WorkingMode m;
  m.Mode = 0;
  m.Static.CutAngle = 12;
  // Sent as "4.50", with two decimals.
  m.Static.PDOPThreshold = 4.5;
  m.Static.PointName = u"S1";
  // Metres go out as millimetres: 1.5 becomes "ANT_HEIGHT,1500", and height 1.4 with measure mode
  // 0 becomes "ANT_MEASURE,0|1400".
  m.Static.Antenna.AntennaHeight = 1.5;
  m.Static.Antenna.MeasureMode = 0;
  m.Static.Antenna.MeasureHeight = 1.4;
  // A rate of 1000 is sent as "1Hz".
  m.Static.SampleRate = 1000;
  m.Static.AutoRecord = 1;
  m.Option.ElevationMask = 33;  // not applied: a static set brings only its Static part
  m.DataLink.Type = 2;
  // The expected lines below enable GPS and BeiDou and disable GLONASS and SBAS.
  m.SatelliteSystem = {1, 0, 0, 1};
  set.SetWorkingMode(m);
  return set;
}

TEST_F(ConfigSetApply, AStaticSetChangesOnlyTheModeStaticAndSwitchesAfterEveryAcknowledgement) {
  // The fake receiver answers GETALL with the given reply and logs every line it receives.
  FakeReceiver rx(pair.PeerDevice(), {"--reply", "GETALL=@GNSS,GET,BLUETOOTH.MODEL,R4"});
  ASSERT_TRUE(rx.Ready()) << rx.Error();
  ASSERT_EQ(manage.Open(), 1);
  const auto before = Leaves(ProjectFile());
  // The manager's own mode is kept to show at the end that applying a set never changes it.
  const int managerMode = manage.GetWorkingMode().Mode;
  QTimer tick;
  // The manager's timer work runs every 100 ms while the apply waits inside its progress dialog.
  QObject::connect(&tick, &QTimer::timeout, [&] { manage.Process_OnTimer(); });
  tick.start(100);
  // The progress dialog gets up to 20 s to finish or close by itself, and is cancelled if it is
  // still showing after that.
  uitest::OnNextDialog<CProgressDlg>([](CProgressDlg& dlg) {
    uitest::PumpUntil([&] { return !dlg.m_bRunning || !dlg.IsWindowVisible(); }, 20000);
    if (dlg.IsWindowVisible()) uitest::Click(&dlg, IDCANCEL);
  });
  // Only lines received after this mark belong to the apply.
  const size_t first = rx.Lines().size();
  ASSERT_TRUE(ApplyConfigurationSet(manage, f.config, StaticSet(), nullptr));
  tick.stop();
  const std::vector<std::string> expectedLines = {
      "SET,DEVICE.SYS_MODE,STATIC", "SET,DEVICE.RECORD.CUTANGLE,12", "SET,DEVICE.RECORD.PDOP_THRESHOLD,4.50",
      "SET,DEVICE.RECORD.POINTNAME,S1", "SET,DEVICE.ANT_HEIGHT,1500", "SET,DEVICE.ANT_MEASURE,0|1400",
      "SET,DEVICE.RECORD.INTERVAL,1Hz", "SET,DEVICE.RECORD.AUTO_REC,YES", "GETALL", "SET,GPS.GPS,ENABLE",
      "SET,GPS.GLONASS,DISABLE", "SET,GPS.SBAS,DISABLE", "SET,GPS.BEIDOU,ENABLE"};
  ASSERT_TRUE(uitest::PumpUntil([&] { return rx.Logged("SET,GPS.BEIDOU,ENABLE"); }));
  std::vector<std::string> sent;
  const std::vector<std::string> all = rx.Lines();
  // Only SET lines and GETALL are kept, and an immediate repeat counts once: "SET,A", "SET,A",
  // "SET,B" keeps "SET,A", "SET,B".
  for (size_t i = first; i < all.size(); ++i)
    if ((all[i].rfind("SET,", 0) == 0 || all[i] == "GETALL") && (sent.empty() || sent.back() != all[i]))
      sent.push_back(all[i]);
  // In that order; the manager's own tick commands may fall in between, but
  // no line of another mode.
  size_t next = 0;
  // `next` moves on only when the expected line comes up. Extra lines may sit in between, but the
  // expected ones must appear in order.
  for (const std::string& line : sent) {
    if (next < expectedLines.size() && line == expectedLines[next]) ++next;
    EXPECT_EQ(std::string::npos, line.find("SYS_MODE,ROVER")) << line;
    EXPECT_EQ(std::string::npos, line.find("SYS_MODE,BASE")) << line;
  }
  EXPECT_EQ(expectedLines.size(), next) << testing::PrintToString(sent);

  const auto after = Leaves(ProjectFile());
  std::vector<std::string> changed;
  for (const auto& [path, value] : after)
    if (before.count(path) == 0 || before.at(path) != value) changed.push_back(path);
  // Leaves that vanished from the file are never listed, because only the paths in `after` are
  // walked.
  for (const std::string& path : changed) {
    const bool allowed = path == "HEAD/GPSConfig/WorkingMode" || path.rfind("HEAD/GPSConfig/Static/", 0) == 0 ||
                         path == "HEAD/GPSConfig/SatelliteSystem/UseGlonass" || path == "HEAD/GPSConfig/SatelliteSystem/UseSBAS";
    EXPECT_TRUE(allowed) << path << ": " << before.at(path) << " -> " << after.at(path);
  }
  EXPECT_EQ("0", after.at("HEAD/GPSConfig/WorkingMode"));
  EXPECT_EQ("S1", after.at("HEAD/GPSConfig/Static/PointName"));
  // The stored elevation mask keeps its 9, not the set's 33.
  EXPECT_EQ(9, f.config.GetWorkingMode().Option.ElevationMask);
  EXPECT_EQ(managerMode, manage.GetWorkingMode().Mode) << "the manager never takes a set";
}

TEST_F(ConfigSetApply, AnUnansweredCommandStoresNothing) {
  // The receiver never answers the point name line, so the apply cannot complete. The progress
  // window here is 30 s, not 20.
  FakeReceiver rx(pair.PeerDevice(), {"--ignore", "SET,DEVICE.RECORD.POINTNAME,S1"});
  ASSERT_TRUE(rx.Ready()) << rx.Error();
  ASSERT_EQ(manage.Open(), 1);
  const std::string before = ReadBytes(ProjectFile());
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { manage.Process_OnTimer(); });
  tick.start(100);
  uitest::OnNextDialog<CProgressDlg>([](CProgressDlg& dlg) {
    uitest::PumpUntil([&] { return !dlg.m_bRunning || !dlg.IsWindowVisible(); }, 30000);
    if (dlg.IsWindowVisible()) uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_FALSE(ApplyConfigurationSet(manage, f.config, StaticSet(), nullptr));
  tick.stop();
  // The project file must be byte for byte what it was before the apply.
  EXPECT_EQ(before, ReadBytes(ProjectFile()));
}

}  // namespace

namespace {

// The second controller of the sharing test below, as the child
// "shared_set <service port> <set name>": with its own project and receiver
// it fetches the shared set from the service and applies it. The apply
// fixture's set-up runs outside any test, so its failures count here.
class SharedSetChild : public ConfigSetApply {
 public:
  int Run(int port, const std::string& name) {
    // No gtest runner drives this object, so Run calls SetUp and TearDown itself. A fatal failure
    // in SetUp skips Apply, and any failure makes the exit code 1.
    SetUp();
    if (!HasFatalFailure()) Apply(port, name);
    TearDown();
    return HasFailure() ? 1 : 0;
  }

 private:
  // Defined empty only because Test declares TestBody pure virtual.
  void TestBody() override {}
  void Apply(int port, const std::string& name) {
    f.UseService(port);
    FakeReceiver rx(pair.PeerDevice(), {"--reply", "GETALL=@GNSS,GET,BLUETOOTH.MODEL,R4"});
    ASSERT_TRUE(rx.Ready()) << rx.Error();
    ASSERT_EQ(manage.Open(), 1);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { manage.Process_OnTimer(); });
    tick.start(100);
    // The download dialog must be of file type 6. It fetches the list and downloads the named
    // file, and its progress handler is registered before it is cancelled, which returns control
    // to the apply.
    uitest::OnNextDialog<CDeviceNetFileDownloadDlg>([&](CDeviceNetFileDownloadDlg& dlg) {
      EXPECT_EQ(6, dlg.m_nFileType);
      EXPECT_TRUE(SharingFixture::GetDownloadList(dlg));
      EXPECT_TRUE(SharingFixture::Download(dlg, CString::FromUtf8(name)));
      uitest::OnNextDialog<CProgressDlg>([](CProgressDlg& progress) {
        uitest::PumpUntil([&] { return !progress.m_bRunning || !progress.IsWindowVisible(); }, 20000);
        if (progress.IsWindowVisible()) uitest::Click(&progress, IDCANCEL);
      });
      uitest::Click(&dlg, IDCANCEL);
    });
    ASSERT_TRUE(ApplySharedConfigurationSet(f.context, nullptr));
    tick.stop();
    // Mode 0 and point name "S1" come from the set the parent stored and uploaded.
    EXPECT_EQ(0, f.config.GetWorkingMode().Mode);
    EXPECT_EQ(CString(u"S1"), f.config.GetWorkingMode().Static.PointName);
    EXPECT_TRUE(rx.Logged("SET,DEVICE.RECORD.POINTNAME,S1"));
    // The parent looks for this line in the child's merged output.
    std::printf("shared set applied: %s\n", (f.project.GetSharePath() + CString::FromUtf8(name)).ToUtf8().c_str());
  }
};

TEST_CHILD(shared_set) {
  // argv[1] is the service port and argv[2] the set file name; any other count exits with 2.
  if (argc != 3) return 2;
  return SharedSetChild().Run(std::atoi(argv[1]), argv[2]);
}

TEST(ConfigSetShare, ASharedSetGoesUpAndIsAppliedByAnotherController) {
  uitest::EnsureApp();
  FileService service;
  ASSERT_TRUE(service.Ready());
  SharingFixture f("Sharing_Share");
  f.UseService(service.Port());
  // The stored mode is the static set, so the shared file carries "S1", which the child later
  // checks.
  f.config.SetWorkingMode(StaticSet().GetWorkingMode());
  const CGPSPositionData fix = FixOn(2015, 3, 7);
  f.context.currentPosition = &fix;
  // The proposed name uses the 2015-03-07 fix and the Share kind, in the project's share folder.
  const CString setPath = ConfigSetPath(f.project.GetSharePath(), u"P1_Share_20150307");
  uitest::OnNextDialog<CDeviceNetFileUploadDlg>([&](CDeviceNetFileUploadDlg& dlg) {
    EXPECT_EQ(7, dlg.m_nFileType);
    EXPECT_TRUE(SharingFixture::WaitForNetwork(dlg));
    uitest::OnNextDialog<CSelectFileDlg>([&](CSelectFileDlg& chooser) {
      // The chooser opens from the upload dialog and selects the just-written set.
      EXPECT_TRUE(chooser.m_tree.SelectPath(setPath));
      uitest::Click(&chooser, IDOK);
    });
    uitest::Click(&dlg, 1209);
    // The wait ends once no upload is pending and the dialog's state is not 4, or after 20 s.
    EXPECT_TRUE(uitest::PumpUntil([&] { return !dlg.m_bUploadPending && dlg.State() != 4; }, 20000));
    uitest::Click(&dlg, IDCANCEL);
  });
  ASSERT_TRUE(ShareConfigurationSet(f.context, nullptr));
  const fs::path uploaded = service.Root() / "P1_Share_20150307.set";
  ASSERT_TRUE(fs::exists(uploaded)) << service.Log();
  // The service's copy must hash the same as the local set.
  EXPECT_EQ(Sha256(platform::MapDevicePath(setPath.str())), Sha256(uploaded));

  int status = -1;
  // The child runs headless with the port and file name, and stderr is merged so any failure shows
  // in `out`.
  const std::string out = RunCommand("QT_QPA_PLATFORM=offscreen " + platform::testing::ChildCommand("shared_set") + " " +
                                         std::to_string(service.Port()) + " P1_Share_20150307.set 2>&1",
                                     &status);
  EXPECT_EQ(0, status) << out;
  EXPECT_NE(std::string::npos, out.find("shared set applied")) << out;
}

TEST(ConfigSetShare, ASetThatCannotBeWrittenIsToldAndNothingIsUploaded) {
  uitest::EnsureApp();
  SharingFixture f("Sharing_ShareFail");
  // Without the share folder the set cannot be written, so sharing must stop after a single
  // failure box.
  fs::remove_all(f.ShareHost());
  platform::testing::MessageBoxRecorder boxes;
  // Were the upload opened, nobody would close it and the test would not end.
  EXPECT_FALSE(ShareConfigurationSet(f.context, nullptr));
  EXPECT_EQ(std::vector<CString>{u"配置集保存失败！"}, boxes.Texts());
}

}  // namespace

namespace {

TEST_F(ConfigSetApply, ApplyInTheListSendsTheSelectedSetAndClosesTheList) {
  FakeReceiver rx(pair.PeerDevice(), {"--reply", "GETALL=@GNSS,GET,BLUETOOTH.MODEL,R4"});
  ASSERT_TRUE(rx.Ready()) << rx.Error();
  ASSERT_EQ(manage.Open(), 1);
  const fs::path folder = f.ProgramHost() / "InsConfig";
  fs::create_directories(folder);
  // With a single set in the folder, row 0 is that set.
  ASSERT_TRUE(StaticSet().Write(platform::ToDevicePath(folder / "S.set")));
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { manage.Process_OnTimer(); });
  tick.start(100);
  CDeviceModeSetDlg dlg(f.context, nullptr);
  INT_PTR r = uitest::RunModal(dlg, [&] {
    // Pressing OK with no row selected neither applies nor closes.
    uitest::Click(&dlg, IDOK);  // nothing selected: stays
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    uitest::OnNextDialog<CProgressDlg>([](CProgressDlg& progress) {
      uitest::PumpUntil([&] { return !progress.m_bRunning || !progress.IsWindowVisible(); }, 20000);
      if (progress.IsWindowVisible()) uitest::Click(&progress, IDCANCEL);
    });
    uitest::Click(&dlg, IDOK);
  });
  tick.stop();
  EXPECT_EQ(IDOK, r);
  // Mode 0 and "S1" come from the selected set, now stored.
  EXPECT_EQ(0, f.config.GetWorkingMode().Mode);
  EXPECT_EQ(CString(u"S1"), f.config.GetWorkingMode().Static.PointName);
}

TEST(ConfigSetSave, AFolderThatCannotBeMadeIsToldAndNothingIsAsked) {
  uitest::EnsureApp();
  SharingFixture f("Sharing_NoFolder");
  // A file where the folder's parent should be.
  fs::remove_all(f.ProgramHost());
  // With a plain file in place of ProgramHost, no folder can be created under it.
  std::ofstream(f.ProgramHost()) << "not a folder";
  platform::testing::MessageBoxRecorder boxes;
  // Were the name dialog opened, nobody would close it and the test would not end.
  EXPECT_FALSE(SaveConfigurationSet(f.context, f.config.GetWorkingMode(), ConfigSetKind::Base, nullptr, nullptr));
  EXPECT_EQ(std::vector<CString>{u"创建配置文件夹失败，不能保存配置集！"}, boxes.Texts());
  // The file is removed so it does not stay where the folder should be.
  fs::remove(f.ProgramHost());
}

}  // namespace
