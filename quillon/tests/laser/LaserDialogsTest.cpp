// The connection dialog (30309) and the port test (30310) at both screens,
// driven by taps; the frame's settings command storing the dialog's choice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QImage>

#include "LaserTestSupport.h"
#include "platform/Message.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "receiver/GPSSetting_CommunicateSerialPortDlg.h"
#include "record/LaserRanger.h"
#include "record/LaserRangerSettingDlg.h"
#include "record/LaserRangerTestDlg.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
using lasertest::Generate;
using platform::testing::MessageBoxRecorder;

// The subclass only lifts OnFrameCommand into public view with a using-declaration, so the tests
// can call the frame's command handler directly.
class CommandFrame : public CMainFrame {
 public:
  using CMainFrame::OnFrameCommand;
};

// Returns the control's current text through GetDlgItemText into a fresh string.
CString Text(CWnd& dlg, int id) {
  CString s;
  dlg.GetDlgItemText(id, s);
  return s;
}

// The id must name an existing control of the dialog, because the pointer from GetDlgItem is used
// without a check.
bool Enabled(CWnd& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowEnabled(); }

// Both rectangles come from GetWindowRect in screen coordinates, so they compare directly. Any
// control edge past the dialog's frame makes the result false, and an empty id list gives true.
bool Inside(CWnd& dlg, std::initializer_list<int> ids) {
  CRect frame;
  dlg.GetWindowRect(&frame);
  for (int id : ids) {
    CRect r;
    dlg.GetDlgItem(id)->GetWindowRect(&r);
    if (r.left < frame.left || r.right > frame.right || r.bottom > frame.bottom || r.top < frame.top) return false;
  }
  return true;
}

// Whether the button shows the program's icon of that id (pixel for pixel).
bool ShowsIcon(const CIconButton& button, UINT id) {
  // A button with no icon fails at once, without drawing anything.
  if (!button.buttonIcon) return false;
  // Renders an icon at the button's size onto a white RGB32 image through a CDC attached to it.
  // Both icons are drawn the same way, so QImage equality compares them pixel for pixel.
  const auto draw = [&](HICON icon) {
    QImage img(button.cx, button.cy, QImage::Format_RGB32);
    img.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&img);
    DrawIconEx(dc.GetSafeHdc(), 0, 0, icon, button.cx, button.cy, 0, nullptr, DI_NORMAL);
    return img;
  };
  // The wanted icon is loaded at the button's own size so the two drawings have equal dimensions.
  // If loading fails, the result is false and nothing is destroyed.
  HICON wanted = LoadIconResource(id, button.cx, button.cy);
  const bool same = wanted && draw(wanted) == draw(button.buttonIcon);
  // Only the icon loaded here is destroyed; the button keeps its own.
  if (wanted) DestroyIcon(wanted);
  return same;
}

// Read in binary mode so that the byte-for-byte comparison of the settings file sees no newline
// translation. A file that cannot be opened yields an empty string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The parameter is a screen (width, height) pair, and every test runs once per size listed at the
// bottom.
class LaserDialogs : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    uitest::UseScreen(GetParam().first, GetParam().second);
    // Routes the ranger's port data to portWindow as WM_LASER_PORT_DATA, so incoming bytes reach
    // the frame on the test thread's message pump.
    frame.m_LaserRanger.SetMessagePar(portWindow.GetSafeHwnd(), WM_LASER_PORT_DATA);
    // The directory is created before the stale file is removed, so each test starts with no
    // stored ranger settings whatever an earlier test wrote.
    fs::create_directories(uitest::DeviceRoot() / "LaserDlg/Config");
    fs::remove(uitest::DeviceRoot() / "LaserDlg/Config/LaserRanger.cfg");
    frame.m_LaserRangerConfig.SetFolder(u"\\LaserDlg\\Config");
  }
  void TearDown() override {
    // Closes any port a test opened, drops the pseudo-terminal mapping the connect test sets, and
    // returns to the 480x640 screen so later suites see the default size.
    frame.m_LaserRanger.Close();
    unsetenv("SUITE_PORT_COM5");
    uitest::UseScreen(480, 640);
  }
  // Only the width goes into screenshot names, which is enough to tell the two listed sizes apart.
  std::string Size() const { return std::to_string(GetParam().first); }
  fs::path CfgFile() const { return uitest::DeviceRoot() / "LaserDlg/Config/LaserRanger.cfg"; }

  // frame is declared before portWindow, so it already exists when portWindow is built with a
  // lambda that captures this.
  CommandFrame frame;
  platform::MessageWindow portWindow{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // Only the port-data message is forwarded to the frame; any other message returns 0.
    return m == WM_LASER_PORT_DATA ? frame.OnLaserPortData(w, l) : 0;
  }};
};

// Runs without a device: the first two connect attempts fail to open COM5, the cable page retypes
// the link, and a Bluetooth link with no port gives a third, different message.
TEST_P(LaserDialogs, SettingsShowTheLinkAndConnectFailsWithItsTexts) {
  LaserRangerPar par;
  // An empty name with -1 is the unchosen Bluetooth link the dialog shows as text.
  par.CommunicatePar.Bluetooth = {u"", -1};
  CLaserRangerSettingDlg dlg;
  dlg.m_LaserRangerPar = par;
  MessageBoxRecorder boxes;
  CString cable, bluetooth, connect, retyped, type0, type1;
  // testOn starts true and the others false, so each later expectation fails if the modal lambda
  // never ran.
  bool fits = false, comboOn = false, testOn = true;
  uitest::RunModal(dlg, [&] {
    fits = Inside(dlg, {1120, 1008, 1019, 1062, 1070, 1000, IDOK});
    uitest::SaveScreenshot(&dlg, "laser_setting_30309_" + Size());
    cable = Text(dlg, 1019);
    bluetooth = Text(dlg, 1062);
    EXPECT_TRUE(ShowsIcon(dlg.m_btnCable, 169)) << "the chosen link";
    EXPECT_TRUE(ShowsIcon(dlg.m_btnBluetooth, 168));
    EXPECT_FALSE(ShowsIcon(dlg.m_btnBluetooth, 169));
    EXPECT_TRUE(ShowsIcon(dlg.m_btnConnect, 215)) << "closed";
    EXPECT_TRUE(ShowsIcon(dlg.m_btnClose, 209));
    connect = Text(dlg, 1000);
    comboOn = Enabled(dlg, 1008);
    testOn = Enabled(dlg, 1070);
    // Index 1 is read before index 0, and the selection is left at 0 for the rest of the test.
    dlg.m_comboType.SetCurSel(1);
    type1 = uitest::ComboText(&dlg, 1008);
    dlg.m_comboType.SetCurSel(0);
    type0 = uitest::ComboText(&dlg, 1008);
    uitest::Click(&dlg, 1000);  // use box not ticked: the open fails
    // Ticking 1120 sets IsUse; OK keeps it, which the check on IsUse below confirms.
    dlg.CheckDlgButton(1120, BST_CHECKED);
    uitest::Click(&dlg, 1000);  // COM5 has no device
    // The cable page chooses COM7 at 9600.
    uitest::OnNextDialog<CGPSSetting_CommunicateSerialPortDlg>([](CGPSSetting_CommunicateSerialPortDlg& page) {
      uitest::ChooseCombo(&page, 1038, 7);
      uitest::ChooseCombo(&page, 1065, 1);
      uitest::Click(&page, IDOK);
    });
    uitest::Click(&dlg, 1019);
    retyped = Text(dlg, 1019);
    // A Bluetooth link without a port.
    dlg.m_LaserRangerPar.CommunicatePar.Type = 1;
    uitest::Click(&dlg, 1000);
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_TRUE(fits);
  EXPECT_EQ(CString(u"串口(COM5, 57600)"), cable);
  EXPECT_EQ(CString(u"蓝牙(未选择)"), bluetooth);
  EXPECT_EQ(CString(u"连接"), connect);
  EXPECT_TRUE(comboOn);
  EXPECT_FALSE(testOn) << "the port test needs an open port";
  EXPECT_EQ(CString(u"TurPulse 360B"), type0);
  EXPECT_EQ(CString(u"Contour XLRic"), type1);
  // ASSERT rather than EXPECT, so that the indexing below never runs past the recorded boxes.
  ASSERT_EQ(3u, boxes.Shown().size());
  EXPECT_EQ(CString(u"打开串口（COM5,57600）失败，请检查！"), boxes.Texts()[0]);
  EXPECT_EQ(CString(u"打开串口（COM5,57600）失败，请检查！"), boxes.Texts()[1]);
  EXPECT_EQ(CString(u"通讯参数错误，请检查！"), boxes.Texts()[2]);
  EXPECT_EQ(CString(u"Warning"), CString(boxes.Shown()[0].caption));
  EXPECT_EQ(MB_ICONEXCLAMATION, boxes.Shown()[0].type & MB_ICONMASK);
  EXPECT_EQ(1, dlg.m_LaserRangerPar.IsUse);
  EXPECT_EQ(7, dlg.m_LaserRangerPar.CommunicatePar.SerialPort.Port);
  CString expected;
  // The baud is taken from the stored settings rather than fixed, so this checks only that the
  // text was rebuilt from the page's choice.
  expected.Format(u"串口(COM7, %d)", dlg.m_LaserRangerPar.CommunicatePar.SerialPort.Baud);
  EXPECT_EQ(expected, retyped);
  EXPECT_FALSE(frame.m_LaserRanger.IsOpen());
}

// A pseudo-terminal stands in as COM5: bytes written to its peer end arrive as port data, and the
// test dialog lists and parses them.
TEST_P(LaserDialogs, ConnectOpensThePortAndThePortTestListsWhatArrives) {
  platform::testing::PtyPair pair;
  ASSERT_TRUE(pair.ok()) << pair.error();
  // The environment variable maps COM5 to the pseudo-terminal's device path, matching the port 5
  // set in par below.
  setenv("SUITE_PORT_COM5", pair.PortDevice().c_str(), 1);
  const int peer = pair.OpenPeer();
  ASSERT_GE(peer, 0);
  LaserRangerPar par;
  par.IsUse = 1;
  par.CommunicatePar.SerialPort = {5, 9600};
  CLaserRangerSettingDlg dlg;
  dlg.m_LaserRangerPar = par;
  CString connected, disconnected;
  bool comboOff = false, testOn = false;
  std::vector<CString> received, parsed, hexLines;
  CString count, stopped;
  int afterCap = 0, afterClear = -1;
  uitest::RunModal(dlg, [&] {
    uitest::Click(&dlg, 1000);
    connected = Text(dlg, 1000);
    EXPECT_TRUE(ShowsIcon(dlg.m_btnConnect, 214)) << "open";
    comboOff = !Enabled(dlg, 1008);
    testOn = Enabled(dlg, 1070);
    // Registered before the click at 1070 further down, which opens the test dialog.
    uitest::OnNextDialog<CLaserRangerTestDlg>([&](CLaserRangerTestDlg& t) {
      // While it is open, the test dialog must be the frame's registered target for raw data.
      EXPECT_EQ(frame.m_hWndLaserRaw, t.GetSafeHwnd());
      // m_nCount counts received bytes, so the pump waits until it has grown by the block's
      // length. A failed ASSERT inside the lambda leaves only the lambda.
      const auto send = [&](const std::string& bytes) {
        const long before = t.m_nCount;
        ASSERT_EQ(static_cast<ssize_t>(bytes.size()), ::write(peer, bytes.data(), bytes.size()));
        ASSERT_TRUE(uitest::PumpUntil([&] { return t.m_nCount >= before + static_cast<long>(bytes.size()); }));
      };
      send(Generate({"pltit-id:TP360B:2.1"}).wire);
      // Two sentences arrive in one write. The expected parsed list holds only the vector's line
      // from this block, with no entry for the 1.5 height.
      send(Generate({"pltit-hv:12.345:M:90.5:-1.25:12.4:M", "pltit-ht:1.5:M"}).wire);
      const auto split = Generate({"pltit-ht:2.25:M"}).wire;
      // The split sentence's first 6 bytes arrive behind "noise", and the rest arrives in a second
      // write.
      send("noise" + split.substr(0, 6));
      send(split.substr(6));
      uitest::SaveScreenshot(&t, "laser_test_30310_" + Size());
      for (int i = 0; i < t.m_listReceived.GetCount(); ++i) {
        CString s;
        t.m_listReceived.GetText(i, s);
        received.push_back(s);
      }
      for (int i = 0; i < t.m_listParsed.GetCount(); ++i) {
        CString s;
        t.m_listParsed.GetText(i, s);
        parsed.push_back(s);
      }
      count = Text(t, 1049);
      EXPECT_EQ(t.m_listReceived.GetCount() - 1, t.m_listReceived.GetCurSel());
      // HEX lines: CR LF ends one, so does the end of the block.
      t.CheckDlgButton(1042, BST_CHECKED);
      t.m_listReceived.ResetContent();
      send("AB\r\nC");
      for (int i = 0; i < t.m_listReceived.GetCount(); ++i) {
        CString s;
        t.m_listReceived.GetText(i, s);
        hexLines.push_back(s);
      }
      t.CheckDlgButton(1042, BST_UNCHECKED);
      // Past 500 lines the list starts over.
      std::string many;
      // 520 lines plus "x\n" overrun the 500-line cap. The count afterwards is checked only to lie
      // between 1 and 501.
      for (int i = 0; i < 520; ++i) many += "line\n";
      send(many);
      send("x\n");
      afterCap = t.m_listReceived.GetCount();
      uitest::Click(&t, 1010);
      stopped = Text(t, 1010);
      const int frozen = t.m_listReceived.GetCount();
      // After the stop click the list must not grow, though the byte count still does.
      send("more\n");
      EXPECT_EQ(frozen, t.m_listReceived.GetCount()) << "stopped: only the count grows";
      uitest::Click(&t, 1047);
      // The clear click empties both lists, so their summed count must be 0.
      afterClear = t.m_listReceived.GetCount() + t.m_listParsed.GetCount();
      uitest::Click(&t, IDCANCEL);
    });
    uitest::Click(&dlg, 1070);
    uitest::Click(&dlg, 1000);
    disconnected = Text(dlg, 1000);
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(CString(u"Disconnect"), connected);
  EXPECT_EQ(CString(u"连接"), disconnected);
  EXPECT_TRUE(comboOff);
  EXPECT_TRUE(testOn);
  EXPECT_EQ(nullptr, frame.m_hWndLaserRaw) << "the test dialog unregisters";
  EXPECT_FALSE(frame.m_LaserRanger.IsOpen());
  ASSERT_EQ(3u, parsed.size());
  EXPECT_EQ(CString(u"ID-Type:TP360B,Ver:2.1"), parsed[0]);
  // 12.345 is shown as 12.35: distances and angles are printed with two decimals.
  EXPECT_EQ(CString(u"HV-:HD:12.35m,AZ:90.50d,INC:-1.25d,SD:12.40m"), parsed[1]);
  EXPECT_EQ(CString(u"HT-:HT:2.25m"), parsed[2]);
  ASSERT_GE(received.size(), 5u);
  EXPECT_EQ(0, received[0].Find(u"$PLTIT,ID,TP360B,2.1*"));
  // The last character of the first received line is checked so that a kept carriage return is
  // caught.
  EXPECT_EQ(CString(u"\r"), CString(received[0].Right(1))) << "a carriage return stays";
  EXPECT_EQ(0, received[1].Find(u"$PLTIT,HV,"));
  EXPECT_EQ(0, received[2].Find(u"$PLTIT,HT,1.5"));
  EXPECT_EQ(CString(u"noise"), received[3]) << "text in front of a sentence start is a line of its own";
  EXPECT_EQ(0, received[4].Find(u"$PLTIT,HT,2.25")) << "a split sentence is listed once whole";
  ASSERT_EQ(2u, hexLines.size());
  EXPECT_EQ(CString(u"41 42 0D 0A "), hexLines[0]);
  EXPECT_EQ(CString(u"43 "), hexLines[1]);
  EXPECT_LE(afterCap, 501);
  EXPECT_GE(afterCap, 1);
  EXPECT_EQ(CString(u" 显示"), stopped);
  EXPECT_EQ(0, afterClear);
  EXPECT_FALSE(count.IsEmpty());
}

// Needs xmllint on the path. Cancel must leave the stored file unchanged, while OK must write
// well-formed XML that reloads with the dialog's choices and the untouched port.
TEST_P(LaserDialogs, FrameCommandStoresOnOkAndLeavesTheFileOnCancel) {
  ASSERT_TRUE(platform::testing::HaveProgram("xmllint")) << "xmllint checks the settings file";
  LaserRangerPar par;
  par.CommunicatePar.SerialPort = {3, 38400};
  // Writes a known file first, so that "before" has content to compare against.
  ASSERT_TRUE(frame.m_LaserRangerConfig.SetLaserRangerPar(par));
  const std::string before = Slurp(CfgFile());
  uitest::OnNextDialog<CLaserRangerSettingDlg>([](CLaserRangerSettingDlg& dlg) {
    dlg.CheckDlgButton(1120, BST_CHECKED);
    uitest::ChooseCombo(&dlg, 1008, 1);
    dlg.EndDialog(IDCANCEL);
  });
  // The frame command opens the settings dialog modally, and the registered handler cancels it
  // after making edits, so nothing should reach the disk.
  EXPECT_TRUE(frame.OnFrameCommand(32986));
  EXPECT_EQ(before, Slurp(CfgFile())) << "Cancel leaves the file byte for byte";
  uitest::OnNextDialog<CLaserRangerSettingDlg>([](CLaserRangerSettingDlg& dlg) {
    dlg.CheckDlgButton(1120, BST_CHECKED);
    uitest::ChooseCombo(&dlg, 1008, 1);
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_TRUE(frame.OnFrameCommand(32986));
  int status = -1;
  // The path is wrapped in single quotes for the shell; the exit status 0 from xmllint --noout
  // means the file parsed.
  platform::testing::RunCommand("xmllint --noout '" + CfgFile().string() + "'", &status);
  EXPECT_EQ(0, status);
  // A fresh config object reads the file from disk, so these checks do not see the frame's
  // in-memory copy.
  CLaserRangerConfig onDisk;
  onDisk.SetFolder(u"\\LaserDlg\\Config");
  ASSERT_TRUE(onDisk.Load());
  EXPECT_EQ(1, onDisk.GetLaserRangerPar().IsUse);
  EXPECT_EQ(1, onDisk.GetLaserRangerPar().InstrumentType);
  // Port 3 was never touched in the dialog, so it must survive the save from the file written at
  // the start.
  EXPECT_EQ(3, onDisk.GetLaserRangerPar().CommunicatePar.SerialPort.Port);
  EXPECT_EQ(1, frame.m_LaserRanger.GetConfig().IsUse) << "the dialog applies the settings to the device";
  EXPECT_FALSE(frame.m_LaserRanger.IsOpen()) << "the port is not reopened";
}

TEST_P(LaserDialogs, HexLinesBreakPastNineHundredNinetyNineCharacters) {
  // The block goes to the dialog by SendMessage, not through a port, so no device or
  // pseudo-terminal is needed.
  CLaserRangerTestDlg dlg(1);
  std::vector<int> lengths;
  uitest::RunModal(dlg, [&] {
    EXPECT_EQ(frame.m_hWndLaserRaw, dlg.GetSafeHwnd());
    dlg.CheckDlgButton(1042, BST_CHECKED);
    // 400 bytes at three characters each ("41 ") is 1200 characters. The first line passes 999
    // characters at byte 334 (334 × 3 = 1002) and breaks there; the remaining 66 bytes give 66 × 3
    // = 198.
    const std::string block(400, 'A');
    dlg.SendMessage(WM_LASER_PORT_DATA, reinterpret_cast<WPARAM>(block.data()), static_cast<LPARAM>(block.size()));
    for (int i = 0; i < dlg.m_listReceived.GetCount(); ++i) {
      CString s;
      dlg.m_listReceived.GetText(i, s);
      lengths.push_back(s.GetLength());
    }
    EXPECT_EQ(CString(u"400"), Text(dlg, 1049));
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ((std::vector<int>{1002, 198}), lengths) << "334 bytes of three characters, then the rest";
}

// Each test runs at 480x640 and at 240x320, and the instance name is the width.
INSTANTIATE_TEST_SUITE_P(Sizes, LaserDialogs, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
