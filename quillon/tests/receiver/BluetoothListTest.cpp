// The paired Bluetooth devices and their serial bindings read from registry
// fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DeviceRootFixture.h"
#include "platform/Registry.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "receiver/BluetoothDeviceList.h"

namespace {

// The key is both the device subkey name and, behind the "0000" prefix, the name of its serial
// binding subkey.
struct Paired {
  std::u16string key;
  const char16_t* name;  // null: no "name" value
  bool bound;
  const char16_t* port;  // null: a binding key without "Port"
};

// The key is created or opened under HKLM. A value is written only when both its name and its text
// are given, so null leaves a key with no value. The size counts the terminating null: "COM6" is
// (4 + 1) * 2 = 10 bytes.
void SetText(const std::u16string& path, const char16_t* value, const char16_t* text) {
  HKEY k = nullptr;
  ASSERT_EQ(ERROR_SUCCESS,
            RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr));
  if (value && text) {
    const std::u16string t = text;
    RegSetValueEx(k, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(t.c_str()),
                  static_cast<DWORD>((t.size() + 1) * sizeof(char16_t)));
  }
  RegCloseKey(k);
}

// A binding key is written only for bound devices; a null port leaves that binding key empty.
void Pair(const std::vector<Paired>& devices) {
  for (const Paired& d : devices) {
    SetText(u"Software\\Microsoft\\Bluetooth\\Device\\" + d.key, u"name", d.name);
    if (d.bound) SetText(u"Software\\Microsoft\\Bluetooth\\Serial\\Ports\\0000" + d.key, u"Port", d.port);
  }
}

// Each device is flattened to "Name|Port|Key", so one comparison covers all three fields and an
// unbound device shows as two adjacent bars.
std::vector<std::u16string> Listed(const CBluetoothDeviceList& list) {
  std::vector<std::u16string> rows;
  for (INT_PTR i = 0; i < list.m_Devices.GetSize(); ++i) {
    const BluetoothDevice& d = list.m_Devices[i];
    rows.push_back(std::u16string(d.Name.GetString()) + u"|" + d.Port.GetString() + u"|" + d.Key.GetString());
  }
  return rows;
}

class BluetoothList : public DeviceRootTest {};

// Refresh succeeds both when the Device key is absent and when it exists with no subkeys.
TEST_F(BluetoothList, NothingPairedIsAnEmptyGoodList) {
  CBluetoothDeviceList list;
  EXPECT_TRUE(list.Refresh());
  EXPECT_EQ(0, list.m_Devices.GetSize());
  SetText(u"Software\\Microsoft\\Bluetooth\\Device", nullptr, nullptr);
  EXPECT_TRUE(list.Refresh());
  EXPECT_EQ(0, list.m_Devices.GetSize());
}

TEST_F(BluetoothList, OnlyTheSecondOfThreeIsBound) {
  Pair({{u"001122aabb01", u"R4-0001", false, nullptr},
        {u"001122aabb02", u"R4-0002", true, u"COM6"},
        {u"001122aabb03", u"激光", false, nullptr}});
  CBluetoothDeviceList list;
  ASSERT_TRUE(list.Refresh());
  const std::vector<std::u16string> want = {u"R4-0001||001122aabb01", u"R4-0002|COM6|001122aabb02",
                                            u"激光||001122aabb03"};
  EXPECT_EQ(want, Listed(list));
  // A second Refresh must rebuild the list rather than append to it.
  ASSERT_TRUE(list.Refresh());
  EXPECT_EQ(want, Listed(list)) << "a second refresh gives the same list";
}

TEST_F(BluetoothList, ABindingWithoutPortLeavesOnlyThatDeviceUnbound) {
  // a1 has a binding key without "Port", so only it lists an empty port while b2 still gets COM8.
  Pair({{u"a1", u"first", true, nullptr}, {u"b2", u"second", true, u"COM8"}});
  CBluetoothDeviceList list;
  ASSERT_TRUE(list.Refresh());
  const std::vector<std::u16string> want = {u"first||a1", u"second|COM8|b2"};
  EXPECT_EQ(want, Listed(list));
}

TEST_F(BluetoothList, ADeviceWithoutNameStopsTheList) {
  // The nameless b2 makes Refresh fail. The list keeps only a1, listed without its port, yet
  // m_DeviceKeys already holds all three keys.
  Pair({{u"a1", u"first", true, u"COM5"}, {u"b2", nullptr, true, u"COM6"}, {u"c3", u"third", true, u"COM7"}});
  CBluetoothDeviceList list;
  EXPECT_FALSE(list.Refresh());
  const std::vector<std::u16string> want = {u"first||a1"};
  EXPECT_EQ(want, Listed(list)) << "the devices before it, without ports";
  EXPECT_EQ(3, list.m_DeviceKeys.GetSize());
}

TEST_F(BluetoothList, MissingManagerIsReported) {
  // The recorder captures message-box texts instead of showing the boxes; opening the system
  // manager fails here and must report exactly one box.
  platform::testing::MessageBoxRecorder boxes;
  CBluetoothDeviceList list;
  EXPECT_FALSE(list.OpenBluetoothManager());
  ASSERT_EQ(1u, boxes.Texts().size());
  EXPECT_EQ(CString(u"调用系统蓝牙管理程序失败！"), boxes.Texts()[0]);
}

}  // namespace
