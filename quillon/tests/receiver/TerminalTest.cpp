// The port terminal: lines of a real receiver log fed in uneven blocks
// against Python's splitting, the edge cases of its line cutting, the preset
// file, and commands arriving byte for byte at the scripted receiver.
#include <gtest/gtest.h>

#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/InputDlg.h"
#include "platform/CodePage.h"
#include "platform/Message.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "support/FakeReceiver.h"
#include "receiver/GPSConfig.h"
#include "receiver/GPSTestDlg.h"
#include "receiver/KeyboardTyping.h"
#include "satwire/GPSManage.h"
#include "shell/FrameMessages.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;

// Reads the file in binary mode, so CR bytes survive for the comparison with Python's splitting; a
// file that cannot be opened yields an empty string.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Collects the lines the terminal lists, across the emptying past 500.
class ListWatch {
 public:
  explicit ListWatch(CGPSTestDlg& dlg) : dlg_(dlg) {}
  // Reads only the rows added since the last call. If the count has dropped below the rows already
  // seen, the list was emptied, so reading restarts at row 0. Example: seen_ is 501 and the list
  // now holds 1 row, so n=1 < 501, seen_ becomes 0 and row 0 is taken.
  void Take() {
    const int n = dlg_.m_listReceived.GetCount();
    if (n < seen_) seen_ = 0;
    for (int i = seen_; i < n; ++i) {
      CString s;
      dlg_.m_listReceived.GetText(i, s);
      lines.push_back(s.ToUtf8());
    }
    seen_ = n;
  }
  void Feed(const std::string& bytes) {
    // SendMessage is synchronous, so the dialog has handled the whole block before Take reads the
    // list. The pointer into bytes is valid only for the duration of the call.
    dlg_.SendMessage(WM_RECEIVER_DATA, reinterpret_cast<WPARAM>(bytes.data()), static_cast<LPARAM>(bytes.size()));
    Take();
  }
  std::vector<std::string> lines;

 private:
  CGPSTestDlg& dlg_;
  int seen_ = 0;
};

// Python's own splitting of the same bytes: the complete lines, empty ones
// left out (the log has no "$" inside a line).
std::vector<std::string> PythonLines(const fs::path& log) {
  // Starts at -1, so the EXPECT_EQ below fails unless RunCommand reports a zero exit status.
  int status = -1;
  // Decoding as latin-1 maps each byte to one character. The text is split on LF, and the last
  // piece is dropped because it has no LF after it. Empty lines are skipped, and CR is printed as
  // <CR> so getline keeps it visible. Example: "a\r\n\nb" splits to ["a\r","","b"], which gives
  // the single line "a<CR>".
  const std::string out = platform::testing::RunCommand(
      "/usr/bin/python3 -c \"import sys; d=open(sys.argv[1],'rb').read().decode('latin-1'); "
      "[print(l.replace(chr(13),'<CR>')) for l in d.split(chr(10))[:-1] if l]\" '" +
          log.string() + "'",
      &status);
  EXPECT_EQ(0, status);
  std::vector<std::string> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Rewrites list lines in the same <CR> notation as PythonLines. Searching again from the start is
// enough because the replacement contains no CR.
std::string ShowCR(std::string s) {
  for (size_t at; (at = s.find('\r')) != std::string::npos;) s.replace(at, 1, "<CR>");
  return s;
}

// The parameter is a screen size. TearDown puts back 480x640, the first of the instantiated sizes.
class Terminal : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    uitest::UseScreen(GetParam().first, GetParam().second);
  }
  void TearDown() override { uitest::UseScreen(480, 640); }
};

TEST_P(Terminal, ARealLogInUnevenBlocksListsPythonsLines) {
  const fs::path log = platform::testing::SharedData() / "gpsd" / "bu353-glonass.log";
  REQUIRE_DATA(log);
  const std::string bytes = ReadBytes(log);
  const std::vector<std::string> expected = PythonLines(log);
  ASSERT_GT(expected.size(), 100u);

  // The dialog writes its window handle into this slot. It is checked while the dialog is open and
  // again after it closes.
  HWND registered = nullptr;
  ReceiverContext context;
  context.receiverDataWindow = &registered;
  CGPSTestDlg dlg(context);
  std::vector<std::string> got;
  CString counter;
  bool registeredWhileOpen = false;
  uitest::RunModal(dlg, [&] {
    registeredWhileOpen = registered == dlg.GetSafeHwnd();
    ListWatch watch(dlg);
    // Cycling through eight block sizes cuts sentences at many different offsets. std::min clips
    // the final block, so every byte is fed exactly once. Example: the first three feeds cover
    // bytes 0 to 20.
    const size_t sizes[] = {1, 7, 13, 64, 333, 1024, 3, 250};
    for (size_t at = 0, i = 0; at < bytes.size(); ++i) {
      const size_t n = std::min(sizes[i % 8], bytes.size() - at);
      watch.Feed(bytes.substr(at, n));
      at += n;
    }
    got = watch.lines;
    // Control 1034 shows the received-byte counter. The check below expects it to equal the file
    // size.
    dlg.GetDlgItemText(1034, counter);
    uitest::SaveScreenshot(&dlg, "terminal_113_" + std::to_string(GetParam().first));
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_TRUE(registeredWhileOpen);
  EXPECT_EQ(nullptr, registered) << "the registration ends with the dialog";
  for (std::string& l : got) l = ShowCR(l);
  EXPECT_EQ(expected, got);
  EXPECT_EQ(CString(u"接收数据: ") + CString(std::to_string(bytes.size()).c_str()), counter);
}

TEST_P(Terminal, CutsAtLineEndsAndBeforeEveryDollar) {
  struct Case {
    const char* name;
    std::vector<std::string> blocks;
    std::vector<std::string> lines;
    int stopBefore;  // the stop button pressed before this block (-1: never)
  };
  const std::string a = "$GPGGA,1*00", b = "$GPRMC,2*00";
  // Example for the second case: "$GPGG", then "A,1*00\r\n", then "$GP" lists only a+"\r", and the
  // trailing "$GP" stays pending. In the fifth case, "\n\n\r\n" lists only the "\r" before the
  // last LF.
  const Case cases[] = {
      {"two sentences back to back, then a LF", {a + b, "\n"}, {a, b}, -1},
      {"a block ends inside a sentence", {a.substr(0, 5), a.substr(5) + "\r\n", b.substr(0, 3)}, {a + "\r"}, -1},
      {"a line end in the same block keeps a dollar inside the line", {"junk" + a + "\n"}, {"junk" + a}, -1},
      {"pending text is cut before a later dollar", {"junk", a, "\n"}, {"junk", a}, -1},
      {"empty lines are not listed", {"\n\n\r\n"}, {"\r"}, -1},
      {"a NUL does not cut the block", {std::string("$GP\0GGA,1\n", 10)}, {"$GPGGA,1"}, -1},
      {"stopped: counted, not listed", {a + "\n", b + "\n", a + "\n"}, {a}, 1},
  };
  // Each case gets a fresh dialog, so pending text from one case cannot leak into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReceiverContext context;
    CGPSTestDlg dlg(context);
    std::vector<std::string> got;
    CString counter, stopText;
    size_t total = 0;
    uitest::RunModal(dlg, [&] {
      ListWatch watch(dlg);
      for (size_t i = 0; i < c.blocks.size(); ++i) {
        // Button 1099 stops the listing. The blocks that follow are still added to the counter,
        // and the button's label switches to 显示.
        if (static_cast<int>(i) == c.stopBefore) uitest::Click(&dlg, 1099);
        watch.Feed(c.blocks[i]);
        total += c.blocks[i].size();
      }
      got = watch.lines;
      dlg.GetDlgItemText(1034, counter);
      dlg.GetDlgItemText(1099, stopText);
      uitest::Click(&dlg, IDOK);
    });
    EXPECT_EQ(c.lines, got);
    EXPECT_EQ(CString(u"接收数据: ") + CString(std::to_string(total).c_str()), counter);
    EXPECT_EQ(CString(c.stopBefore >= 0 ? u"显示" : u"停止"), stopText);
  }
}

// One block of 501 lines is listed in full. The next line empties the list before it is added, so
// the count falls to 1.
TEST_P(Terminal, EmptiesTheListPastFiveHundredLines) {
  ReceiverContext context;
  CGPSTestDlg dlg(context);
  int before = 0, after = 0, last = -1;
  uitest::RunModal(dlg, [&] {
    std::string block;
    for (int i = 0; i < 501; ++i) block += "$GPGSV," + std::to_string(i) + "\r\n";
    ListWatch watch(dlg);
    watch.Feed(block);
    before = dlg.m_listReceived.GetCount();
    watch.Feed("$GPGGA,new\n");
    after = dlg.m_listReceived.GetCount();
    last = dlg.m_listReceived.GetCurSel();
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(501, before);
  EXPECT_EQ(1, after);
  // GetCurSel of 0 on the one remaining row shows that the newest line is selected.
  EXPECT_EQ(0, last) << "the newest line is selected";
}

// Each run is named after the screen width, giving one suffix for 480 and one for 240.
INSTANTIATE_TEST_SUITE_P(Sizes, Terminal, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

TEST(TerminalPresets, ReadsCommandAndLabelPerLine) {
  // The label is stored as GBK bytes, as a preset file holds it, and ParsePresets must decode it
  // back to Unicode.
  const std::string gbk = platform::ToMultiByte(u"读取全部", CP_GBK);
  const std::string file = "GETALL;" + gbk + "\r\nset,gps.command,\"LOG VERSION\";board;extra\nLOGALL\n" +
                           "CRONLY;cr\rLAST;never offered";
  CStringArray commands, labels;
  // The file yields 4 entries. "LAST;never offered" has neither LF nor CR after it, so it is not
  // returned. A third ";extra" field on a line is dropped.
  CGPSTestDlg::ParsePresets(file, commands, labels);
  ASSERT_EQ(4, commands.GetSize());
  EXPECT_EQ(CString(u"GETALL"), commands[0]);
  EXPECT_EQ(CString(u"读取全部\r"), labels[0]) << "a CR before the LF stays in the label";
  EXPECT_EQ(CString(u"set,gps.command,\"LOG VERSION\""), commands[1]);
  EXPECT_EQ(CString(u"board"), labels[1]);
  EXPECT_EQ(CString(u"LOGALL"), commands[2]);
  EXPECT_EQ(CString(), labels[2]);
  EXPECT_EQ(CString(u"CRONLY"), commands[3]) << "with no LF left a CR ends the line";
  EXPECT_EQ(CString(u"cr"), labels[3]);

  struct Named {
    int type;
    const char16_t* file;
  };
  // Types 0 and 31 both map to the RTK file. The %s in each pattern stands for the folder that
  // PresetFileName leaves open.
  for (Named n : {Named{0, u"%s\\Gpscmd_RTK.txt"}, Named{1, u"%s\\Gpscmd_W3_S.txt"}, Named{4, u"%s\\Gpscmd_J4.txt"},
                  Named{5, u"%s\\Gpscmd_W3_C.txt"}, Named{31, u"%s\\Gpscmd_RTK.txt"}})
    EXPECT_EQ(CString(n.file), CGPSTestDlg::PresetFileName(n.type)) << n.type;
}

// The terminal on a real port: the manager reads the scripted receiver,
// a window stands in for the frame's forwarding of the raw bytes.
class TerminalOnPort : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    ASSERT_TRUE(pair.ok()) << "socat pty pair: " << pair.error();
    // Points COM9 at the pty's port side. The 9 in SerialPort below selects it.
    setenv("SUITE_PORT_COM9", pair.PortDevice().c_str(), 1);
    const fs::path program = uitest::DeviceRoot() / "TerminalProgram";
    fs::create_directories(program);
    // Instrument type 0 uses Gpscmd_RTK.txt, so the dialog offers these two presets. Their labels
    // are written in GBK.
    std::ofstream(program / "Gpscmd_RTK.txt", std::ios::binary)
        << "GETALL;" << platform::ToMultiByte(u"读取全部", CP_GBK) << "\n"
        << "set,gps.command,\"LOG VERSION\";" << platform::ToMultiByte(u"板卡指令", CP_GBK) << "\n";
    fs::create_directories(uitest::DeviceRoot() / "TerminalProject");
    config.SetFolder(u"\\TerminalProject");
    config.SetDefaultFolder(u"\\TerminalProgram");
    Config_GPSParameter par = config.GetGPSParameter();
    par.InstrumentType = 0;
    par.CommunicatePar.Type = 0;
    par.CommunicatePar.SerialPort = {9, 115200};
    ASSERT_TRUE(config.SetGPSParameter(par));
    ASSERT_EQ(manage.SetGPSPar(par), 1);
    // The manager delivers each received block to the window below as WM_GPS_RECEIVE_DATA.
    manage.SetGPSMessagePar(window.GetSafeHwnd(), WM_GPS_RECEIVE_DATA);
    context.manage = &manage;
    context.config = &config;
    context.receiverDataWindow = &registered;
    context.programFolder = u"\\TerminalProgram";
  }
  void TearDown() override {
    // The port is closed before the variable that names its device is removed.
    manage.Close(1, 0);
    unsetenv("SUITE_PORT_COM9");
  }

  platform::testing::PtyPair pair;
  CGPSManage manage;
  CGPSConfig config;
  HWND registered = nullptr;
  ReceiverContext context;
  // What the frame does with each block: the registered window first, then the manager.
  platform::MessageWindow window{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // The dialog's own handling runs before the manager consumes the block, in the same order as
    // the frame.
    if (m != WM_GPS_RECEIVE_DATA) return 0;
    if (registered) ::SendMessage(registered, WM_RECEIVER_DATA, w, l);
    manage.Process_RevData_GPS(w, l);
    return 0;
  }};
};

TEST_F(TerminalOnPort, SendsTypedAndWrappedCommandsByteForByte) {
  FakeReceiver rx(pair.PeerDevice(), {});
  ASSERT_TRUE(rx.Ready());
  ASSERT_EQ(manage.Open(), 1);
  platform::testing::MessageBoxRecorder boxes;
  CGPSTestDlg dlg(context);
  CString firstLabel, afterPick, shown;
  std::string raw;
  uitest::RunModal(dlg, [&] {
    // The first preset's label, decoded from the GBK file.
    dlg.m_comboPresets.GetLBText(dlg.m_comboPresets.GetCurSel(), firstLabel);
    // Choosing index 1 puts the second preset's command into edit 1035.
    uitest::ChooseCombo(&dlg, 1184, 1);
    dlg.GetDlgItemText(1035, afterPick);
    // The user types "getall" on the on-screen keyboard over the preset's text.
    uitest::OnNextKeyboard([](CInputDlg& k) { receivertest::TypeOnKeyboard(k, u"getall"); });
    // (The harness's pen events do not move the focus; the tap's focus is given here.)
    dlg.GetDlgItem(1035)->SetFocus();
    // Waits until the keyboard callback has replaced the preset text with "getall".
    uitest::PumpUntil([&] {
      CString t;
      dlg.GetDlgItemText(1035, t);
      return t == u"getall";
    });
    // Button 1025 sends. Lower-case text is wrapped as set,gps.command,"…", and the wrapped form
    // is shown in the edit, which is captured next.
    uitest::Click(&dlg, 1025);
    dlg.GetDlgItemText(1035, shown);
    // Waits until the wrapped command, ended by CRLF, has reached the receiver.
    uitest::PumpUntil([&] { return rx.Raw().find("\"getall\"\r\n") != std::string::npos; });
    // Typed in capitals the command goes as it stands.
    dlg.SetDlgItemText(1035, u"SET,GPS.COMMAND,\"LOG BESTPOSA\"");
    uitest::Click(&dlg, 1025);
    uitest::PumpUntil([&] { return rx.Raw().find("BESTPOSA\"\r\n") != std::string::npos; });
    raw = rx.Raw();
    // A closed port: the message, nothing sent.
    manage.Close(1, 0);
    // With the port closed, this click causes the single message box checked after the dialog
    // closes.
    uitest::Click(&dlg, 1025);
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(CString(u"读取全部"), firstLabel);
  EXPECT_EQ(CString(u"set,gps.command,\"LOG VERSION\""), afterPick);
  EXPECT_EQ(CString(u"set,gps.command,\"getall\""), shown);
  // The manager's own start-up lines may come first; the terminal's follow.
  const std::string sent = "set,gps.command,\"getall\"\r\nSET,GPS.COMMAND,\"LOG BESTPOSA\"\r\n";
  // Guards the substr below against a capture shorter than the expected tail.
  ASSERT_GE(raw.size(), sent.size());
  EXPECT_EQ(sent, raw.substr(raw.size() - sent.size()));
  // Only the click on the closed port shows a box. The two sends before it showed none.
  ASSERT_EQ(1u, boxes.Shown().size());
  EXPECT_EQ(CString(u"GPS串口数据发送失败！"), boxes.Texts()[0]);
}

TEST_F(TerminalOnPort, ListsAStreamedLogAsItArrives) {
  const fs::path log = platform::testing::SharedData() / "gpsd" / "bu353-glonass.log";
  REQUIRE_DATA(log);
  const std::vector<std::string> expected = PythonLines(log);
  // The port opens before the receiver starts talking.
  ASSERT_EQ(manage.Open(), 1);
  CGPSTestDlg dlg(context);
  std::vector<std::string> got;
  // m_lReceived counts bytes, so the wait ends once the whole file has arrived.
  const long total = static_cast<long>(fs::file_size(log));
  uitest::RunModal(dlg, [&] {
    ListWatch watch(dlg);
    // Created inside the dialog, after the port is open, so the stream starts only while the
    // terminal is listening.
    FakeReceiver rx(pair.PeerDevice(), {"--stream", log.string(), "--seed", "7"});
    // Taking rows on every poll keeps up with the list, so lines are collected before any emptying
    // past 500 removes them. The wait gives up after 20000.
    uitest::PumpUntil([&] {
      watch.Take();
      return dlg.m_lReceived >= total;
    }, 20000);
    watch.Take();
    got = watch.lines;
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(total, dlg.m_lReceived);
  for (std::string& l : got) l = ShowCR(l);
  EXPECT_EQ(expected, got);
}

}  // namespace
