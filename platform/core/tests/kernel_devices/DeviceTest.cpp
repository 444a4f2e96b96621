/*
 * Checks the emulated devices. Board and EEPROM drivers are opened with CreateFile by name and
 * read their answers from image files in a Devices folder under the device root. Power status
 * comes from a folder of supply subfolders holding small text files, and the connection manager
 * answers according to SUITE_DEFAULT_ROUTE. Put writes an image before the device is opened. The
 * fixture sets only the device root; tests that set SUITE_POWER_SUPPLY or SUITE_DEFAULT_ROUTE
 * unset those variables themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/afx.h"
#include "platform/testing/Paths.h"

namespace fs = std::filesystem;
using platform::testing::TempDir;

namespace {

// Binary mode keeps zero bytes and the exact length, and missing parent folders are created first.
void Put(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

HANDLE OpenDevice(const char16_t* name) {
  // OPEN_EXISTING with no sharing, so an absent device fails rather than being created.
  return CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

class Devices : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1); }
  TempDir root_;
};

}  // namespace

TEST_F(Devices, DriversWithoutImagesFailToOpen) {
  for (const char16_t* name : {u"NEU1:", u"EEP1:"}) {
    // No image file is placed for either name, so each open fails with ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(OpenDevice(name), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  }
}

TEST_F(Devices, BoardVersionBytes) {
  // The image is 30 zero bytes with text placed at offsets 6 and 12; the driver returns all 30
  // bytes.
  std::string version(30, '\0');
  version.replace(6, 3, "1.2");
  version.replace(12, 6, "V2.0.1");
  Put(root_ / "Devices" / "NEU1.bin", version);
  HANDLE h = OpenDevice(u"NEU1:");
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  BYTE out[30] = {};
  DWORD got = 0;
  ASSERT_TRUE(DeviceIoControl(h, IOCTL_NEU_GET_VERSION, nullptr, 0, out, sizeof out, &got, nullptr));
  EXPECT_EQ(got, 30u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out) + 6, 3), "1.2");
  // An unknown control code fails with ERROR_NOT_SUPPORTED.
  EXPECT_FALSE(DeviceIoControl(h, 99, nullptr, 0, out, sizeof out, &got, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  EXPECT_TRUE(CloseHandle(h));
}

TEST_F(Devices, EepromReadsAtAnAddressAndErasedCellsReadFF) {
  // The image is 0x4C0 bytes long, with 16 characters at 0x480.
  std::string image(0x4C0, '\0');
  image.replace(0x480, 16, "J4A1234567890XYZ");
  Put(root_ / "Devices" / "EEP1.bin", image);
  Put(root_ / "Devices" / "EEP1.info", std::string("0123456789abcdef"));
  HANDLE h = OpenDevice(u"EEP1:");
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  BYTE buffer[16] = {};
  EEPROM_READ_REQUEST request{0x0480, 0, buffer, 16, 0};
  DWORD got = 99;
  // The request names its own destination buffer, so the bytes land there and the output count
  // stays 0.
  ASSERT_TRUE(DeviceIoControl(h, IOCTL_EEP_READ, &request, sizeof request, nullptr, 0, &got, nullptr));
  EXPECT_EQ(got, 0u) << "the bytes go to the request's buffer, not the output";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 16), "J4A1234567890XYZ");
  // Past the image: an erased EEPROM.
  request.address = 0x04B8;
  ASSERT_TRUE(DeviceIoControl(h, IOCTL_EEP_READ, &request, sizeof request, nullptr, 0, &got, nullptr));
  for (int i = 8; i < 16; ++i) EXPECT_EQ(buffer[i], 0xFF);
  // The controller's 12-byte record: the bytes come back in the output buffer.
  BYTE record[12] = {0x80, 0x04, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0};
  BYTE out[16] = {};
  // In the 12-byte record form the bytes come back through the output buffer and got reports 16;
  // out[0] matches the first byte stored at 0x480.
  ASSERT_TRUE(DeviceIoControl(h, IOCTL_EEP_READ, record, sizeof record, out, sizeof out, &got, nullptr));
  EXPECT_EQ(got, 16u);
  EXPECT_EQ(out[0], 'J');
  // Bad requests fail cleanly.
  request.address = 0xFFF8;
  EXPECT_FALSE(DeviceIoControl(h, IOCTL_EEP_READ, &request, sizeof request, nullptr, 0, &got, nullptr));
  // A record shorter than 12 bytes and an output smaller than 16 bytes are both refused.
  EXPECT_FALSE(DeviceIoControl(h, IOCTL_EEP_READ, record, 4, out, sizeof out, &got, nullptr));
  EXPECT_FALSE(DeviceIoControl(h, IOCTL_EEP_READ, record, sizeof record, out, 8, &got, nullptr));
  BYTE info[16];
  ASSERT_TRUE(DeviceIoControl(h, IOCTL_EEP_GET_INFO, nullptr, 0, info, sizeof info, &got, nullptr));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(info), 16), "0123456789abcdef");
  // The info answer needs a 16-byte buffer, so 8 bytes fail.
  EXPECT_FALSE(DeviceIoControl(h, IOCTL_EEP_GET_INFO, nullptr, 0, info, 8, &got, nullptr));
  CloseHandle(h);
  EXPECT_FALSE(DeviceIoControl(h, IOCTL_EEP_GET_INFO, nullptr, 0, info, sizeof info, &got, nullptr));
  // A closed handle is reported as ERROR_INVALID_HANDLE.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Devices, PowerStatusFromTheHostsSupplies) {
  TempDir sys;
  Put(sys / "AC" / "type", "Mains\n");
  Put(sys / "AC" / "online", "1\n");
  Put(sys / "BAT0" / "type", "Battery\n");
  Put(sys / "BAT0" / "capacity", "76\n");
  Put(sys / "BAT0" / "status", "Charging\n");
  Put(sys / "BAT0" / "voltage_now", "8123000\n");
  Put(sys / "BAT0" / "temp", "315\n");
  setenv("SUITE_POWER_SUPPLY", sys.path().c_str(), 1);
  SYSTEM_POWER_STATUS_EX s{};
  // The AC entry's online value gives AC_LINE_ONLINE; capacity 76 with status Charging gives the
  // HIGH and CHARGING flags.
  ASSERT_TRUE(GetSystemPowerStatusEx(&s, TRUE));
  EXPECT_EQ(s.ACLineStatus, AC_LINE_ONLINE);
  EXPECT_EQ(s.BatteryLifePercent, 76);
  EXPECT_EQ(s.BatteryFlag, BATTERY_FLAG_HIGH | BATTERY_FLAG_CHARGING);
  EXPECT_EQ(s.BackupBatteryLifePercent, BATTERY_PERCENTAGE_UNKNOWN);
  SYSTEM_POWER_STATUS_EX2 s2{};
  EXPECT_EQ(GetSystemPowerStatusEx2(&s2, sizeof s2, TRUE), sizeof s2);
  // voltage_now is divided by 1000, so 8123000 gives 8123, while temp passes through as 315.
  EXPECT_EQ(s2.BatteryVoltage, 8123u);
  EXPECT_EQ(s2.BatteryTemperature, 315u);

  // Nothing known: every field says unknown.
  TempDir empty;
  // A folder that does not exist leaves every field unknown, with BatteryLifePercent at 255.
  setenv("SUITE_POWER_SUPPLY", (empty / "none").c_str(), 1);
  ASSERT_TRUE(GetSystemPowerStatusEx(&s, TRUE));
  EXPECT_EQ(s.ACLineStatus, AC_LINE_UNKNOWN);
  EXPECT_EQ(s.BatteryLifePercent, 255);
  EXPECT_EQ(s.BatteryFlag, BATTERY_FLAG_UNKNOWN);
  EXPECT_EQ(s.BatteryLifeTime, BATTERY_LIFE_UNKNOWN);
  unsetenv("SUITE_POWER_SUPPLY");
  SystemIdleTimerReset();
}

TEST_F(Devices, ConnectionManagerWithARoute) {
  // With the value "1" a route exists, and the ready event is signalled within 2000 ms.
  setenv("SUITE_DEFAULT_ROUTE", "1", 1);
  HANDLE ready = ConnMgrApiReadyEvent();
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(WaitForSingleObject(ready, 2000), WAIT_OBJECT_0);
  CloseHandle(ready);
  GUID dest{};
  ASSERT_EQ(ConnMgrMapURL(u"http://www.example.com/", &dest, nullptr), S_OK);
  EXPECT_TRUE(dest == IID_DestNetInternet);
  CONNMGR_DESTINATION_INFO di{};
  ASSERT_EQ(ConnMgrEnumDestinations(0, &di), S_OK);
  EXPECT_TRUE(di.guid == dest);
  // Only one destination is listed, so index 1 returns E_FAIL.
  EXPECT_EQ(ConnMgrEnumDestinations(1, &di), E_FAIL);

  CONNMGR_CONNECTIONINFO info{};
  info.cbSize = sizeof info;
  info.dwParams = CONNMGR_PARAM_GUIDDESTNET;
  info.dwFlags = CONNMGR_FLAG_PROXY_HTTP;
  info.dwPriority = CONNMGR_PRIORITY_USERINTERACTIVE;
  info.guidDestNet = dest;
  HANDLE connection = nullptr;
  ASSERT_EQ(ConnMgrEstablishConnection(&info, &connection), S_OK);
  HANDLE stop = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  // The stop event sits at index 0, so WAIT_OBJECT_0 + 1 means the connection handle was
  // signalled.
  HANDLE both[] = {stop, connection};
  // As the cellular worker waits: the connection handle tells of a change...
  ASSERT_EQ(WaitForMultipleObjects(2, both, FALSE, 1000), WAIT_OBJECT_0 + 1);
  DWORD status = 0;
  ASSERT_EQ(ConnMgrConnectionStatus(connection, &status), S_OK);
  EXPECT_EQ(status, CONNMGR_STATUS_CONNECTED);
  // ...and then waits quietly until the next one (none: the host's network stays up).
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 50), WAIT_TIMEOUT);
  EXPECT_EQ(ConnMgrReleaseConnection(connection, 0), S_OK);
  // After release the handle is no longer known, so the status call returns E_INVALIDARG.
  EXPECT_EQ(ConnMgrConnectionStatus(connection, &status), E_INVALIDARG);
  CloseHandle(stop);
  unsetenv("SUITE_DEFAULT_ROUTE");
}

TEST_F(Devices, ConnectionManagerWithoutARoute) {
  // With "0" there is no route; the ready event is still signalled at once, so a zero timeout
  // suffices.
  setenv("SUITE_DEFAULT_ROUTE", "0", 1);
  // The service answers at once; the connection tells that there is no network.
  HANDLE ready = ConnMgrApiReadyEvent();
  EXPECT_EQ(WaitForSingleObject(ready, 0), WAIT_OBJECT_0);
  CloseHandle(ready);
  CONNMGR_CONNECTIONINFO info{};
  info.cbSize = sizeof info;
  HANDLE connection = nullptr;
  DWORD status = 0;
  // The synchronous call fails with E_FAIL and sets status to CONNMGR_STATUS_NOPATHTODESTINATION.
  EXPECT_EQ(ConnMgrEstablishConnectionSync(&info, &connection, 1000, &status), E_FAIL);
  EXPECT_EQ(status, CONNMGR_STATUS_NOPATHTODESTINATION);
  EXPECT_TRUE(status & 0x20) << "a failed state, as the cellular worker reads it";
  // The connection is released even though establishing it failed.
  ConnMgrReleaseConnection(connection, 0);
  unsetenv("SUITE_DEFAULT_ROUTE");
}
