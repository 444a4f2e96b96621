// Controller identity over the platform's EEPROM and board-driver images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel.h"
#include "platform/testing/Paths.h"
#include "satwire/DeviceInfo_Getac.h"
#include "satwire/EEPROMControl.h"

namespace {
// The fixture points SUITE_DEVICE_ROOT at a fresh temporary directory with a Devices folder and
// clears SATWIRE_GPS_BOARD_ID, so only files and variables set by a test affect the controller.
class Identity : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SUITE_DEVICE_ROOT", root.path().c_str(), 1);
    unsetenv("SATWIRE_GPS_BOARD_ID");
    std::filesystem::create_directories(root.path() / "Devices");
    // 0x500 is 1280 bytes, enough for the fields at 0x460 to 0x4BF; 0xFF is used as the erased
    // value (see Erase).
    eeprom.assign(0x500, 0xFF);
  }
  void TearDown() override { unsetenv("SATWIRE_GPS_BOARD_ID"); }
  void Put(unsigned address, const std::string& text) {
    // Each field is 16 bytes: text longer than that is cut, and shorter text is padded with zeros.
    for (unsigned i = 0; i < 16; ++i) eeprom[address + i] = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
  }
  void Erase(unsigned address) {
    for (unsigned i = 0; i < 16; ++i) eeprom[address + i] = 0xFF;
  }
  void WriteEeprom() {
    // The whole image is rewritten on each call, so changes made with Put or Erase reach the
    // controller only through this.
    std::ofstream(root.path() / "Devices" / "EEP1.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(eeprom.data()), static_cast<std::streamsize>(eeprom.size()));
  }
  void WriteBoard(const std::vector<unsigned char>& bytes) {
    std::ofstream(root.path() / "Devices" / "NEU1.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  platform::testing::TempDir root;
  std::vector<unsigned char> eeprom;
};
}  // namespace

// Without any image files, every read returns 0 and leaves the caller's string unchanged.
TEST_F(Identity, WithoutTheDriversEverythingFailsCleanly) {
  CEEPROMControl c;
  EXPECT_EQ(c.IsInitialize(), 0);
  EXPECT_TRUE(c.GetBootVer().IsEmpty());
  CString id(_T("keep"));
  EXPECT_EQ(c.MachineID_Read(id), 0);
  EXPECT_EQ(c.GPSID_Read(id), 0);
  EXPECT_EQ(id, CString(_T("keep")));
  _EEPROM_Info_ info{};
  EXPECT_EQ(c.GetInfo(info), 0);
  HardwareData d;
  EXPECT_EQ(c.HardwareInfo_Read(d), 0);
}

TEST_F(Identity, BootAndSystemVersions) {
  // The 30-byte board image holds the boot version text at offset 6 and the system version at
  // offset 12.
  std::vector<unsigned char> v(30, 0);
  const char boot[] = "1.2";
  std::copy(boot, boot + 3, v.begin() + 6);
  const char sys[] = "ABCDEF";
  std::copy(sys, sys + 6, v.begin() + 12);
  v[0] = 'Q';  // first group unused
  WriteBoard(v);
  CEEPROMControl c;
  EXPECT_EQ(c.IsInitialize(), 1);
  EXPECT_EQ(c.GetBootVer(), CString(_T("1.2")));
  EXPECT_EQ(c.GetSystemVer(), CString(_T("ABCDEF")));
}

// The machine id lives in a pair of fields at 0x480/0x490 and the GPS id at 0x4A0/0x4B0; a read
// succeeds only when both copies are equal.
TEST_F(Identity, IdentifiersNeedTwoEqualCopies) {
  Put(0x480, "J4-1234");
  Put(0x490, "J4-1234");
  Put(0x4A0, "1880A1");
  Put(0x4B0, "1880A2");
  WriteEeprom();
  CEEPROMControl c;
  CString id;
  EXPECT_EQ(c.MachineID_Read(id), 1);
  EXPECT_EQ(id, CString(_T("J4-1234")));
  CString board(_T("x"));
  EXPECT_EQ(c.GPSID_Read(board), 0);  // copies differ in one character
  EXPECT_EQ(board, CString(_T("x")));

  Put(0x4B0, "1880A1");
  WriteEeprom();
  // The same controller reads the rewritten file, so the EEPROM image is not cached from an
  // earlier read.
  EXPECT_EQ(c.GPSID_Read(board), 1);
  EXPECT_EQ(board, CString(_T("1880A1")));

  Erase(0x490);  // second copy erased
  Erase(0x480);
  WriteEeprom();
  // With both copies erased, the read fails.
  EXPECT_EQ(c.MachineID_Read(id), 0);

  // The declared board identifier wins over the EEPROM.
  setenv("SATWIRE_GPS_BOARD_ID", "184", 1);
  EXPECT_EQ(c.GPSID_Read(board), 1);
  EXPECT_EQ(board, CString(_T("184")));
}

TEST_F(Identity, HardwareCodeDecodes) {
  // The hardware code is stored twice, at 0x460 and 0x470, like the identifiers.
  Put(0x460, "1212032111A2");
  Put(0x470, "1212032111A2");
  WriteEeprom();
  CEEPROMControl c;
  HardwareData d;
  ASSERT_EQ(c.HardwareInfo_Read(d), 1);
  // The expected fields line up with "1212032111A2": "12" gives 2012, "12" gives V1.2, "03" gives
  // 3, and one character each gives the rest, with 'A' giving 17 (65 minus 48).
  EXPECT_EQ(d.ProductionYear, CString(_T("2012")));
  EXPECT_EQ(d.HardwareVersion, CString(_T("V1.2")));
  EXPECT_EQ(d.CommModule, 3);
  EXPECT_EQ(d.Lcd, 2);
  EXPECT_EQ(d.Power, 1);
  EXPECT_EQ(d.Memory, 1);
  EXPECT_EQ(d.Keyboard, 1);
  EXPECT_EQ(d.Camera, 17);
  EXPECT_EQ(d.RadioModule, 2);
  const HardwareInformation t = c.HardwareInfo_Trans(d);
  EXPECT_EQ(t.ProductionYear, CString(_T("2012")));
  EXPECT_EQ(t.CommModule, CString(_T("WIMAX 4G模块")));
  EXPECT_EQ(t.Lcd, CString(_T("Sharp液晶")));
  EXPECT_EQ(t.Power, CString(_T("标准电源")));
  EXPECT_EQ(t.Memory, CString(_T("256M")));
  EXPECT_EQ(t.Keyboard, CString(_T("4键键盘")));
  EXPECT_EQ(t.Camera, CString(_T("无")));
  EXPECT_EQ(t.RadioModule, CString(_T("Murata")));

  Put(0x460, "1212032111A");
  Put(0x470, "1212032111A");
  WriteEeprom();
  HardwareData e;
  // A code one character short of twelve is refused.
  EXPECT_EQ(c.HardwareInfo_Read(e), 0);  // 11 characters

  // A default HardwareData translates to empty strings, not to labels.
  const HardwareInformation empty = c.HardwareInfo_Trans(HardwareData());
  EXPECT_TRUE(empty.ProductionYear.IsEmpty() && empty.CommModule.IsEmpty() && empty.Power.IsEmpty() &&
              empty.RadioModule.IsEmpty());
}

TEST_F(Identity, EepromDescription) {
  const unsigned char info[16] = {1, 0, 0, 0, 0, 8, 0, 0, 3, 0, 0, 0, 64, 0, 0, 0};
  std::ofstream(root.path() / "Devices" / "EEP1.info", std::ios::binary).write(reinterpret_cast<const char*>(info), 16);
  WriteEeprom();
  CEEPROMControl c;
  _EEPROM_Info_ out{};
  ASSERT_EQ(c.GetInfo(out), 1);
  // The info file holds little-endian 32-bit words 1, 2048, 3 and 64; NumSize comes from the
  // second and PageSize from the fourth.
  EXPECT_EQ(out.NumSize, 2048u);
  EXPECT_EQ(out.PageSize, 64u);
}

TEST(GetacIdentity, WithoutTheVendorLibrary) {
  CDeviceInfo_Getac g;
  // Without the vendor library the object reports not OK and returns an empty serial number.
  EXPECT_EQ(g.IsOK(), 0);
  EXPECT_TRUE(g.GetSerialNumber().IsEmpty());
}
