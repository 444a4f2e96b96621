// The receiver connection dialog and its two pages at both screens, driven as
// a user drives them, and a connection to the scripted receiver on a pty.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "common/FrameLink.h"
#include "common/InputDlg.h"
#include "common/ProgressDlg.h"
#include "platform/Message.h"
#include "platform/Registry.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "support/FakeReceiver.h"
#include "receiver/GPSConfig.h"
#include "receiver/GPSSetting_CommunicateBluetoothDlg.h"
#include "receiver/GPSSetting_CommunicateDlg.h"
#include "receiver/GPSSetting_CommunicateSerialPortDlg.h"
#include "receiver/GPSTestDlg.h"
#include "receiver/InstrumentInfoDlg.h"
#include "receiver/KeyboardTyping.h"
#include "receiver/LastGPSConfig.h"
#include "satwire/GPSManage.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;

// Taps the edit part of a keyboard combo and types on the keyboard that opens.
void TypeIntoCombo(CComboBox& combo, const std::u16string& text) {
  // The keyboard hook is registered before the tap so it is in place when the keyboard opens, and
  // it sets typed once the text has gone in.
  bool typed = false;
  uitest::OnNextKeyboard([&](CInputDlg& k) {
    receivertest::TypeOnKeyboard(k, text);
    typed = true;
  });
  // The combo wraps a Qt widget; its edit part is the QLineEdit child, and the tap at (5, 5) lands
  // inside it.
  auto* q = qobject_cast<QComboBox*>(combo.GetWidget());
  ASSERT_NE(nullptr, q);
  QWidget* edit = q->findChild<QLineEdit*>();
  ASSERT_NE(nullptr, edit);
  uitest::Tap(edit, 5, 5);
  // The helper returns only after the keyboard has been used. A failed ASSERT here ends just this
  // helper, not the calling test.
  ASSERT_TRUE(uitest::PumpUntil([&] { return typed; }));
}

TEST(CommunicateRules, ModelsPortsAndTheSameReceiver) {
  // Model positions 0 to 6 map to receiver types: positions 0 and 1 give 0, positions 2 to 4 give
  // 31 to 33, and positions 5 and 6 give -1.
  const int types[] = {0, 0, 31, 32, 33, -1, -1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(types[i], CGPSSetting_CommunicateDlg::ReceiverTypeOfModel(i)) << i;

  struct PortCase {
    const char16_t* text;
    int port;
  };
  // The port parsing cases: "12345" gives 45, "COM5s" gives 5, "7" gives 7, and "" and "COMx" give
  // 0.
  for (PortCase c : {PortCase{u"12345", 45}, PortCase{u"7", 7}, PortCase{u"COM5", 5}, PortCase{u"COM10", 10},
                     PortCase{u"", 0}, PortCase{u"COMx", 0}, PortCase{u"COM5s", 5}})
    EXPECT_EQ(c.port, PortNumberOfText(c.text)) << CString(c.text).ToUtf8();

  // These builders make parameters that differ only in the fields SameReceiver is meant to
  // compare.
  auto serial = [](int type, int port, int baud) {
    Config_GPSParameter p;
    p.InstrumentType = type;
    p.CommunicatePar.Type = 0;
    p.CommunicatePar.SerialPort = {port, baud};
    return p;
  };
  auto bluetooth = [](int port) {
    Config_GPSParameter p;
    p.CommunicatePar.Type = 1;
    p.CommunicatePar.Bluetooth = {u"R4-0001", port};
    return p;
  };
  struct SameCase {
    const char* name;
    Config_GPSParameter now, initial;
    bool same;
  };
  // Going by these cases, serial links match only with the same type, port and baud; a different
  // link type never matches; Bluetooth links compare the port; an initial port of -1 matches the
  // same link type.
  const SameCase cases[] = {
      {"same port, other baud", serial(0, 5, 115200), serial(0, 5, 57600), false},
      {"same port and baud", serial(0, 5, 115200), serial(0, 5, 115200), true},
      {"initial port -1", serial(0, 5, 115200), serial(0, -1, 9600), true},
      {"other type", serial(31, 5, 115200), serial(0, 5, 115200), false},
      {"other link", bluetooth(5), serial(0, 5, 115200), false},
      {"same Bluetooth port", bluetooth(6), bluetooth(6), true},
      {"other Bluetooth port", bluetooth(6), bluetooth(7), false},
      {"initial Bluetooth port -1", bluetooth(6), bluetooth(-1), true},
  };
  for (const SameCase& c : cases)
    EXPECT_EQ(c.same, CGPSSetting_CommunicateDlg::SameReceiver(c.now, c.initial)) << c.name;
}

TEST(CommunicateRules, ModelListFromTheFileOrBuiltIn) {
  uitest::EnsureApp();
  // LoadModels takes a backslash folder relative to the device root and reads InstrumentList.xml
  // from it.
  const fs::path root = uitest::DeviceRoot() / "ModelLists";
  fs::create_directories(root / "six");
  fs::create_directories(root / "broken");
  fs::create_directories(root / "none");
  // There are seven items, but the one without an InstrumentName is skipped, so six names are
  // expected in file order.
  std::ofstream(root / "six" / "InstrumentList.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HEAD><Instrument><Ver>1</Ver>"
         "<Instrument_Item><InstrumentName>R4</InstrumentName></Instrument_Item>"
         "<Instrument_Item><InstrumentName>R4 Pro</InstrumentName></Instrument_Item>"
         "<Instrument_Item></Instrument_Item>"
         "<Instrument_Item><InstrumentName>TX414K</InstrumentName></Instrument_Item>"
         "<Instrument_Item><InstrumentName>TX424K</InstrumentName></Instrument_Item>"
         "<Instrument_Item><InstrumentName>NMEA</InstrumentName></Instrument_Item>"
         "<Instrument_Item><InstrumentName>Sixth</InstrumentName></Instrument_Item>"
         "</Instrument></HEAD>\n";
  // A file without an Instrument section, and a folder with no file at all, both fall back to the
  // five built-in models.
  std::ofstream(root / "broken" / "InstrumentList.xml") << "<HEAD><Other/></HEAD>\n";
  auto list = [](const char16_t* folder) {
    std::vector<std::string> out;
    const CStringArray models = CGPSSetting_CommunicateDlg::LoadModels(folder);
    for (int i = 0; i < models.GetSize(); ++i) out.push_back(models[i].ToUtf8());
    return out;
  };
  const std::vector<std::string> builtIn = {"R4", "Hemisphere-S321", "TX414K", "TX424K", "NMEA"};
  EXPECT_EQ((std::vector<std::string>{"R4", "R4 Pro", "TX414K", "TX424K", "NMEA", "Sixth"}),
            list(u"\\ModelLists\\six"));
  EXPECT_EQ(builtIn, list(u"\\ModelLists\\broken"));
  EXPECT_EQ(builtIn, list(u"\\ModelLists\\none"));
}

// Like the battery test, this is parameterised by screen size and restores 480x640 afterwards.
class CommunicateDlg : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    uitest::UseScreen(GetParam().first, GetParam().second);
  }
  void TearDown() override {
    RegDeleteKey(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Bluetooth");
    uitest::UseScreen(480, 640);
  }
  std::string Size() const { return std::to_string(GetParam().first); }
  static CString Text(CWnd& dlg, int id) {
    CString s;
    dlg.GetDlgItemText(id, s);
    return s;
  }
  static bool Shown(CWnd& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowVisible(); }
  // Only the left, right and bottom edges are compared; a single control outside the frame makes
  // the result false.
  static bool Inside(CWnd& dlg, std::initializer_list<int> ids) {
    CRect frame;
    dlg.GetWindowRect(&frame);
    for (int id : ids) {
      CRect r;
      dlg.GetDlgItem(id)->GetWindowRect(&r);
      if (r.left < frame.left || r.right > frame.right || r.bottom > frame.bottom) return false;
    }
    return true;
  }
};

TEST_P(CommunicateDlg, ModelsSetTheLinkButtonsAndClosingKeepsTheChoice) {
  CGPSManage manage;
  ReceiverContext context;
  context.manage = &manage;
  CGPSSetting_CommunicateDlg dlg(context);
  // The Bluetooth choice is cleared to an empty name with port -1, so its button shows the
  // unselected text.
  dlg.m_GPSParameter.CommunicatePar.Bluetooth = {u"", -1};
  CString cable, bluetooth, connect, position, differential, cableSixth;
  bool ownShown = false, otherShown = false, testEnabled = true, fits = false, sixthOther = false;
  const INT_PTR result = uitest::RunModal(dlg, [&] {
    cable = Text(dlg, 1019);
    bluetooth = Text(dlg, 1062);
    connect = Text(dlg, 1000);
    // Model 0 shows the cable and Bluetooth buttons (1019, 1062) and hides the position and
    // differential buttons (1013, 1014).
    ownShown = Shown(dlg, 1019) && Shown(dlg, 1062) && !Shown(dlg, 1013) && !Shown(dlg, 1014);
    // The port test button is read before anything is connected.
    testEnabled = dlg.GetDlgItem(1070)->IsWindowEnabled();
    fits = Inside(dlg, {1008, 1019, 1062, 1070, 1000, IDOK});
    uitest::SaveScreenshot(&dlg, "communicate_207_" + Size());
    // Model position 2 (type 31) swaps the button sets; its expected texts are COM5 and COM3, both
    // at 57600.
    uitest::ChooseCombo(&dlg, 1008, 2);
    position = Text(dlg, 1013);
    differential = Text(dlg, 1014);
    otherShown = Shown(dlg, 1013) && Shown(dlg, 1014) && !Shown(dlg, 1019) && !Shown(dlg, 1062);
    // Back at position 1, the expected cable text is COM5 at 115200, not the 57600 shown first.
    uitest::ChooseCombo(&dlg, 1008, 1);
    cableSixth = Text(dlg, 1019);
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ(CString(u"串口(COM5, 57600)"), cable);
  EXPECT_EQ(CString(u"蓝牙(未选择)"), bluetooth);
  EXPECT_EQ(CString(u"连接"), connect);
  EXPECT_TRUE(ownShown);
  EXPECT_FALSE(testEnabled) << "the port test needs an open port";
  EXPECT_TRUE(fits);
  EXPECT_EQ(CString(u"定位端口(COM5, 57600)"), position);
  EXPECT_EQ(CString(u"差分端口(COM3, 57600)"), differential);
  EXPECT_TRUE(otherShown);
  EXPECT_EQ(CString(u"串口(COM5, 115200)"), cableSixth);
  // Position 1 is also type 0, and InstrumentSelectType keeps the position itself.
  EXPECT_EQ(0, dlg.m_GPSParameter.InstrumentType) << "position 1 is a receiver of type 0";
  EXPECT_EQ(1, dlg.m_GPSParameter.InstrumentSelectType);
  (void)sixthOther;
}

TEST_P(CommunicateDlg, SerialPageTakesTypedPorts) {
  CGPSManage manage;
  ReceiverContext context;
  context.manage = &manage;
  CGPSSetting_CommunicateDlg dlg(context);
  CString afterTyped, afterCancel, afterDifferential;
  bool pageFits = false;
  uitest::RunModal(dlg, [&] {
    // The cable page: "12345" typed as the port gives port 45, the baud from the list.
    uitest::OnNextDialog<CGPSSetting_CommunicateSerialPortDlg>([&](CGPSSetting_CommunicateSerialPortDlg& page) {
      pageFits = Inside(page, {1038, 1065, IDOK, IDCANCEL});
      uitest::SaveScreenshot(&page, "serial_30238_" + Size());
      TypeIntoCombo(page.m_comboPort, u"12345");
      uitest::ChooseCombo(&page, 1065, 2);
      uitest::Click(&page, IDOK);
    });
    uitest::Click(&dlg, 1019);
    afterTyped = Text(dlg, 1019);
    // The second visit picks another port but cancels, so the cable text must not change.
    uitest::OnNextDialog<CGPSSetting_CommunicateSerialPortDlg>([&](CGPSSetting_CommunicateSerialPortDlg& page) {
      uitest::ChooseCombo(&page, 1038, 1);
      uitest::Click(&page, IDCANCEL);
    });
    uitest::Click(&dlg, 1019);
    afterCancel = Text(dlg, 1019);
    // Model position 4 (type 33) uses the differential button 1014. The typed "4" gives COM4, and
    // the baud stays at 57600.
    uitest::ChooseCombo(&dlg, 1008, 4);
    uitest::OnNextDialog<CGPSSetting_CommunicateSerialPortDlg>([&](CGPSSetting_CommunicateSerialPortDlg& page) {
      TypeIntoCombo(page.m_comboPort, u"4");
      uitest::Click(&page, IDOK);
    });
    uitest::Click(&dlg, 1014);
    afterDifferential = Text(dlg, 1014);
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_TRUE(pageFits);
  EXPECT_EQ(CString(u"串口(COM45, 19200)"), afterTyped);
  EXPECT_EQ(afterTyped, afterCancel);
  EXPECT_EQ(CString(u"差分端口(COM4, 57600)"), afterDifferential) << "a single digit is the port";
  EXPECT_EQ(33, dlg.m_GPSParameter.InstrumentType);
  EXPECT_EQ(0, dlg.m_GPSParameter.CommunicatePar.Type);
}

// Unlike the list test's helper, this one always writes the value, so text must not be null.
void CommunicateDlgSetText(const std::u16string& path, const char16_t* value, const char16_t* text) {
  HKEY k = nullptr;
  ASSERT_EQ(ERROR_SUCCESS,
            RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr));
  const std::u16string t = text;
  RegSetValueEx(k, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(t.c_str()),
                static_cast<DWORD>((t.size() + 1) * sizeof(char16_t)));
  RegCloseKey(k);
}

TEST_P(CommunicateDlg, BluetoothPageListsPairedDevicesAndFollowsChanges) {
  // Two paired devices, with only a1b2 bound (to COM6); c3d4 is the second row, without a port.
  CommunicateDlgSetText(u"Software\\Microsoft\\Bluetooth\\Device\\a1b2", u"name", u"R4-0001");
  CommunicateDlgSetText(u"Software\\Microsoft\\Bluetooth\\Serial\\Ports\\0000a1b2", u"Port", u"COM6");
  CommunicateDlgSetText(u"Software\\Microsoft\\Bluetooth\\Device\\c3d4", u"name", u"R4-0002");
  CGPSManage manage;
  ReceiverContext context;
  context.manage = &manage;
  CGPSSetting_CommunicateDlg dlg(context);
  platform::testing::MessageBoxRecorder boxes;
  CString text;
  int rows = 0, rowsAfter = 0;
  CString secondPort, added;
  uitest::RunModal(dlg, [&] {
    uitest::OnNextDialog<CGPSSetting_CommunicateBluetoothDlg>([&](CGPSSetting_CommunicateBluetoothDlg& page) {
      rows = page.m_list.GetItemCount();
      secondPort = page.m_list.GetItemText(1, 1);
      uitest::SaveScreenshot(&page, "bluetooth_30239_" + Size());
      // OK with no row selected raises the warning box and keeps the page open.
      uitest::Click(&page, IDOK);  // nothing chosen: the warning, the page stays
      // Paired meanwhile in the system's manager: the next paint shows it.
      const int fills = page.m_nFills;
      CommunicateDlgSetText(u"Software\\Microsoft\\Bluetooth\\Device\\e5f6", u"name", u"Rover-3");
      // Invalidate only asks for a paint; PumpUntil then runs events until the refill shows three
      // rows.
      page.GetDlgItem(1060)->Invalidate();
      uitest::PumpUntil([&] { return page.m_list.GetItemCount() == 3; });
      rowsAfter = page.m_list.GetItemCount();
      added = page.m_list.GetItemText(2, 0);
      EXPECT_EQ(fills + 1, page.m_nFills) << "refilled once, not on every paint";
      // Row 0 is R4-0001 bound to COM6, so OK gives link type 1 with Bluetooth port 6.
      page.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      uitest::Click(&page, IDOK);
    });
    uitest::Click(&dlg, 1062);
    text = Text(dlg, 1062);
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(2, rows);
  EXPECT_EQ(CString(), secondPort) << "a device without a binding shows no port";
  ASSERT_EQ(1u, boxes.Shown().size());
  EXPECT_EQ(CString(u"没有选择蓝牙设备，请重新选择!"), boxes.Texts()[0]);
  EXPECT_EQ(3, rowsAfter);
  EXPECT_EQ(CString(u"Rover-3"), added);
  EXPECT_EQ(CString(u"蓝牙(R4-0001<COM6>)"), text);
  EXPECT_EQ(1, dlg.m_GPSParameter.CommunicatePar.Type);
  EXPECT_EQ(6, dlg.m_GPSParameter.CommunicatePar.Bluetooth.Port);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CommunicateDlg, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

// The dialog connecting the scripted receiver on COM5 of the port table.
class CommunicateOnPort : public ::testing::Test {
 protected:
  // SUITE_PORT_COM5 makes COM5 open the pty, whose peer end FakeReceiver serves. LastGPS.cfg is
  // removed so a test can tell whether connecting wrote it. Received data is posted to the window,
  // and the 100 ms timer drives Process_OnTimer.
  void SetUp() override {
    uitest::EnsureApp();
    ASSERT_TRUE(pair.ok()) << "socat pty pair: " << pair.error();
    setenv("SUITE_PORT_COM5", pair.PortDevice().c_str(), 1);
    fs::create_directories(uitest::DeviceRoot() / "ConnectProgram");
    fs::remove(LastFile());
    last.SetFolder(u"\\ConnectProgram");
    manage.SetGPSMessagePar(window.GetSafeHwnd(), WM_GPS_RECEIVE_DATA);
    TheFrameLink().gpsManage = &manage;
    context.manage = &manage;
    context.lastConfig = &last;
    // resetStatusText is counted, and the first test expects exactly one call per connection.
    context.resetStatusText = [this] { ++resets; };
    QObject::connect(&tick, &QTimer::timeout, [this] { manage.Process_OnTimer(); });
    tick.start(100);
  }
  void TearDown() override {
    // The timer stops before the manager closes, so no tick runs against a closing manager.
    tick.stop();
    TheFrameLink().gpsManage = nullptr;
    manage.Close(1, 0);
    unsetenv("SUITE_PORT_COM5");
  }
  fs::path LastFile() const { return uitest::DeviceRoot() / "ConnectProgram" / "LastGPS.cfg"; }
  // The user: model "R4", the cable page typed "COM5" and 115200 picked,
  // then "连接"; a failed read-back is closed with its Cancel.
  CString Connect(CGPSSetting_CommunicateDlg& dlg) {
    CString state;
    uitest::RunModal(dlg, [&] {
      uitest::ChooseCombo(&dlg, 1008, 0);
      uitest::OnNextDialog<CGPSSetting_CommunicateSerialPortDlg>([&](CGPSSetting_CommunicateSerialPortDlg& page) {
        // Lowercase "com5" is typed on purpose, and baud item 5 gives the 115200 the connection
        // test checks.
        TypeIntoCombo(page.m_comboPort, u"com5");
        uitest::ChooseCombo(&page, 1065, 5);
        uitest::Click(&page, IDOK);
      });
      uitest::Click(&dlg, 1019);
      // The progress dialog gets up to 30 s to finish the read-back; if it is still visible, it is
      // cancelled as a failed read-back.
      uitest::OnNextDialog<CProgressDlg>([](CProgressDlg& progress) {
        uitest::PumpUntil([&] { return !progress.m_bRunning || !progress.IsWindowVisible(); }, 30000);
        if (progress.IsWindowVisible()) uitest::Click(&progress, IDCANCEL);
      });
      uitest::Click(&dlg, 1000);
      // The result is "test:" or "notest:" depending on whether the port test is enabled, followed
      // by the connect button's text after the attempt.
      state = CString(dlg.GetDlgItem(1070)->IsWindowEnabled() ? u"test:" : u"notest:");
      CString text;
      dlg.GetDlgItemText(1000, text);
      state += text;
      uitest::Click(&dlg, IDOK);
    });
    return state;
  }
  // The initial connection is a type-0 receiver on serial COM5 at the given baud, with no
  // Bluetooth device and differential COM3 at 57600.
  Config_GPSParameter Initial(int baud) const {
    Config_GPSParameter p;
    p.InstrumentType = 0;
    p.CommunicatePar.Type = 0;
    p.CommunicatePar.SerialPort = {5, baud};
    p.CommunicatePar.Bluetooth = {u"", -1};
    p.DifferentialSerialPort = {3, 57600};
    return p;
  }

  platform::testing::PtyPair pair;
  CGPSManage manage;
  CLastGPSConfig last;
  ReceiverContext context;
  int resets = 0;
  QTimer tick;
  // window is declared last and so destroyed first, so no WM_GPS_RECEIVE_DATA reaches manage after
  // manage is gone.
  platform::MessageWindow window{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_GPS_RECEIVE_DATA) manage.Process_RevData_GPS(w, l);
    return 0;
  }};
};

TEST_F(CommunicateOnPort, ConnectingReadsTheReceiverAndRemembersTheOneBefore) {
  const fs::path getall = platform::testing::SourceDir() / "quillon/tests/data/receiver/getall_r4.txt";
  FakeReceiver rx(pair.PeerDevice(), {"--checksum", "--getall", getall.string()});
  ASSERT_TRUE(rx.Ready());

  // Another baud than the receiver connected before: that one becomes the last.
  CGPSSetting_CommunicateDlg dlg(context);
  // An initial baud of 57600 differs from the 115200 picked in Connect, so SameReceiver is false
  // and the initial parameters are written as the last receiver.
  dlg.m_GPSParameter = Initial(57600);
  // 602 is preset only so the test can check that connecting resets it to 0.
  manage.m_ReplyParser.deviceInfo.rtkStatus = 602;
  EXPECT_EQ(CString(u"test:断开"), Connect(dlg));
  EXPECT_TRUE(manage.IsOpen()) << "closing the dialog leaves the receiver connected";
  EXPECT_TRUE(rx.Logged("GETALL"));
  EXPECT_EQ(1, resets);
  EXPECT_EQ(0, manage.m_ReplyParser.deviceInfo.rtkStatus) << "the base-running marker is cleared";
  EXPECT_EQ(CString(u"SN4711"), manage.m_ReplyParser.deviceInfo.serial);
  EXPECT_EQ(115200, dlg.m_GPSParameter.CommunicatePar.SerialPort.Baud);
  EXPECT_EQ(5, dlg.m_GPSParameter.CommunicatePar.SerialPort.Port);
  ASSERT_TRUE(fs::exists(LastFile()));
  CLastGPSConfig stored;
  stored.SetFolder(u"\\ConnectProgram");
  ASSERT_TRUE(stored.Load());
  // The stored baud is the one before the connection (57600), not the new 115200.
  EXPECT_EQ(57600, stored.GetGPSParameter().CommunicatePar.SerialPort.Baud);

  // What the receiver reported is what the instrument dialog lists.
  CInstrumentInfoDlg info;
  info.m_DeviceInfo = manage.m_ReplyParser.deviceInfo;
  CString serial, model, imei;
  uitest::RunModal(info, [&] {
    serial = info.m_list.GetItemText(1, 1);
    model = info.m_list.GetItemText(2, 1);
    // Rows 1, 2 and 32 of the info list hold the serial, model and IMEI from getall_r4.txt.
    imei = info.m_list.GetItemText(32, 1);
    uitest::Click(&info, IDCANCEL);
  });
  EXPECT_EQ(CString(u"SN4711"), serial);
  EXPECT_EQ(CString(u"R4"), model);
  EXPECT_EQ(CString(u"861234567890123"), imei);

  // Disconnect, then the same receiver again on the same port and baud: the
  // last receiver stays what it was.
  manage.Close(0, 0);
  // The file is removed again so its absence afterwards shows that nothing was written.
  fs::remove(LastFile());
  CGPSSetting_CommunicateDlg again(context);
  // This time the port and baud match what Connect picks, so the last receiver is left alone.
  again.m_GPSParameter = Initial(115200);
  EXPECT_EQ(CString(u"test:断开"), Connect(again));
  EXPECT_FALSE(fs::exists(LastFile()));
}

TEST_F(CommunicateOnPort, AnUnansweredReadBackClosesTheReceiver) {
  // The receiver never answers GETALL, so the read-back is cancelled, the port closes and the
  // dialog returns to "notest:" with the connect text.
  FakeReceiver rx(pair.PeerDevice(), {"--ignore", "GETALL"});
  ASSERT_TRUE(rx.Ready());
  CGPSSetting_CommunicateDlg dlg(context);
  dlg.m_GPSParameter = Initial(115200);
  EXPECT_EQ(CString(u"notest:连接"), Connect(dlg));
  EXPECT_TRUE(rx.Logged("GETALL"));
  EXPECT_FALSE(manage.IsOpen());
}

TEST_F(CommunicateOnPort, ABadOrMissingPortIsReported) {
  platform::testing::MessageBoxRecorder boxes;
  // With the mapping gone, no port can open, so only the parameter checks and the failed open are
  // exercised.
  unsetenv("SUITE_PORT_COM5");
  struct Case {
    int linkType;
    int port;
    const char16_t* message;
  };
  // Port -1 fails the parameter check on both serial and Bluetooth; port 77 passes it, and the
  // failed open is reported with its port and baud.
  for (Case c : {Case{0, -1, u"通讯参数错误，请检查！"}, Case{1, -1, u"通讯参数错误，请检查！"},
                 Case{0, 77, u"打开串口（COM77,115200）失败，请检查！"}}) {
    // The recorder is cleared per case so each case must raise exactly one box.
    boxes.Clear();
    CGPSSetting_CommunicateDlg dlg(context);
    dlg.m_GPSParameter = Initial(115200);
    dlg.m_GPSParameter.CommunicatePar.Type = c.linkType;
    dlg.m_GPSParameter.CommunicatePar.SerialPort.Port = c.port;
    dlg.m_GPSParameter.CommunicatePar.Bluetooth.Port = c.port;
    uitest::RunModal(dlg, [&] {
      uitest::Click(&dlg, 1000);
      uitest::Click(&dlg, IDCANCEL);
    });
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_EQ(CString(c.message), boxes.Texts()[0]);
    EXPECT_FALSE(manage.IsOpen());
  }
}

}  // namespace
