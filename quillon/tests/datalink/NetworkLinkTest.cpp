// The receiver modem's network link: the ".CCF" file checked with xmllint and
// coreutils' base64, the link page and its server and access point pages as
// a user drives them, at both screens.
#include <gtest/gtest.h>

#include "FileBytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "datalink/DeviceDataLinkNetworkAPNDlg.h"
#include "datalink/DeviceDataLinkNetworkCORSDlg.h"
#include "datalink/DeviceDataLinkNetworkDlg.h"
#include "datalink/DeviceDataLinkNetworkNtripDlg.h"
#include "datalink/DeviceDataLinkNetworkPPPDlg.h"
#include "datalink/DeviceDataLinkNetworkZhdDlg.h"
#include "platform/DevicePath.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "receiver/GPSConfig.h"
#include "satwire/GPSManage.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::MessageBoxRecorder;

// A peer's one-line answer without its line end.
std::string PeerLine(const std::string& command) {
  // Strips only trailing CR and LF, so spaces inside the answer survive.
  std::string out = platform::testing::RunCommand(command);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

CString NetworkLinkText(CWnd& dlg, int id) {
  CString s;
  dlg.GetDlgItemText(id, s);
  return s;
}

// The caster password mixes a colon with a non-ASCII letter to exercise its encoding. The APN
// password holds a space and is stored as it stands.
Config_DataLink_Network SampleNetwork() {
  Config_DataLink_Network n;
  n.ConnectionMode = 3;
  n.APN = {u"CMNET", u"apnuser", u"apn pass"};
  n.Ntrip.TCPPar = {u"192.0.2.30", 2101};
  n.Ntrip.AccountPar = {u"surveyor", u"s3cret:é"};
  n.Ntrip.MountPoint = u"RTCM32";
  n.GSM_BaseNumber = u"13800000000";
  n.UploadGGAInterval = 5;
  return n;
}

// A device-root folder of the test's own for files.
struct Folder {
  // The folder lives under the device root; its host path is cleared and recreated, so each run
  // starts empty.
  explicit Folder(const std::string& name) : device(CString(u"\\") + CString::FromUtf8(name)) {
    host = platform::MapDevicePath(device.str());
    fs::remove_all(host);
    fs::create_directories(host);
  }
  // Builds a device path in the test's folder by joining with a backslash.
  CString File(const char16_t* name) const { return device + u"\\" + name; }
  CString device;
  fs::path host;
};

// Binary, so the exact bytes and the CR LF line ends reach the file.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(NetworkConfigFile, WritesTheTableInOrderAndReadsItBack) {
  // The device root is only known once the application is up, so this call comes before the
  // Folder.
  uitest::EnsureApp(480, 640);  // the tests' own device root
  Folder folder("NetCcf");
  const Config_DataLink_Network n = SampleNetwork();
  ASSERT_TRUE(CDeviceDataLinkNetworkDlg::WriteNetworkConfigFile(folder.File(u"a.CCF"), n));
  const fs::path file = folder.host / "a.CCF";
  const std::string text = Slurp(file);
  // rfind at position 0 tests for a prefix: the file must open with this declaration and a CR LF.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u) << text;
  int status = -1;
  platform::testing::RunCommand("xmllint --noout '" + file.string() + "'", &status);
  ASSERT_EQ(status, 0) << "xmllint (libxml2-utils) must accept the file";
  // The children in the table's order, as xmllint lists them.
  const std::string names = platform::testing::RunCommand(
      "xmllint --xpath 'for $e in /HEAD/NetworkConfig/Network/* return name($e)' '" + file.string() + "' 2>/dev/null || "
      "xmllint --xpath '/HEAD/NetworkConfig/Network/*' '" + file.string() + "'");
  const char* order[] = {"ConnectionMode", "APN_Name", "APN_User", "APN_Password", "Ntrip_Host_IP", "Ntrip_Host_Port",
                         "Ntrip_MountPoint", "Ntrip_User", "Ntrip_Password", "GSM_BaseNumber", "UploadGGAInterval"};
  // Each search starts where the previous name was found, so every name must appear after the one
  // before it, not only somewhere in the output.
  size_t at = 0;
  for (const char* name : order) {
    at = names.find(name, at);
    ASSERT_NE(at, std::string::npos) << name << " in " << names;
  }
  EXPECT_EQ(PeerLine("xmllint --xpath 'string(/HEAD/NetworkConfig/Ver)' '" + file.string() + "'"),
            "1.0.1.1");
  // The caster password in Base64 of its 8-bit (GBK) text, the APN's in clear.
  const std::string stored = PeerLine("xmllint --xpath 'string(//Ntrip_Password)' '" + file.string() + "'");
  // The expected value is the password converted to GBK and then Base64-encoded on one line (-w0),
  // done independently by iconv and base64.
  const std::string expected = PeerLine(
      "printf '%s' 's3cret:é' | iconv -f UTF-8 -t GBK | base64 -w0");
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(PeerLine("xmllint --xpath 'string(//APN_Password)' '" + file.string() + "'"), "apn pass");

  // AutoConnect and Status are set beforehand to show that reading leaves alone the fields the
  // file does not carry.
  Config_DataLink_Network back;
  back.AutoConnect = 1;
  back.Status = u"kept";
  ASSERT_TRUE(CDeviceDataLinkNetworkDlg::ReadNetworkConfigFile(folder.File(u"a.CCF"), back));
  EXPECT_EQ(back.ConnectionMode, 3);
  EXPECT_EQ(back.APN.Password, CString(u"apn pass"));
  EXPECT_EQ(back.Ntrip.TCPPar.Address, CString(u"192.0.2.30"));
  EXPECT_EQ(back.Ntrip.TCPPar.Port, 2101);
  EXPECT_EQ(back.Ntrip.AccountPar.User, CString(u"surveyor"));
  EXPECT_EQ(back.Ntrip.AccountPar.Password, CString(u"s3cret:é"));
  EXPECT_EQ(back.Ntrip.MountPoint, CString(u"RTCM32"));
  EXPECT_EQ(back.GSM_BaseNumber, CString(u"13800000000"));
  EXPECT_EQ(back.UploadGGAInterval, 5);
  EXPECT_EQ(back.AutoConnect, 1) << "not carried by the file";
  EXPECT_EQ(back.Status, CString(u"kept"));

  // An empty password: an empty element, read back empty.
  Config_DataLink_Network empty = n;
  empty.Ntrip.AccountPar.Password.Empty();
  ASSERT_TRUE(CDeviceDataLinkNetworkDlg::WriteNetworkConfigFile(folder.File(u"b.CCF"), empty));
  EXPECT_EQ(PeerLine("xmllint --xpath 'string(//Ntrip_Password)' '" + (folder.host / "b.CCF").string() + "'"), "");
  Config_DataLink_Network e2 = n;
  ASSERT_TRUE(CDeviceDataLinkNetworkDlg::ReadNetworkConfigFile(folder.File(u"b.CCF"), e2));
  EXPECT_TRUE(e2.Ntrip.AccountPar.Password.IsEmpty());
}

TEST(NetworkConfigFile, ReadsForwardOnlyAndTheCRuntimeNumbers) {
  uitest::EnsureApp(480, 640);
  Folder folder("NetCcfCases");
  // A common prefix up to Ver. Each case closes the elements itself, or leaves them open in the
  // "not XML" case.
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD><NetworkConfig><Ver>9</Ver>";
  struct Case {
    const char* name;
    std::string body;
    BOOL result;
    std::function<void(const Config_DataLink_Network&)> check;
  };
  const Config_DataLink_Network start = SampleNetwork();
  // From these expectations: a missing Network element gives TRUE and changes nothing. Ntrip_User
  // found before Ntrip_MountPoint is skipped, because the reader only looks forward. "5s" reads as
  // 5 and "abc" as 0, as a C number conversion does. A missing NetworkConfig or text that is not
  // XML gives FALSE.
  const std::vector<Case> cases = {
      {"no Network", head + "</NetworkConfig></HEAD>", TRUE,
       [&](const Config_DataLink_Network& r) {
         EXPECT_EQ(r.Ntrip.MountPoint, start.Ntrip.MountPoint);
         EXPECT_EQ(r.ConnectionMode, 3);
       }},
      {"user before mount point",
       head + "<Network><Ntrip_User>early</Ntrip_User><Ntrip_MountPoint>MP</Ntrip_MountPoint></Network></NetworkConfig></HEAD>",
       TRUE,
       [&](const Config_DataLink_Network& r) {
         EXPECT_EQ(r.Ntrip.MountPoint, CString(u"MP"));
         EXPECT_EQ(r.Ntrip.AccountPar.User, start.Ntrip.AccountPar.User) << "the user is lost";
       }},
      {"5s", head + "<Network><UploadGGAInterval>5s</UploadGGAInterval></Network></NetworkConfig></HEAD>", TRUE,
       [](const Config_DataLink_Network& r) { EXPECT_EQ(r.UploadGGAInterval, 5); }},
      {"abc", head + "<Network><UploadGGAInterval>abc</UploadGGAInterval></Network></NetworkConfig></HEAD>", TRUE,
       [](const Config_DataLink_Network& r) { EXPECT_EQ(r.UploadGGAInterval, 0); }},
      {"no NetworkConfig", "<?xml version=\"1.0\"?><HEAD><Other/></HEAD>", FALSE,
       [&](const Config_DataLink_Network& r) { EXPECT_EQ(r.UploadGGAInterval, start.UploadGGAInterval); }},
      {"not XML", "<HEAD><NetworkConfig>", FALSE, [](const Config_DataLink_Network&) {}},
  };
  // Each case rewrites the same file and starts from a fresh copy of the sample, so one case's
  // result cannot leak into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(folder.host / "c.CCF", c.body);
    Config_DataLink_Network r = start;
    EXPECT_EQ(CDeviceDataLinkNetworkDlg::ReadNetworkConfigFile(folder.File(u"c.CCF"), r), c.result);
    c.check(r);
  }
  Config_DataLink_Network r = start;
  // A file that does not exist returns FALSE.
  EXPECT_FALSE(CDeviceDataLinkNetworkDlg::ReadNetworkConfigFile(folder.File(u"missing.CCF"), r));
}

// Each test runs at both screen sizes; the parameter is width and height.
class NetworkScreens : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp(GetParam().first, GetParam().second);
    // The device root is known once the application is up.
    folder = std::make_unique<Folder>("NetScreens");
    // Both the folder and the default folder point at the test's own folder, so the pages' files
    // stay inside it.
    config.SetFolder(folder->device + u"\\");
    config.SetDefaultFolder(folder->device + u"\\");
    Config_GPSParameter par;
    par.InstrumentType = 0;
    config.SetGPSParameter(par);
    // The pages fall back to this serial for an empty user or a base's mount point, as the tests
    // below check.
    manage.m_ReplyParser.deviceInfo.serial = u"R4312345";
    context.manage = &manage;
    context.config = &config;
    context.programFolder = folder->device;
  }
  // Puts the default screen back so later suites start at 480 by 640.
  void TearDown() override { uitest::UseScreen(480, 640); }
  // Screenshot names carry the width, so the two sizes do not overwrite each other.
  std::string Screen() const { return std::to_string(GetParam().first); }
  std::unique_ptr<Folder> folder;
  CGPSConfig config;
  CGPSManage manage;
  ReceiverLinkContext context;
};

TEST_P(NetworkScreens, LinkPageFollowsTheModeAndKeepsTheRecordUntilOk) {
  MessageBoxRecorder boxes;
  CDeviceDataLinkNetworkDlg dlg(context, nullptr);
  dlg.m_Network = SampleNetwork();
  dlg.m_Network.UploadGGAInterval = 0;
  dlg.m_nWorkingMode = 2;
  const CString exported = folder->File(u"out.CCF");
  ASSERT_EQ(IDOK, uitest::RunModal(dlg, [&] {
              EXPECT_EQ(dlg.IsDlgButtonChecked(1020), BST_CHECKED);
              EXPECT_EQ(NetworkLinkText(dlg, 1023), CString(u"CORS设置"));
              EXPECT_EQ(NetworkLinkText(dlg, 1024), CString(u"ENET"));
              // Interval 0 shows as "0s".
              EXPECT_EQ(NetworkLinkText(dlg, 1012), CString(u"0s"));
              EXPECT_TRUE(dlg.GetDlgItem(1016)->IsWindowEnabled());
              EXPECT_EQ(dlg.m_comboInterval.GetCount(), 14);
              uitest::SaveScreenshot(&dlg, "network_139_" + Screen());
              // Setting the check alone does not run the page's handler, so each change is
              // followed by a click on the same radio.
              dlg.CheckRadioButton(1016, 1173, 1165);
              uitest::Click(&dlg, 1165);
              EXPECT_EQ(NetworkLinkText(dlg, 1023), CString(u"ZHD设置"));
              dlg.CheckRadioButton(1016, 1173, 1173);
              uitest::Click(&dlg, 1173);
              EXPECT_EQ(NetworkLinkText(dlg, 1023), CString(u"华测设置"));
              // Export takes the shown mode although OK was not pressed.
              dlg.m_ChooseFile = [&](BOOL save) { return save ? exported : CString(); };
              uitest::Click(&dlg, 1083);
              // A bare "15" with no unit is accepted and stored as 15 on OK.
              dlg.SetDlgItemText(1012, u"15");
              uitest::Click(&dlg, IDOK);
            }));
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"网络配置文件保存完毕！"));
  Config_DataLink_Network written;
  ASSERT_TRUE(CDeviceDataLinkNetworkDlg::ReadNetworkConfigFile(exported, written));
  // The last radio stands for mode 6. The export already wrote 6 before OK, and OK keeps it.
  EXPECT_EQ(written.ConnectionMode, 6);
  EXPECT_EQ(dlg.m_Network.ConnectionMode, 6);
  EXPECT_EQ(dlg.m_Network.UploadGGAInterval, 15);
}

TEST_P(NetworkScreens, ServerAndAccessPointPagesArePictured) {
  MessageBoxRecorder boxes;
  {
    CDeviceDataLinkNetworkNtripDlg page(context, nullptr);
    page.m_NtripPar = SampleNetwork().Ntrip;
    // A user of only spaces is treated as empty, so the receiver's serial stands in.
    page.m_NtripPar.AccountPar.User = u"   ";
    page.m_nRadioIndex = 4;
    page.m_bTestAllowed = FALSE;
    ASSERT_EQ(IDOK, uitest::RunModal(page, [&] {
                EXPECT_EQ(NetworkLinkText(page, 1026), CString(u"R4312345")) << "the receiver's serial for an empty user";
                EXPECT_FALSE(page.GetDlgItem(1013)->IsWindowEnabled());
                for (int id : {1025, 1026, 1027}) EXPECT_FALSE(page.GetDlgItem(id)->IsWindowEnabled()) << id;
                uitest::SaveScreenshot(&page, "network_ntrip_212_" + Screen());
                // Seven characters are too long and "12a4" is not all digits. Each refusal shows
                // exactly one message and keeps the page open, so the loop can try again.
                const std::pair<const char16_t*, const char16_t*> refused[] = {
                    {u"1234567", u"接入点长度不能超过6个字符!"}, {u"12a4", u"接入点需要为全数字."}};
                for (const auto& [mount, message] : refused) {
                  boxes.Clear();
                  page.m_comboMountPoint.SetWindowText(mount);
                  uitest::Click(&page, IDOK);
                  ASSERT_EQ(boxes.Texts().size(), 1u);
                  EXPECT_EQ(boxes.Texts()[0], CString(message));
                }
                // Six digits is the longest mount point the page accepts.
                page.m_comboMountPoint.SetWindowText(u"123456");
                uitest::Click(&page, IDOK);
              }));
    EXPECT_EQ(page.m_NtripPar.MountPoint, CString(u"123456"));
    EXPECT_EQ(page.m_NtripPar.AccountPar.User, CString(u"R4312345"));
  }
  {
    // The page's behaviour depends on this environment variable, which is read while the page is
    // built; it is removed again at the end of the block.
    setenv("SATWIRE_GPS_BOARD_ID", "20001", 1);
    CDeviceDataLinkNetworkCORSDlg page(context, nullptr);
    page.m_NtripPar = SampleNetwork().Ntrip;
    page.m_nWorkingMode = 1;
    page.m_nRecordMode = 4;
    ASSERT_EQ(IDOK, uitest::RunModal(page, [&] {
                // For a base in record mode 4, the receiver's serial replaces the mount point
                // while the user stays as it was.
                EXPECT_EQ(NetworkLinkText(page, 1088), CString(u"R4312345")) << "the receiver's serial as the base's mount point";
                EXPECT_FALSE(page.GetDlgItem(1027)->IsWindowEnabled()) << "ENET has no password";
                EXPECT_FALSE(page.GetDlgItem(1013)->IsWindowVisible());
                uitest::SaveScreenshot(&page, "network_cors_30256_" + Screen());
                uitest::Click(&page, IDOK);
              }));
    EXPECT_EQ(page.m_NtripPar.MountPoint, CString(u"R4312345"));
    EXPECT_EQ(page.m_NtripPar.AccountPar.User, CString(u"surveyor")) << "the user is left as it was";
    // On a controller with a built-in board the machine identifier from the
    // EEPROM (both copies) stands there; without one readable the stored
    // mount point stays.
    setenv("SATWIRE_GPS_BOARD_ID", "188A", 1);
    const fs::path eeprom = uitest::DeviceRoot() / "Devices" / "EEP1.bin";
    for (const char* machine : {"J4-1234", ""}) {
      fs::create_directories(eeprom.parent_path());
      if (*machine) {
        // The image is 0x500 bytes of 0xFF, with the identifier written at both offsets and padded
        // or cut to 16 bytes with NULs. For example, "J4-1234" is 7 characters followed by 9 NULs.
        // The empty entry instead deletes the file, so nothing can be read.
        std::string image(0x500, '\xFF');
        for (size_t at : {0x480u, 0x490u}) image.replace(at, 16, (machine + std::string(16, '\0')).substr(0, 16));
        std::ofstream(eeprom, std::ios::binary) << image;
      } else {
        fs::remove(eeprom);
      }
      CDeviceDataLinkNetworkCORSDlg builtIn(context, nullptr);
      builtIn.m_NtripPar = SampleNetwork().Ntrip;
      builtIn.m_nWorkingMode = 1;
      uitest::RunModal(builtIn, [&] {
        // With no readable identifier, the stored mount point "RTCM32" is shown.
        EXPECT_EQ(NetworkLinkText(builtIn, 1088), CString::FromUtf8(*machine ? machine : "RTCM32")) << machine;
        EXPECT_TRUE(builtIn.GetDlgItem(1027)->IsWindowEnabled());
        uitest::Click(&builtIn, IDCANCEL);
      });
    }
    // Unset so that no later test sees the board variable.
    unsetenv("SATWIRE_GPS_BOARD_ID");
  }
  {
    CDeviceDataLinkNetworkPPPDlg page(nullptr);
    page.m_NtripPar.TCPPar = {u"192.0.2.44", 9001};
    ASSERT_EQ(IDOK, uitest::RunModal(page, [&] {
                EXPECT_EQ(NetworkLinkText(page, 1087), CString(u"9001"));
                uitest::SaveScreenshot(&page, "network_tcp_30267_" + Screen());
                // "7000x" is accepted and read as 7000, its leading digits.
                page.m_comboPort.SetWindowText(u"7000x");
                uitest::Click(&page, IDOK);
              }));
    EXPECT_EQ(page.m_NtripPar.TCPPar.Port, 7000);
  }
  {
    CDeviceDataLinkNetworkZhdDlg page(nullptr);
    page.m_NtripPar.MountPoint = u"";
    page.m_NtripPar.AccountPar.User = u"";
    ASSERT_EQ(IDOK, uitest::RunModal(page, [&] {
                CString first;
                page.m_comboAddress.GetLBText(0, first);
                // With an empty mount point and user, the server list opens with the page's
                // default server.
                EXPECT_EQ(first, CString(CDeviceDataLinkNetworkZhdDlg::kDefaultServer));
                uitest::SaveScreenshot(&page, "network_relay_30366_" + Screen());
                boxes.Clear();
                // The first OK has neither field filled and complains about the group. After the
                // group is filled, the second OK complains about the subgroup. The third OK closes
                // the page.
                uitest::Click(&page, IDOK);
                page.SetDlgItemText(1163, u"12");
                uitest::Click(&page, IDOK);
                ASSERT_EQ(boxes.Texts().size(), 2u);
                EXPECT_EQ(boxes.Texts()[0], CString(u"组号不能为空."));
                EXPECT_EQ(boxes.Texts()[1], CString(u"分组号不能为空."));
                page.SetDlgItemText(1164, u"3");
                uitest::Click(&page, IDOK);
              }));
    // The group is stored as the mount point and the subgroup as the user.
    EXPECT_EQ(page.m_NtripPar.MountPoint, CString(u"12"));
    EXPECT_EQ(page.m_NtripPar.AccountPar.User, CString(u"3"));
  }
  {
    CDeviceDataLinkNetworkAPNDlg page(context, nullptr);
    // An empty name with this user and password selects the carrier entry checked just below.
    page.m_APN = {u"", u"CARD", u"CARD"};
    ASSERT_EQ(IDOK, uitest::RunModal(page, [&] {
                EXPECT_EQ(uitest::ComboText(&page, 1166), CString(u"电信/CDMA"));
                EXPECT_FALSE(page.GetDlgItem(1013)->IsWindowVisible());
                uitest::SaveScreenshot(&page, "network_apn_211_" + Screen());
                // Choosing entry 3 fills in its access point name and clears the user field.
                uitest::ChooseCombo(&page, 1166, 3);
                EXPECT_EQ(NetworkLinkText(page, 1020), CString(u"3GNET"));
                EXPECT_EQ(NetworkLinkText(page, 1021), CString(u""));
                uitest::Click(&page, IDOK);
              }));
    EXPECT_EQ(page.m_APN.Name, CString(u"3GNET"));
    EXPECT_TRUE(page.m_APN.Password.IsEmpty());
  }
}

// Every field of the record, each named when it differs.
void ExpectRecord(const Config_DataLink_Network& r, const Config_DataLink_Network& want) {
  EXPECT_EQ(r.ConnectionMode, want.ConnectionMode);
  EXPECT_EQ(r.APN.Name, want.APN.Name);
  EXPECT_EQ(r.APN.User, want.APN.User);
  EXPECT_EQ(r.APN.Password, want.APN.Password);
  EXPECT_EQ(r.Ntrip.TCPPar.Address, want.Ntrip.TCPPar.Address);
  EXPECT_EQ(r.Ntrip.TCPPar.Port, want.Ntrip.TCPPar.Port);
  EXPECT_EQ(r.Ntrip.AccountPar.User, want.Ntrip.AccountPar.User);
  EXPECT_EQ(r.Ntrip.AccountPar.Password, want.Ntrip.AccountPar.Password);
  EXPECT_EQ(r.Ntrip.MountPoint, want.Ntrip.MountPoint);
  EXPECT_EQ(r.GSM_BaseNumber, want.GSM_BaseNumber);
  EXPECT_EQ(r.Status, want.Status);
  EXPECT_EQ(r.ErrorCode, want.ErrorCode);
  EXPECT_EQ(r.Baud, want.Baud);
  EXPECT_EQ(r.SignalLevel, want.SignalLevel);
  EXPECT_EQ(r.UploadGGAInterval, want.UploadGGAInterval);
  EXPECT_EQ(r.AutoConnect, want.AutoConnect);
}

// Two imports in a row: the second file's record stands alone. What it does
// not give, or gives where the reader does not look, is empty, not the first
// file's; the auto-connect check and the receiver's status, which no file
// carries, stay as the page held them.
TEST_P(NetworkScreens, ImportReadsEachFileIntoAFreshRecord) {
  MessageBoxRecorder boxes;
  Config_DataLink_Network carol;
  carol.ConnectionMode = 2;
  carol.APN = {u"CMNET", u"carolapn", u"carol apn"};
  carol.Ntrip.TCPPar = {u"192.0.2.77", 8000};
  carol.Ntrip.AccountPar = {u"carol", u"carolpw"};
  carol.Ntrip.MountPoint = u"CAROLMP";
  carol.GSM_BaseNumber = u"13900000001";
  carol.UploadGGAInterval = 60;
  // The first file is written by the writer itself. The second files are built by hand, so a field
  // can be left out or put out of order.
  ASSERT_TRUE(CDeviceDataLinkNetworkDlg::WriteNetworkConfigFile(folder->File(u"carol.CCF"), carol));

  const std::string network = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD><NetworkConfig><Ver>1.0.1.1</Ver><Network>";
  const std::string end = "</Network></NetworkConfig></HEAD>\r\n";
  struct Case {
    const char* name;
    std::string file;
    bool tapAutoConnect;  // the user ticks "开机自动连接网络" before importing
    int radio;
    const char16_t* caption;
    Config_DataLink_Network want;  // the whole record after OK
  };
  // The record after importing a file without Ntrip_User or GSM_BaseNumber: both are empty rather
  // than carol's values.
  Config_DataLink_Network noUser;  // the file has no Ntrip_User and no GSM_BaseNumber
  noUser.ConnectionMode = 3;
  noUser.APN = {u"3GNET", u"u2", u"p2"};
  noUser.Ntrip.TCPPar = {u"198.51.100.3", 2101};
  noUser.Ntrip.AccountPar.Password = u"pw2";
  noUser.Ntrip.MountPoint = u"RTCM32";
  noUser.UploadGGAInterval = 5;
  noUser.AutoConnect = 1;
  // Ntrip_User comes before Ntrip_MountPoint, so the forward reader misses it and the user stays
  // empty.
  Config_DataLink_Network lateUser;  // Ntrip_User before Ntrip_MountPoint: not found
  lateUser.ConnectionMode = 5;
  lateUser.APN = {u"UNINET", u"", u""};
  lateUser.Ntrip.TCPPar = {u"198.51.100.90", 9000};
  lateUser.Ntrip.AccountPar.Password = u"";
  lateUser.Ntrip.MountPoint = u"12";
  lateUser.GSM_BaseNumber = u"13700000002";
  lateUser.UploadGGAInterval = 0;
  lateUser.AutoConnect = 1;
  const std::vector<Case> cases = {
      {"no user",
       network + "<ConnectionMode>3</ConnectionMode><APN_Name>3GNET</APN_Name><APN_User>u2</APN_User>"
                 "<APN_Password>p2</APN_Password><Ntrip_Host_IP>198.51.100.3</Ntrip_Host_IP>"
                 "<Ntrip_Host_Port>2101</Ntrip_Host_Port><Ntrip_MountPoint>RTCM32</Ntrip_MountPoint>"
                 "<Ntrip_Password>" + PeerLine("printf '%s' pw2 | base64 -w0") + "</Ntrip_Password>"
                 "<UploadGGAInterval>5</UploadGGAInterval>" + end,
       false, 1020, u"CORS设置", noUser},
      {"user before mount point",
       network + "<ConnectionMode>5</ConnectionMode><APN_Name>UNINET</APN_Name><APN_User></APN_User>"
                 "<APN_Password></APN_Password><Ntrip_Host_IP>198.51.100.90</Ntrip_Host_IP>"
                 "<Ntrip_Host_Port>9000</Ntrip_Host_Port><Ntrip_User>dave</Ntrip_User>"
                 "<Ntrip_MountPoint>12</Ntrip_MountPoint><Ntrip_Password></Ntrip_Password>"
                 "<GSM_BaseNumber>13700000002</GSM_BaseNumber><UploadGGAInterval>0</UploadGGAInterval>" + end,
       true, 1165, u"ZHD设置", lateUser},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(folder->host / "second.CCF", c.file);
    int status = -1;
    // The file is checked as well formed first, so a failure below is due to the reader and not to
    // a broken file.
    platform::testing::RunCommand("xmllint --noout '" + (folder->host / "second.CCF").string() + "'", &status);
    ASSERT_EQ(status, 0) << "a well-formed file";
    CDeviceDataLinkNetworkDlg dlg(context, nullptr);
    dlg.m_nWorkingMode = 2;
    dlg.m_Network = SampleNetwork();
    // The first case starts checked and leaves it alone. The second starts unchecked and ticks it.
    // Both end with AutoConnect 1, so the value comes from the page, not from a file.
    dlg.m_Network.AutoConnect = c.tapAutoConnect ? 0 : 1;
    dlg.m_Network.Status = u"online";
    dlg.m_Network.ErrorCode = u"E12";
    dlg.m_Network.Baud = 115200;
    dlg.m_Network.SignalLevel = 27;
    // The page must keep the receiver's status fields through both imports, so the expected record
    // copies them.
    Config_DataLink_Network want = c.want;
    want.Status = u"online";
    want.ErrorCode = u"E12";
    want.Baud = 115200;
    want.SignalLevel = 27;
    ASSERT_EQ(IDOK, uitest::RunModal(dlg, [&] {
                if (c.tapAutoConnect) {
                  // The tap goes through the widget, so the test waits until the check state shows
                  // it.
                  uitest::Tap(dlg.GetDlgItem(1037)->GetWidget());
                  ASSERT_TRUE(uitest::PumpUntil([&] { return dlg.IsDlgButtonChecked(1037) == BST_CHECKED; }));
                }
                CString chosen;
                // The lambda reads chosen by reference, so each click opens whichever path is set
                // at that moment.
                dlg.m_ChooseFile = [&](BOOL save) { return save ? CString() : chosen; };
                chosen = folder->File(u"carol.CCF");
                // Carol's mode 2 and 60 s must show first, so that the second import visibly
                // replaces them.
                uitest::Click(&dlg, 1019);
                EXPECT_EQ(dlg.IsDlgButtonChecked(1016), BST_CHECKED);
                EXPECT_EQ(NetworkLinkText(dlg, 1012), CString(u"60s"));
                chosen = folder->File(u"second.CCF");
                uitest::Click(&dlg, 1019);
                EXPECT_EQ(dlg.IsDlgButtonChecked(c.radio), BST_CHECKED);
                EXPECT_EQ(NetworkLinkText(dlg, 1023), CString(c.caption));
                EXPECT_EQ(NetworkLinkText(dlg, 1012), CString::FromUtf8(std::to_string(want.UploadGGAInterval) + "s"));
                EXPECT_EQ(dlg.IsDlgButtonChecked(1037), BST_CHECKED);
                uitest::SaveScreenshot(&dlg, std::string("network_import_") + (c.tapAutoConnect ? "late_" : "nouser_") + Screen());
                // The settings page shows the second file's caster and no
                // trace of "carol"; closed with Cancel it changes nothing.
                bool opened = false;
                // Mode 5 opens the relay page and the other modes open the NTRIP page. Both are
                // cancelled, so the record is left as the import made it.
                if (want.ConnectionMode == 5) {
                  uitest::OnNextDialog<CDeviceDataLinkNetworkZhdDlg>([&](CDeviceDataLinkNetworkZhdDlg& page) {
                    opened = true;
                    EXPECT_EQ(NetworkLinkText(page, 1086), want.Ntrip.TCPPar.Address);
                    EXPECT_EQ(NetworkLinkText(page, 1163), want.Ntrip.MountPoint);
                    EXPECT_EQ(NetworkLinkText(page, 1164), CString()) << "the subgroup (user) is empty";
                    uitest::Click(&page, IDCANCEL);
                  });
                } else {
                  uitest::OnNextDialog<CDeviceDataLinkNetworkNtripDlg>([&](CDeviceDataLinkNetworkNtripDlg& page) {
                    opened = true;
                    EXPECT_EQ(NetworkLinkText(page, 1086), want.Ntrip.TCPPar.Address);
                    EXPECT_EQ(NetworkLinkText(page, 1048), want.Ntrip.MountPoint);
                    EXPECT_EQ(NetworkLinkText(page, 1026), CString(u"R4312345")) << "the receiver's serial for an empty user";
                    uitest::Click(&page, IDCANCEL);
                  });
                }
                uitest::Click(&dlg, 1023);
                EXPECT_TRUE(opened);
                uitest::Click(&dlg, IDOK);
              }));
    ExpectRecord(dlg.m_Network, want);
  }
  EXPECT_TRUE(boxes.Texts().empty());
}

// The suffixes become "480x640" and "240x320".
INSTANTIATE_TEST_SUITE_P(Screens, NetworkScreens,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

TEST(NetworkLinkPage, BaseStationRulesStoredCsdAndImport) {
  uitest::EnsureApp(480, 640);
  Folder folder("NetBase");
  MessageBoxRecorder boxes;
  // A base station: TCP disabled; NTRIP, ENET and "华测" all open the base page.
  for (int radio : {1020, 1024, 1173}) {
    CDeviceDataLinkNetworkDlg dlg;
    dlg.m_Network = SampleNetwork();
    dlg.m_nWorkingMode = 1;
    bool opened = false;
    uitest::RunModal(dlg, [&] {
      EXPECT_FALSE(dlg.GetDlgItem(1016)->IsWindowEnabled());
      dlg.CheckRadioButton(1016, 1173, radio);
      uitest::Click(&dlg, radio);
      uitest::OnNextDialog<CDeviceDataLinkNetworkCORSDlg>([&](CDeviceDataLinkNetworkCORSDlg& page) {
        opened = true;
        EXPECT_EQ(page.m_nWorkingMode, 1);
        page.SetDlgItemText(1086, u"198.51.100.7");
        uitest::Click(&page, IDOK);
      });
      uitest::Click(&dlg, 1023);
      uitest::Click(&dlg, IDCANCEL);
    });
    EXPECT_TRUE(opened) << radio;
    // The address typed in the base page stays in the record even though the link page was
    // cancelled.
    EXPECT_EQ(dlg.m_Network.Ntrip.TCPPar.Address, CString(u"198.51.100.7")) << radio;
  }
  // A stored CSD link: no radio, saved unchanged; the interval "NO" is 0.
  CDeviceDataLinkNetworkDlg csd;
  csd.m_Network = SampleNetwork();
  csd.m_Network.ConnectionMode = 1;
  ASSERT_EQ(IDOK, uitest::RunModal(csd, [&] {
              // Stored mode 1 matches no radio, so none is checked and the caption follows mode 1.
              // OK keeps mode 1.
              for (int id : {1016, 1020, 1024, 1165, 1173}) EXPECT_EQ(csd.IsDlgButtonChecked(id), BST_UNCHECKED) << id;
              EXPECT_EQ(NetworkLinkText(csd, 1023), CString(u"ENET设置"));
              // The interval "NO" is stored as 0.
              csd.SetDlgItemText(1012, u"NO");
              uitest::Click(&csd, IDOK);
            }));
  EXPECT_EQ(csd.m_Network.ConnectionMode, 1);
  EXPECT_EQ(csd.m_Network.UploadGGAInterval, 0);

  // Import replaces what the file carries and keeps the auto-connect check.
  Config_DataLink_Network file = SampleNetwork();
  file.ConnectionMode = 5;
  file.UploadGGAInterval = 30;
  ASSERT_TRUE(CDeviceDataLinkNetworkDlg::WriteNetworkConfigFile(folder.File(u"in.CCF"), file));
  CDeviceDataLinkNetworkDlg dlg;
  dlg.m_Network = SampleNetwork();
  dlg.m_Network.AutoConnect = 1;
  dlg.m_Network.Status = u"online";
  ASSERT_EQ(IDOK, uitest::RunModal(dlg, [&] {
              // An unreadable file shows no message and changes nothing on the page.
              dlg.m_ChooseFile = [&](BOOL save) { return save ? CString() : folder.File(u"missing.CCF"); };
              uitest::Click(&dlg, 1019);
              EXPECT_EQ(NetworkLinkText(dlg, 1023), CString(u"CORS设置")) << "an unreadable file changes nothing";
              dlg.m_ChooseFile = [&](BOOL save) { return save ? CString() : folder.File(u"in.CCF"); };
              uitest::Click(&dlg, 1019);
              // Mode 5 from the file checks radio 1165 and the interval 30 shows as "30s". The
              // auto-connect check and the status stay as the page held them.
              EXPECT_EQ(dlg.IsDlgButtonChecked(1165), BST_CHECKED);
              EXPECT_EQ(NetworkLinkText(dlg, 1023), CString(u"ZHD设置"));
              EXPECT_EQ(NetworkLinkText(dlg, 1012), CString(u"30s"));
              EXPECT_EQ(dlg.IsDlgButtonChecked(1037), BST_CHECKED);
              uitest::Click(&dlg, IDOK);
            }));
  EXPECT_EQ(dlg.m_Network.ConnectionMode, 5);
  EXPECT_EQ(dlg.m_Network.AutoConnect, 1);
  EXPECT_EQ(dlg.m_Network.Status, CString(u"online"));
  EXPECT_TRUE(boxes.Texts().empty());
}

}  // namespace
