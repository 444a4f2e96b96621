// The controller's built-in Hemisphere board set up through its own screen
// on a pty: the "$J" lines and their pauses on a virtual clock, followed by
// the board's command set's own cut-off and differential-mode writes, and
// the base sequence with the caster upload opened, its settings changed and
// closed without starting.
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/FrameLink.h"
#include "common/ProgressDlg.h"
#include "datalink/DeviceDataLinkNetworkCORSDlg.h"
#include "datalink/DeviceDatalinkExtendsourceNtripHandDlg.h"
#include "platform/Message.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "receiver/DeviceModeHandBaseDlg.h"
#include "receiver/GPSConfig.h"
#include "receiver/HandDeviceModeDlg.h"
#include "satwire/GPSCommand_Hemisphere.h"
#include "satwire/GPSManage.h"
#include "support/FakeReceiver.h"
#include "support/UiHarness.h"
#include "workmode/WorkModeTyping.h"

namespace {

// Fixture that joins a CGPSManage to one end of a socat pty pair and a FakeReceiver to the other.
// Pauses that the command set or the dialogs request are appended to `clock` instead of being
// waited out.
class HandBoard : public ::testing::Test {
 protected:
  // The board id and the port device are set as environment variables before any manager or dialog
  // is built. SUITE_PORT_COM9 matches the serial port 9 that Connect configures. The ASSERT stops
  // the test here if socat could not make the pair.
  void SetUp() override {
    uitest::EnsureApp();
    setenv("SATWIRE_GPS_BOARD_ID", "188", 1);
    ASSERT_TRUE(pair.ok()) << "socat pty pair: " << pair.error();
    setenv("SUITE_PORT_COM9", pair.PortDevice().c_str(), 1);
    // The device-side folder is created on disk before the config is pointed at it, as both its
    // current and its default folder.
    std::filesystem::create_directories(uitest::DeviceRoot() / "HB" / "P");
    config.SetFolder(u"\\HB\\P");
    config.SetDefaultFolder(u"\\HB\\P");
    // The context holds raw pointers to the fixture's own manager and config. Any dialog given a
    // copy of it works on these objects, so the fixture must outlive every dialog.
    context.manage = &manage;
    context.config = &config;
  }
  // Connect published `&manage` on the frame link, so that pointer is cleared before the manager
  // closes. Both variables are then removed so later tests start without them.
  void TearDown() override {
    TheFrameLink().gpsManage = nullptr;
    manage.Close(1, 0);
    unsetenv("SUITE_PORT_COM9");
    unsetenv("SATWIRE_GPS_BOARD_ID");
  }
  // Sets the instrument type, port 9 at 19200 baud and differential port 2 at 38400, stores and
  // applies the parameters, routes receive notifications to `window`, then opens the port. Each
  // step is asserted, so a failure ends the test before any dialog runs.
  void Connect(int type) {
    Config_GPSParameter par = config.GetGPSParameter();
    par.InstrumentType = type;
    par.CommunicatePar.SerialPort = {9, 19200};
    par.DifferentialSerialPort = {2, 38400};
    ASSERT_TRUE(config.SetGPSParameter(par));
    ASSERT_EQ(manage.SetGPSPar(par), 1);
    manage.SetGPSMessagePar(window.GetSafeHwnd(), WM_GPS_RECEIVE_DATA);
    TheFrameLink().gpsManage = &manage;
    ASSERT_EQ(manage.Open(), 1);
    ASSERT_NE(nullptr, manage.GetGPSCommand());
    // The sleeper is installed only after Open has returned a command set, so pauses inside Open
    // itself never reach `clock`.
    manage.GetGPSCommand()->SetSleeper([this](DWORD ms) { clock.push_back(ms); });
  }
  // Waits until the receiver has the given number of bytes from `from` on.
  std::string Received(const FakeReceiver& rx, size_t from, size_t count) {
    // Waits up to 5000 ms for `count` bytes past `from`, then pumps 200 ms more so trailing bytes
    // land too. It returns everything after `from`, which can be more than `count`, or an empty
    // string if nothing arrived past `from`.
    uitest::PumpUntil([&] { return rx.Raw().size() >= from + count; }, 5000);
    uitest::Pump(200);
    const std::string raw = rx.Raw();
    return raw.size() > from ? raw.substr(from) : std::string();
  }

  // Records every message box raised during a test; Answer scripts the reply the boxes get.
  platform::testing::MessageBoxRecorder boxes;
  // PortDevice goes to the manager through SUITE_PORT_COM9; PeerDevice goes to each test's
  // FakeReceiver.
  platform::testing::PtyPair pair;
  CGPSManage manage;
  CGPSConfig config;
  ReceiverLinkContext context;
  // Virtual clock: one entry per requested pause, in milliseconds, in call order.
  std::vector<DWORD> clock;
  // Hidden window whose procedure hands WM_GPS_RECEIVE_DATA straight to the manager's receive
  // handler, with wParam and lParam unchanged.
  platform::MessageWindow window{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_GPS_RECEIVE_DATA) manage.Process_RevData_GPS(w, l);
    return 0;
  }};
};

// Rover path for type 33. The dialog sends one "$J" line per changed setting, then the base-off
// line, then whatever the command set writes. The second half makes the same writes directly and
// compares both the bytes and the pauses.
TEST_F(HandBoard, RoverSendsTheChangedSystemsThenTheCommandSetsWrites) {
  // No scripted replies: the receiver only logs what it is sent.
  FakeReceiver rx(pair.PeerDevice(), {});
  ASSERT_TRUE(rx.Ready());
  Connect(33);
  Config_WorkingMode stored;
  // This stored record is what the dialog compares against, so only the edits made in the form
  // below count as changes.
  stored.SatelliteSystem = {1, 1, 0, 0};
  stored.Option = {10, 0, 0, CString()};
  stored.SBAS = {0, u"129", u"137"};
  config.SetWorkingMode(stored);
  // Byte offset taken after Open, so start-up traffic is left out of every comparison.
  const size_t from = rx.Raw().size();

  CHandDeviceModeDlg dlg;
  dlg.m_Context = context;
  dlg.m_Sleep = [this](DWORD ms) { clock.push_back(ms); };
  // The form is opened through control 1203. It gets 15 in control 1042 and ticks on 1079 and 1078
  // before its OK, and then the handheld dialog is confirmed.
  uitest::RunModal(dlg, [&] {
    EXPECT_FALSE(dlg.GetDlgItem(1202)->IsWindowEnabled()) << "type 33 has no base";
    uitest::OnNextDialog<CDeviceModeHandBaseDlg>([](CDeviceModeHandBaseDlg& d) {
      d.m_pageOption.GetDlgItem(1042)->SetWindowText(u"15");
      static_cast<CButton*>(d.m_pageSatellite.GetDlgItem(1079))->SetCheck(BST_CHECKED);
      static_cast<CButton*>(d.m_pageSatellite.GetDlgItem(1078))->SetCheck(BST_CHECKED);
      uitest::Click(&d, IDOK);
    });
    uitest::Click(&dlg, 1203);
    uitest::Click(&dlg, IDOK);
  });
  // Three system lines, two differential-include lines, then the base-off line, each ended by CR
  // LF.
  const std::string lines =
      "$JMODE,GPSOFF,NO\r\n$JMODE,GLOOFF,NO\r\n$JMODE,BDSOFF,NO\r\n$JDIFF,INCLUDE,SBAS\r\n$JDIFF,INCLUDE,EDIF\r\n"
      "$JMODE,BASE,NO\r\n";
  // One 100 ms pause follows each changed-setting line and 500 ms follows the base-off line.
  // Entries past the sixth belong to the command set's own writes and are kept as setPauses.
  const std::vector<DWORD> pauses = {100, 100, 100, 100, 100, 500};
  ASSERT_GE(clock.size(), pauses.size());
  EXPECT_EQ(pauses, std::vector<DWORD>(clock.begin(), clock.begin() + 6));
  const std::vector<DWORD> setPauses(clock.begin() + 6, clock.end());
  // Waits for the expected lines plus at least 10 more bytes. Everything after `lines` in `first`
  // is the command set's own output.
  const std::string first = Received(rx, from, lines.size() + 10);
  ASSERT_EQ(lines, first.substr(0, lines.size()));

  // The same cut-off and differential mode written by the command set itself.
  const Config_WorkingMode w = config.GetWorkingMode();
  // The stored mode now reflects the form's edits: differential type 7, cut-off 15, mode 2 and the
  // BeiDou flag on.
  EXPECT_EQ(7, w.Option.DifferentialType) << "SBAS switched on";
  EXPECT_EQ(15, w.Option.ElevationMask);
  EXPECT_EQ(2, w.Mode);
  EXPECT_EQ(1, w.SatelliteSystem.UseBeiDou);
  // New offset and an empty clock, so only the direct writes' bytes and pauses are measured.
  const size_t again = rx.Raw().size();
  clock.clear();
  // Same values as the dialog run: cut-off 15, type 7, the differential port's 38400 baud and PRNs
  // 129 and 137. Their output must match byte for byte what followed the dialog's lines.
  manage.GetGPSCommand()->SetCutoffAngle(15);
  manage.GetGPSCommand()->SetDifferentialMode(7, 38400, 129, 137);
  // Waits for exactly as many bytes as the dialog run produced after its lines.
  const std::string direct = Received(rx, again, first.size() - lines.size());
  EXPECT_EQ(direct, first.substr(lines.size()));
  EXPECT_EQ(setPauses, clock);

  // Nothing changed: "$JMODE,BASE,NO" alone before the command set's writes.
  const size_t third = rx.Raw().size();
  // Second run on the same dialog object. The form is confirmed without edits, so no
  // changed-setting lines are expected.
  clock.clear();
  uitest::RunModal(dlg, [&] {
    uitest::OnNextDialog<CDeviceModeHandBaseDlg>([](CDeviceModeHandBaseDlg& d) { uitest::Click(&d, IDOK); });
    uitest::Click(&dlg, 1203);
    uitest::Click(&dlg, IDOK);
  });
  // 16 is the length of "$JMODE,BASE,NO\r\n": 14 characters plus CR LF. The wait also covers the
  // command set's writes that follow.
  const std::string plain = Received(rx, third, 16 + direct.size());
  EXPECT_EQ("$JMODE,BASE,NO\r\n", plain.substr(0, 16));
  // With no changed-setting lines, the first recorded pause is the 500 ms after the base-off line.
  EXPECT_EQ(500u, clock.front());
}

// Base path for type 31. Three "--reply" arguments pair a base or RTK command with the prompt the
// fake sends back. The dialog runs the sequence under a progress dialog, and the caster upload
// dialog opens afterwards.
TEST_F(HandBoard, BaseRunsTheSequenceAndTheUploadThenTheBinaryOutputs) {
  FakeReceiver rx(pair.PeerDevice(), {"--reply", "$JMODE,BASE,YES=$>", "--reply", "$JRTK,1,P=$>JRTK,1,OK", "--reply",
                                      "$JRTK,28,0=$>JRTK,28,OK"});
  ASSERT_TRUE(rx.Ready());
  Connect(31);
  Config_WorkingMode stored;
  stored.Option = {10, 1, 0, CString()};
  stored.DataLink.Network.Ntrip.MountPoint = u"OLD";
  config.SetWorkingMode(stored);
  // The manager's own start-up of the board goes first.
  for (int i = 0; i < 35; ++i) manage.Process_OnTimer();
  uitest::PumpUntil([&] { return rx.Logged("$JSAVE"); });
  uitest::Pump(300);
  clock.clear();
  const size_t from = rx.Lines().size();
  // A 100 ms timer keeps calling Process_OnTimer, so the manager's timed work goes on while the
  // dialogs are modal.
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { manage.Process_OnTimer(); });
  tick.start(100);

  CHandDeviceModeDlg dlg;
  dlg.m_Context = context;
  dlg.m_Sleep = [this](DWORD ms) { clock.push_back(ms); };
  // The caster upload opens after the sequence: the user changes the
  // caster's password in its settings and closes it without starting.
  int uploads = 0;
  CString openedOn, mountPoint;
  // Every box in this test is answered Yes; the only one expected is checked at the end.
  boxes.Answer(IDYES);
  uitest::RunModal(dlg, [&] {
    // Control 1043 is emptied; the stored record later shows the site ID as "0".
    uitest::OnNextDialog<CDeviceModeHandBaseDlg>([](CDeviceModeHandBaseDlg& d) {
      d.m_pageStart.GetDlgItem(1043)->SetWindowText(u"");
      uitest::Click(&d, IDOK);
    });
    // Waits up to 20 s for the progress dialog to stop running or hide, then arms the upload
    // handler. It cancels the progress window only if it is still shown.
    uitest::OnNextDialog<CProgressDlg>([&](CProgressDlg& p) {
      uitest::PumpUntil([&] { return !p.m_bRunning || !p.IsWindowVisible(); }, 20000);
      // The upload dialog records its mount point and opens its settings through 1011. Control
      // 1088 is read there, the password is changed to "newpass" and confirmed, and then the
      // upload is cancelled.
      uitest::OnNextDialog<CDeviceDatalinkExtendsourceNtripHandDlg>([&](CDeviceDatalinkExtendsourceNtripHandDlg& up) {
        ++uploads;
        openedOn = up.m_NtripPar.MountPoint;
        uitest::OnNextDialog<CDeviceDataLinkNetworkCORSDlg>([&](CDeviceDataLinkNetworkCORSDlg& settings) {
          mountPoint = workmodetest::TextOf(&settings, 1088);
          settings.SetDlgItemText(1027, u"newpass");
          uitest::Click(&settings, IDOK);
        });
        uitest::Click(&up, 1011);
        uitest::Click(&up, IDCANCEL);
      });
      if (p.IsWindowVisible()) uitest::Click(&p, IDCANCEL);
    });
    // 1202 opens the base form; OK then closes the handheld dialog.
    uitest::Click(&dlg, 1202);
    uitest::Click(&dlg, IDOK);
  });
  // The board's own start-up sent "$JBIN,209,1" already: wait for the one
  // that follows the sequence.
  ASSERT_TRUE(uitest::PumpUntil([&] {
    // Searches only from `from` on, clamped to the log's size, so the "$JBIN,209,1" sent during
    // start-up is not counted.
    const auto lines = rx.Lines();
    return std::find(lines.begin() + std::min(from, lines.size()), lines.end(), "$JBIN,209,1") != lines.end();
  }));
  // Keeps lines from `from` on, dropping every "$JBIN,5,1" and any line equal to the one kept just
  // before it. For example, "$JRTK,1,P", "$JRTK,1,P", "$JBIN,5,1", "$JRTK,28,0" becomes
  // "$JRTK,1,P", "$JRTK,28,0".
  std::vector<std::string> sent;
  const auto all = rx.Lines();
  for (size_t i = from; i < all.size(); ++i)
    if (all[i] != "$JBIN,5,1" && (sent.empty() || sent.back() != all[i])) sent.push_back(all[i]);
  const std::vector<std::string> expected = {"$JOFF",        "$JBIN,1,1",   "$JMODE,BASE,YES", "$JASC,CMR,1",
                                             "$JRTK,1,P",    "$JRTK,28,0",  "$JBIN,3,1",       "$JBIN,209,1"};
  EXPECT_EQ(expected, sent);
  EXPECT_EQ(1, uploads);
  EXPECT_EQ(CString(u"OLD"), openedOn) << "the upload works on the edited mode's caster";
  // Exactly one box is raised, with this text.
  EXPECT_EQ(std::vector<CString>{u"关闭窗口将退出基站发射,确定要退出吗？"}, boxes.Texts());
  const Config_WorkingMode w = config.GetWorkingMode();
  EXPECT_EQ(1, w.Mode);
  // The emptied ID field is stored as "0".
  EXPECT_EQ(CString(u"0"), w.Base.BaseSiteID);
  EXPECT_EQ(CString(u"newpass"), w.DataLink.Network.Ntrip.AccountPar.Password) << "copied back however the upload closed";
  // The stored mount point is whatever the settings dialog showed in control 1088.
  EXPECT_EQ(mountPoint, w.DataLink.Network.Ntrip.MountPoint);
  // Only the first three pauses are checked, each 100 ms.
  EXPECT_EQ((std::vector<DWORD>{100, 100, 100}), std::vector<DWORD>(clock.begin(), clock.begin() + 3));
}

// Without a command set (no receiver connected) the base is stored and
// nothing is sent; with receiver type 0 only the base antenna is stored.
TEST_F(HandBoard, BaseWithoutACommandSetIsStoredAndTypeZeroKeepsOnlyTheAntenna) {
  // Connect is never called, so there is no command set and the dialog can only store.
  ASSERT_EQ(nullptr, manage.GetGPSCommand());
  // Each type stores mode 2, site "3" and antenna height 1.0 again first, so nothing carries over
  // between the two passes.
  for (int type : {31, 0}) {
    SCOPED_TRACE(type);
    Config_GPSParameter par = config.GetGPSParameter();
    par.InstrumentType = type;
    ASSERT_TRUE(config.SetGPSParameter(par));
    Config_WorkingMode stored;
    stored.Mode = 2;
    stored.Base.BaseSiteID = u"3";
    ASSERT_TRUE(config.SetWorkingMode(stored));
    ASSERT_TRUE(config.SetBaseAntenna({0, 1.0, 0, 1.0}));
    clock.clear();
    CHandDeviceModeDlg dlg;
    dlg.m_Context = context;
    dlg.m_Sleep = [this](DWORD ms) { clock.push_back(ms); };
    uitest::RunModal(dlg, [&] {
      uitest::OnNextDialog<CDeviceModeHandBaseDlg>([](CDeviceModeHandBaseDlg& d) {
        // The form is given site ID 21 and antenna height 1.6.
        d.m_pageStart.GetDlgItem(1043)->SetWindowText(u"21");
        d.m_pageStart.m_BaseAntenna = {0, 1.6, 0, 1.6};
        uitest::Click(&d, IDOK);
      });
      uitest::Click(&dlg, 1202);
      uitest::Click(&dlg, IDOK);
    });
    // Both types store antenna 1.6. Type 31 also stores mode 1 and ID "21", while type 0 keeps
    // mode 2 and ID "3".
    EXPECT_DOUBLE_EQ(1.6, config.GetBaseAntenna().AntennaHeight);
    const Config_WorkingMode w = config.GetWorkingMode();
    EXPECT_EQ(type == 0 ? 2 : 1, w.Mode);
    EXPECT_EQ(CString(type == 0 ? u"3" : u"21"), w.Base.BaseSiteID);
    EXPECT_TRUE(clock.empty()) << "no pause: nothing was sent";
  }
}

// The recorded Crescent output ("$BIN" messages: "$BIN", id and length as
// little-endian 16-bit words, the payload, a 16-bit checksum, CR LF) holds
// one answer of the board to a command: "$>" and CR LF between two
// messages. The messages, whole, up to and around that answer.
struct RecordedAnswer {
  // `before` holds the last three whole messages ahead of the answer, `answer` the bytes up to the
  // next "$BIN", and `after` that next whole message.
  std::string before, answer, after;
};
// Walks messages from offset 0, each taking an 8-byte header plus `length` payload bytes plus 4
// trailing bytes, until the position no longer starts with "$BIN". That position is where the
// answer starts. Example: length 52 moves `at` from 0 to 64. All fields stay empty when fewer than
// three messages came first, when no later "$BIN" exists, or when fewer than 8 bytes remain.
RecordedAnswer FindRecordedAnswer(const std::string& d) {
  RecordedAnswer r;
  size_t at = 0;
  std::vector<size_t> starts;
  while (at + 8 <= d.size() && d.compare(at, 4, "$BIN") == 0) {
    // `<<` binds tighter than `|`, so byte 7 becomes the high byte. For example, bytes 0x34 and
    // 0x00 give 52.
    const size_t length = static_cast<unsigned char>(d[at + 6]) | static_cast<unsigned char>(d[at + 7]) << 8;
    starts.push_back(at);
    at += 8 + length + 4;
  }
  const size_t next = d.find("$BIN", at);
  if (starts.size() < 3 || next == std::string::npos || at + 8 > d.size()) return r;
  const size_t previous = starts[starts.size() - 3];
  const size_t length = static_cast<unsigned char>(d[next + 6]) | static_cast<unsigned char>(d[next + 7]) << 8;
  r.before = d.substr(previous, at - previous);
  r.answer = d.substr(at, next - at);
  r.after = d.substr(next, 8 + length + 4);
  return r;
}

// After "$JOFF" and "$JBIN,1,1" the board's position messages run while the
// base sequence waits for its answers: the recorded answer acknowledges a
// step alone and with the recorded message that followed it in one read.
TEST_F(HandBoard, TheBoardsRecordedAnswerAcknowledgesTheBaseStep) {
  const std::filesystem::path data = platform::testing::SharedData() / "rtklib" / "cres_20080526.bin";
  REQUIRE_DATA(data);
  std::ifstream in(data, std::ios::binary);
  // Reads the whole file, bytes included, into one string.
  const RecordedAnswer recorded = FindRecordedAnswer(std::string(std::istreambuf_iterator<char>(in), {}));
  ASSERT_EQ("$>\r\n", recorded.answer) << "the board's answer as recorded";
  // The following message's id word is 1, little-endian.
  ASSERT_EQ(0, recorded.after.compare(0, 6, std::string("$BIN\x01\x00", 6))) << "a position message follows it";

  // "$JMODE,BASE,YES" is passed with "--ignore", and the acknowledgement is fed by hand below from
  // the recorded bytes.
  FakeReceiver rx(pair.PeerDevice(), {"--ignore", "$JMODE,BASE,YES"});
  ASSERT_TRUE(rx.Ready());
  Connect(31);
  auto* command = dynamic_cast<CGPSCommand_Hemisphere*>(manage.GetGPSCommand());
  ASSERT_NE(nullptr, command);
  std::vector<CString> reports;
  // The text is copied out of the CommandProgress that wParam points to while the message is being
  // handled.
  platform::MessageWindow progress{[&](UINT m, WPARAM w, LPARAM) -> LRESULT {
    if (m == WM_COMMAND_PROGRESS) reports.push_back(reinterpret_cast<const CommandProgress*>(w)->Text);
    return 0;
  }};
  // Progress goes to this local window and is reset to null at the end, before the window goes out
  // of scope.
  manage.Cmd_SetMessagepar(progress.GetSafeHwnd(), WM_COMMAND_PROGRESS);
  struct Case {
    const char* what;
    std::string read;
  };
  int sent = 0;
  // The first case feeds the answer alone; the second feeds the answer and the following position
  // message in one buffer.
  for (const Case& c : {Case{"alone", recorded.answer}, Case{"before a message", recorded.answer + recorded.after}}) {
    SCOPED_TRACE(c.what);
    reports.clear();
    Config_WorkingMode w;
    w.Option.DifferentialType = 1;
    w.Base.BaseSiteID = u"0";
    // Queues the base step with type 1 and site "0", then starts it. `sent` counts starts, so each
    // case waits for one more "$JMODE,BASE,YES" line.
    command->Cmd_Set_Base(w.Base, w.Option, w.DataLink);
    ASSERT_EQ(1, manage.Cmd_Start(u"设置基站模式"));
    ++sent;
    ASSERT_TRUE(uitest::PumpUntil([&] {
      const auto lines = rx.Lines();
      return std::count(lines.begin(), lines.end(), "$JMODE,BASE,YES") >= sent;
    }));
    // The bytes go straight to the receive handler, with a pointer as wParam and a length as
    // lParam.
    manage.Process_RevData_GPS(reinterpret_cast<WPARAM>(c.read.data()), static_cast<LPARAM>(c.read.size()));
    EXPECT_NE(std::find(reports.begin(), reports.end(), CString(u"设置基站模式成功!")), reports.end());
    // Stops the run before the next case starts another.
    manage.Cmd_Stop();
  }
  manage.Cmd_SetMessagepar(nullptr, 0);
}

}  // namespace
