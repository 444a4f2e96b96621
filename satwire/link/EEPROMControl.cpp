/*
 * Reads board version strings from one driver and 16-byte EEPROM records from another; each
 * request opens the device, sends one control request and closes it again. The machine ID, the GPS
 * board ID and the hardware code are each stored as two copies at separate addresses. A value is
 * accepted only when both copies agree and are not erased. HardwareInfo_Read turns the hardware
 * code's twelve characters into numeric fields, and HardwareInfo_Trans maps those fields to
 * display text. GPSID_Read takes an environment value before it looks at EEPROM.
 */
#include "satwire/EEPROMControl.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Device.h"
#include "platform/File.h"
#include "platform/kernel.h"

namespace {
constexpr DWORD kBoardVersionRequest = IOCTL_NEU_GET_VERSION;
constexpr DWORD kEepromReadRequest = IOCTL_EEP_READ;
constexpr DWORD kEepromInfoRequest = IOCTL_EEP_GET_INFO;

// Each value has two copies sixteen bytes apart, e.g. 0x0460 and 0x0470; ReadPair and
// HardwareInfo_Read reject the value unless the two agree.
constexpr unsigned short kHardwareCode1 = 0x0460;
constexpr unsigned short kHardwareCode2 = 0x0470;
constexpr unsigned short kMachineID1 = 0x0480;
constexpr unsigned short kMachineID2 = 0x0490;
constexpr unsigned short kGPSID1 = 0x04A0;
constexpr unsigned short kGPSID2 = 0x04B0;

// Share mode 0 asks for exclusive access. A null result is folded into INVALID_HANDLE_VALUE so
// callers test a single value.
HANDLE OpenDevice(const char16_t* name) {
  HANDLE h = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  return (h == nullptr) ? INVALID_HANDLE_VALUE : h;
}

// Text of a six-byte version group: up to the first 0 or FF byte.
CString VersionGroup(const BYTE* group) {
  std::string text;
  for (int i = 0; i < 6; ++i) {
    if (group[i] == 0 || group[i] == 0xFF) break;
    text.push_back(static_cast<char>(group[i]));
  }
  return CString::FromAnsi(text);
}

// An empty copy, or one of nothing but 0xFF bytes, is erased EEPROM.
bool Erased(const std::string& bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) != 0xFF) return false;
  return true;
}
}  // namespace

// Initialize returns 0 only when NEU1 cannot be opened; if the version request fails it still
// returns 1 and leaves both version strings empty.
CEEPROMControl::CEEPROMControl() : m_nInitialized(0) { m_nInitialized = Initialize(); }

CEEPROMControl::~CEEPROMControl() = default;

int CEEPROMControl::Initialize() {
  HANDLE h = OpenDevice(_T("NEU1:"));
  if (h == INVALID_HANDLE_VALUE) return 0;
  BYTE buffer[30];
  std::memset(buffer, 0, sizeof(buffer));
  DWORD returned = 0;
  // The version groups are read from byte offsets 6 and 12 of the 30-byte reply; the first six
  // bytes are not used here.
  const BOOL ok = DeviceIoControl(h, kBoardVersionRequest, nullptr, 0, buffer, sizeof(buffer), &returned, nullptr);
  CloseHandle(h);
  if (ok) {
    m_BootVer = VersionGroup(buffer + 6);
    m_SystemVer = VersionGroup(buffer + 12);
  }
  return 1;
}

int CEEPROMControl::GetInfo(_EEPROM_Info_& info) {
  HANDLE h = OpenDevice(_T("EEP1:"));
  if (h == INVALID_HANDLE_VALUE) return 0;
  _EEPROM_Info_ out{};
  DWORD returned = 0;
  const BOOL ok = DeviceIoControl(h, kEepromInfoRequest, nullptr, 0, &out, sizeof(out), &returned, nullptr);
  CloseHandle(h);
  if (!ok) return 0;
  // The caller's struct is written only on success, so a failure leaves it unchanged.
  info = out;
  return 1;
}

int CEEPROMControl::EEPROM_Read(unsigned short address, CString& text) {
  std::string bytes;
  if (!ReadBytes(address, bytes)) return 0;
  text = CString::FromAnsi(bytes);
  return 1;
}

int CEEPROMControl::ReadBytes(unsigned short address, std::string& bytes) {
  HANDLE h = OpenDevice(_T("EEP1:"));
  if (h == INVALID_HANDLE_VALUE) return 0;
  // This is one byte more than the 16 requested, and it stays zero, so the assign below always
  // finds a terminator even when all 16 bytes are non-zero.
  BYTE data[17];
  std::memset(data, 0, sizeof(data));
  // The read request: start address, the caller's buffer, the byte count.
  EEPROM_READ_REQUEST request{};
  request.address = address;
  request.buffer = data;
  request.count = 16;
  DWORD returned = 0;
  const BOOL ok = DeviceIoControl(h, kEepromReadRequest, &request, sizeof(request), nullptr, 0, &returned, nullptr);
  CloseHandle(h);
  if (!ok) return 0;
  // Erased EEPROM gives sixteen 0xFF characters and a record starting with 0 gives an empty
  // string; Erased treats both as erased.
  bytes.assign(reinterpret_cast<const char*>(data));  // up to the first zero byte
  return 1;
}

int CEEPROMControl::ReadPair(unsigned short first, unsigned short second, CString& text) {
  std::string a, b;
  if (!ReadBytes(first, a) || !ReadBytes(second, b)) return 0;
  // Because a must equal b, checking b for erasure covers both copies.
  if (a != b || Erased(b)) return 0;
  text = CString::FromAnsi(a);
  return 1;
}

int CEEPROMControl::MachineID_Read(CString& id) { return ReadPair(kMachineID1, kMachineID2, id); }

int CEEPROMControl::GPSID_Read(CString& id) {
  // A set environment variable takes priority over EEPROM; it is converted from UTF-8 and its
  // content is not checked.
  if (const char* declared = std::getenv("SATWIRE_GPS_BOARD_ID")) {
    id = CString::FromUtf8(declared);
    return 1;
  }
  return ReadPair(kGPSID1, kGPSID2, id);
}

int CEEPROMControl::HardwareInfo_Read(HardwareData& data) {
  std::string a, b;
  // Both copies need at least 12 characters before the first zero byte, because digit() indexes
  // positions 0 to 11.
  if (!ReadBytes(kHardwareCode1, a) || a.size() < 12) return 0;
  if (!ReadBytes(kHardwareCode2, b) || b.size() < 12) return 0;
  if (a != b || Erased(b)) return 0;
  // A character that is not a digit gives its code minus '0', which no table
  // row knows.
  auto digit = [&a](int i) { return static_cast<int>(static_cast<unsigned char>(a[static_cast<size_t>(i)])) - '0'; };
  // Example: a = "123101213211" gives year "2012", version "V3.1", CommModule 0*10+1 = 1, Lcd 2,
  // Power 1, Memory 3, Keyboard 2, Camera 1 and RadioModule 1.
  HardwareData d;
  d.ProductionYear = CString(_T("20")) + CString::FromAnsi(a.substr(0, 2));
  d.HardwareVersion = CString(_T("V")) + CString::FromAnsi(a.substr(2, 1)) + _T(".") + CString::FromAnsi(a.substr(3, 1));
  d.CommModule = digit(4) * 10 + digit(5);
  d.Lcd = digit(6);
  d.Power = digit(7);
  d.Memory = digit(8);
  d.Keyboard = digit(9);
  d.Camera = digit(10);
  d.RadioModule = digit(11);
  data = d;
  return 1;
}

HardwareInformation CEEPROMControl::HardwareInfo_Trans(HardwareData data) {
  HardwareInformation info;
  // An empty year means the data never came from a successful HardwareInfo_Read, so the
  // default-constructed info is returned.
  if (data.ProductionYear.IsEmpty()) return info;
  info.ProductionYear = data.ProductionYear;
  info.HardwareVersion = data.HardwareVersion;
  switch (data.CommModule) {
    case 1:
      info.CommModule = _T("MC75i GPRS模块");
      break;
    case 2:
      info.CommModule = _T("Telit 3G模块");
      break;
    case 3:
      info.CommModule = _T("WIMAX 4G模块");
      break;
    // Any code not listed gets the fallback text, including the negative values that come from
    // non-digit characters.
    default:
      info.CommModule = _T("无");
      break;
  }
  // Only code 2 selects the first LCD text; every other value gets the second.
  info.Lcd = data.Lcd == 2 ? _T("Sharp液晶") : _T("CASIO液晶");
  // Power gets the same fixed text whatever data.Power holds.
  info.Power = _T("标准电源");
  switch (data.Memory) {
    case 2:
      info.Memory = _T("512M");
      break;
    case 3:
      info.Memory = _T("1G");
      break;
    case 4:
      info.Memory = _T("2G");
      break;
    // Codes other than 2 to 4, such as 0 or 1, map to 256M.
    default:
      info.Memory = _T("256M");
      break;
  }
  info.Keyboard = data.Keyboard == 2 ? _T("11键键盘") : _T("4键键盘");
  switch (data.Camera) {
    case 1:
      info.Camera = _T("130万");
      break;
    case 2:
      info.Camera = _T("200万");
      break;
    case 3:
      info.Camera = _T("300万");
      break;
    case 4:
      info.Camera = _T("500万");
      break;
    case 5:
      info.Camera = _T("800万");
      break;
    default:
      info.Camera = _T("无");
      break;
  }
  switch (data.RadioModule) {
    case 1:
      info.RadioModule = _T("Stollman");
      break;
    case 2:
      info.RadioModule = _T("Murata");
      break;
    default:
      info.RadioModule = _T("无");
      break;
  }
  return info;
}
