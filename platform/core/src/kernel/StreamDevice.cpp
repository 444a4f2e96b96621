// Device stand-ins: power status, the board and EEPROM drivers, and the
// Connection Manager.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Device.h"
#include "platform/DevicePath.h"
#include "platform/File.h"
#include "platform/Handle.h"
#include "platform/Thread.h"

namespace fs = std::filesystem;

// The single destination that every URL maps to, and the only one ConnMgrEnumDestinations lists,
// at index 0.
const GUID IID_DestNetInternet = {0x5f1c2a7e, 0x3b9d, 0x4e61, {0x9a, 0x55, 0x0c, 0x7e, 0x21, 0xd4, 0x8b, 0x13}};

namespace platform {
namespace {

// Returns only the first line of the file, with trailing newline, carriage-return and space
// characters stripped. A missing or unreadable file gives an empty string, which callers treat as
// absent.
std::string ReadSmall(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::string s;
  std::getline(in, s);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

// Parses the first line as a base-10 integer and succeeds only if the whole line is consumed. For
// example, "85" gives 85 but "85%" fails, although out is still written on a partial parse.
bool ReadLong(const fs::path& p, long long& out) {
  std::string s = ReadSmall(p);
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return end && *end == '\0';
}

// ok only says whether the file opened, so an existing empty file gives ok true and no bytes.
std::vector<BYTE> ReadAll(const fs::path& p, bool* ok) {
  std::ifstream in(p, std::ios::binary);
  *ok = static_cast<bool>(in);
  return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Everything the host says about its power, in the controller's terms.
SYSTEM_POWER_STATUS_EX2 ReadPower() {
  // Every field starts as unknown, so a host without a power-supply tree reports unknown values
  // rather than zeros.
  SYSTEM_POWER_STATUS_EX2 s{};
  s.ACLineStatus = AC_LINE_UNKNOWN;
  s.BatteryFlag = BATTERY_FLAG_UNKNOWN;
  s.BatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
  s.BatteryLifeTime = BATTERY_LIFE_UNKNOWN;
  s.BatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
  s.BackupBatteryFlag = BATTERY_FLAG_UNKNOWN;
  s.BackupBatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
  s.BackupBatteryLifeTime = BATTERY_LIFE_UNKNOWN;
  s.BackupBatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
  s.BatteryChemistry = BATTERY_CHEMISTRY_UNKNOWN;
  // SUITE_POWER_SUPPLY, when set to a non-empty path, replaces the sysfs power-supply directory.
  const char* env = std::getenv("SUITE_POWER_SUPPLY");
  fs::path root = env && *env ? fs::path(env) : fs::path("/sys/class/power_supply");
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return s;
  bool battery = false, mainsSeen = false, mainsOnline = false;
  std::vector<fs::path> entries;
  // Entries are sorted so that, with several batteries, the same one is chosen on every call
  // whatever order the directory lists them in.
  for (const auto& e : fs::directory_iterator(root, ec)) entries.push_back(e.path());
  std::sort(entries.begin(), entries.end());
  for (const auto& dir : entries) {
    std::string type = ReadSmall(dir / "type");
    long long v = 0;
    // Any Mains or USB supply counts as a line, and a single online supply is enough for
    // AC_LINE_ONLINE.
    if (type == "Mains" || type == "USB") {
      mainsSeen = true;
      if (ReadLong(dir / "online", v) && v) mainsOnline = true;
    } else if (type == "Battery" && !battery) {
      // A present file reading 0 skips this battery so a later one can be used; a missing present
      // file counts as present.
      if (ReadLong(dir / "present", v) && !v) continue;
      // Once set, later batteries are ignored, so only the first present battery in sorted order
      // fills the fields.
      battery = true;
      std::string status = ReadSmall(dir / "status");
      if (ReadLong(dir / "capacity", v) && v >= 0 && v <= 100) {
        s.BatteryLifePercent = static_cast<BYTE>(v);
        // Above 66 is HIGH, below 5 CRITICAL, below 33 LOW, and anything else sets no level bit.
        // For example, 70 gives HIGH, 20 LOW, 3 CRITICAL and 50 zero.
        s.BatteryFlag = v > 66 ? BATTERY_FLAG_HIGH : v < 5 ? BATTERY_FLAG_CRITICAL : v < 33 ? BATTERY_FLAG_LOW : 0;
      } else {
        // Without a usable capacity the flag drops from unknown to zero, so the charging bit below
        // can still be combined in.
        s.BatteryFlag = 0;
      }
      if (status == "Charging") s.BatteryFlag |= BATTERY_FLAG_CHARGING;
      // sysfs reports microvolts, and dividing by 1000 gives millivolts: 3850000 becomes 3850.
      if (ReadLong(dir / "voltage_now", v) && v > 0) s.BatteryVoltage = static_cast<DWORD>(v / 1000);
      if (ReadLong(dir / "current_now", v)) {
        // Microamps become milliamps, made negative while discharging. A driver reporting 500000
        // gives -500, stored as its two's-complement DWORD.
        long long mA = v / 1000;
        if (status == "Discharging" && mA > 0) mA = -mA;
        s.BatteryCurrent = static_cast<DWORD>(static_cast<LONG>(mA));
      }
      // Passed through unscaled; a negative reading survives as its two's-complement bit pattern.
      if (ReadLong(dir / "temp", v)) s.BatteryTemperature = static_cast<DWORD>(static_cast<LONG>(v));
      // Left unknown unless the driver reports a positive time-to-empty.
      if (ReadLong(dir / "time_to_empty_now", v) && v > 0) s.BatteryLifeTime = static_cast<DWORD>(v);
      std::string tech = ReadSmall(dir / "technology");
      // Any other technology keeps BATTERY_CHEMISTRY_UNKNOWN.
      if (tech == "Li-ion" || tech == "Li-poly") s.BatteryChemistry = BATTERY_CHEMISTRY_LION;
    }
  }
  // With no present battery this overrides anything set earlier: the flag says no battery and the
  // percentage stays unknown.
  if (!battery) {
    s.BatteryFlag = BATTERY_FLAG_NO_BATTERY;
    s.BatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
  }
  // A seen supply decides the line state. With neither supplies nor a battery the line is assumed
  // online, while a battery with no supply entries leaves it unknown.
  if (mainsSeen)
    s.ACLineStatus = mainsOnline ? AC_LINE_ONLINE : AC_LINE_OFFLINE;
  else if (!battery)
    s.ACLineStatus = AC_LINE_ONLINE;  // a machine without batteries runs on mains
  return s;
}

// --- Stream devices ---

class StreamDevice : public KernelObject {
 public:
  // Board answers only the version request, from NEU1.bin. Eeprom answers info requests from
  // EEP1.info and reads from EEP1.bin.
  enum Kind { Board, Eeprom };
  StreamDevice(Kind k, fs::path folder) : kind(k), folder_(std::move(folder)) {}
  BOOL Control(DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, LPDWORD returned);
  const Kind kind;

 private:
  // Directory holding the backing files, which are read afresh on every request, so edits show up
  // without reopening the device.
  fs::path folder_;
};

// Sets the thread's last error and returns FALSE, the failure shape shared by the BOOL entry
// points here.
BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

BOOL StreamDevice::Control(DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, LPDWORD returned) {
  // Cleared first so every failure path reports zero bytes.
  if (returned) *returned = 0;
  bool ok = false;
  if (kind == Board) {
    if (code != IOCTL_NEU_GET_VERSION) return Fail(ERROR_NOT_SUPPORTED);
    if (!out || outSize == 0) return Fail(ERROR_INVALID_PARAMETER);
    auto bytes = ReadAll(folder_ / "NEU1.bin", &ok);
    if (!ok) return Fail(ERROR_READ_FAULT);
    // Copies at most outSize bytes. A 40-byte file into a 16-byte buffer returns 16 bytes and
    // TRUE, with no error for the truncation.
    DWORD n = std::min<DWORD>(outSize, static_cast<DWORD>(bytes.size()));
    std::memcpy(out, bytes.data(), n);
    if (returned) *returned = n;
    return TRUE;
  }
  if (code == IOCTL_EEP_GET_INFO) {
    auto bytes = ReadAll(folder_ / "EEP1.info", &ok);
    // A missing or short info file makes the request unsupported; only the first 16 bytes are ever
    // used.
    if (!ok || bytes.size() < 16) return Fail(ERROR_NOT_SUPPORTED);
    if (!out || outSize < 16) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(out, bytes.data(), 16);
    if (returned) *returned = 16;
    return TRUE;
  }
  if (code != IOCTL_EEP_READ) return Fail(ERROR_NOT_SUPPORTED);
  // Requests of 12 bytes or more are accepted. Those shorter than EEPROM_READ_REQUEST are read as
  // raw little-endian fields, address at offset 0 and count at offset 8, with no caller buffer.
  if (!in || inSize < 12) return Fail(ERROR_INVALID_PARAMETER);
  WORD address = 0, count = 0;
  BYTE* target = nullptr;
  // The full structure can name its own target buffer; a null buffer falls back to out.
  if (inSize >= sizeof(EEPROM_READ_REQUEST)) {
    EEPROM_READ_REQUEST r;
    std::memcpy(&r, in, sizeof r);
    address = r.address;
    count = r.count;
    target = r.buffer;
  } else {
    const BYTE* b = static_cast<const BYTE*>(in);
    address = static_cast<WORD>(b[0] | (b[1] << 8));
    count = static_cast<WORD>(b[8] | (b[9] << 8));
  }
  // Only a read into out reports its byte count; a read into the request's own buffer returns TRUE
  // with zero in returned.
  bool toOut = target == nullptr;
  if (toOut) {
    if (!out || outSize < count) return Fail(ERROR_INVALID_PARAMETER);
    target = static_cast<BYTE*>(out);
  }
  // The range must stay within the 64 KiB address space: address 0xFFF0 with count 0x20 totals
  // 0x10010 and fails.
  if (static_cast<unsigned>(address) + count > 0x10000u) return Fail(ERROR_INVALID_PARAMETER);
  auto image = ReadAll(folder_ / "EEP1.bin", &ok);
  if (!ok) return Fail(ERROR_READ_FAULT);
  // Reads past the image file's end are filled rather than failing, so a 256-byte file still
  // serves a read at 0x1000.
  for (unsigned i = 0; i < count; ++i) {
    size_t at = static_cast<size_t>(address) + i;
    target[i] = at < image.size() ? image[at] : 0xFF;  // erased cells
  }
  if (returned) *returned = toOut ? count : 0;
  return TRUE;
}

BOOL OpenStream(LPCTSTR name, DWORD, DWORD, DWORD, DWORD, HANDLE* result) {
  std::u16string_view n = name ? name : u"";
  if (n.substr(0, 4) == u"\\\\.\\") n.remove_prefix(4);
  StreamDevice::Kind kind;
  const char* file;
  if (SameFileName(n, u"NEU1:")) {
    kind = StreamDevice::Board;
    file = "NEU1.bin";
  } else if (SameFileName(n, u"EEP1:")) {
    kind = StreamDevice::Eeprom;
    file = "EEP1.bin";
  } else {
    return FALSE;
  }
  fs::path folder = DeviceRoot() / "Devices";
  std::error_code ec;
  // Only the .bin file's presence is checked here; EEP1.info is looked for on each info request.
  if (!fs::is_regular_file(folder / file, ec)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    *result = INVALID_HANDLE_VALUE;
    return TRUE;
  }
  *result = AddHandle(std::make_shared<StreamDevice>(kind, folder));
  return TRUE;
}

// --- Connection Manager ---

class Connection : public KernelObject, public Waitable {
 public:
  // changed starts true, so the first wait on a new connection succeeds at once. Reading the
  // status or consuming a wait clears it.
  bool Signalled() const override { return changed; }
  void Consume() override { changed = false; }
  // Guarded by WaitLock().
  bool changed = true;
  DWORD status = CONNMGR_STATUS_UNKNOWN;
};

// A host default route means connected; no route means no path to the destination.
DWORD CurrentStatus() { return HostHasDefaultRoute() ? CONNMGR_STATUS_CONNECTED : CONNMGR_STATUS_NOPATHTODESTINATION; }

}  // namespace

bool HostHasDefaultRoute() {
  // SUITE_DEFAULT_ROUTE overrides the probe: "0" means no route, and any other value means a
  // route.
  if (const char* env = std::getenv("SUITE_DEFAULT_ROUTE")) return std::string(env) != "0";
  std::ifstream v4("/proc/net/route");
  std::string line;
  // Skips the column header line.
  std::getline(v4, line);  // header
  while (std::getline(v4, line)) {
    char iface[64] = {};
    char destination[64] = {};
    // A default IPv4 route has destination 00000000; routes on the loopback interface lo do not
    // count.
    if (std::sscanf(line.c_str(), "%63s %63s", iface, destination) == 2 && std::string(destination) == "00000000" &&
        std::string(iface) != "lo")
      return true;
  }
  std::ifstream v6("/proc/net/ipv6_route");
  while (std::getline(v6, line)) {
    char destination[64] = {}, prefix[8] = {}, iface[64] = {};
    // The fields read are destination, prefix length, then seven skipped columns and the
    // interface. A default route has 32 zero hex digits and prefix length 00.
    if (std::sscanf(line.c_str(), "%63s %7s %*s %*s %*s %*s %*s %*s %*s %63s", destination, prefix, iface) == 3 &&
        std::string(destination) == std::string(32, '0') && std::string(prefix) == "00" && std::string(iface) != "lo")
      return true;
  }
  return false;
}

namespace kernel {
// Registers OpenStream so that device opens of NEU1: and EEP1: reach it.
void RegisterStreamDevices() { AddDeviceOpenHandler(OpenStream); }
}  // namespace kernel

}  // namespace platform

using namespace platform;

BOOL GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX status, BOOL) {
  if (!status) return Fail(ERROR_INVALID_PARAMETER);
  SYSTEM_POWER_STATUS_EX2 s = ReadPower();
  // Copies only the leading sizeof(SYSTEM_POWER_STATUS_EX) bytes of the EX2 result.
  std::memcpy(status, &s, sizeof *status);
  return TRUE;
}

DWORD GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 status, DWORD length, BOOL) {
  if (!status || length == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  SYSTEM_POWER_STATUS_EX2 s = ReadPower();
  // Returns the number of bytes copied; a length shorter than the structure truncates the copy
  // rather than failing.
  DWORD n = std::min<DWORD>(length, sizeof s);
  std::memcpy(status, &s, n);
  return n;
}

// Has no effect on the host.
void SystemIdleTimerReset() {}

BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, LPDWORD returned,
                     OVERLAPPED*) {
  auto d = FindHandleAs<StreamDevice>(device);
  // A handle that exists but is not a stream device gives ERROR_NOT_SUPPORTED; an unknown handle
  // gives ERROR_INVALID_HANDLE.
  if (!d) {
    if (returned) *returned = 0;
    return Fail(FindHandle(device) ? ERROR_NOT_SUPPORTED : ERROR_INVALID_HANDLE);
  }
  return d->Control(code, in, inSize, out, outSize, returned);
}

// The service itself is ready at once; whether a network is there shows in
// the connection's status.
HANDLE ConnMgrApiReadyEvent() { return CreateEvent(nullptr, TRUE, TRUE, nullptr); }

HRESULT ConnMgrMapURL(const char16_t* url, GUID* destination, DWORD* index) {
  // Every URL maps to the same destination, and index, when given, is set to 0.
  if (!url || !destination) return E_INVALIDARG;
  *destination = IID_DestNetInternet;
  if (index) *index = 0;
  return S_OK;
}

HRESULT ConnMgrEnumDestinations(int index, CONNMGR_DESTINATION_INFO* info) {
  if (!info) return E_INVALIDARG;
  // Only index 0 exists, so callers enumerating from 0 stop at 1 on E_FAIL.
  if (index != 0) return E_FAIL;
  *info = CONNMGR_DESTINATION_INFO{};
  info->guid = IID_DestNetInternet;
  const char16_t text[] = u"The Internet";
  // Copies the text together with its terminating null.
  std::memcpy(info->szDescription, text, sizeof text);
  info->fSecure = FALSE;
  return S_OK;
}

HRESULT ConnMgrEstablishConnection(CONNMGR_CONNECTIONINFO* info, HANDLE* connection) {
  if (!info || !connection) return E_INVALIDARG;
  auto c = std::make_shared<Connection>();
  // The status is sampled once, when the connection is made.
  c->status = CurrentStatus();
  *connection = AddHandle(c);
  return S_OK;
}

HRESULT ConnMgrEstablishConnectionSync(CONNMGR_CONNECTIONINFO* info, HANDLE* connection, DWORD, DWORD* status) {
  HRESULT hr = ConnMgrEstablishConnection(info, connection);
  if (FAILED(hr)) return hr;
  DWORD s = CONNMGR_STATUS_UNKNOWN;
  // Reading the status here also clears the connection's changed flag.
  ConnMgrConnectionStatus(*connection, &s);
  if (status) *status = s;
  // Returns S_OK only when connected; otherwise it returns E_FAIL while the handle stays open and
  // the status is still reported.
  return s == CONNMGR_STATUS_CONNECTED ? S_OK : E_FAIL;
}

HRESULT ConnMgrConnectionStatus(HANDLE connection, DWORD* status) {
  auto c = FindHandleAs<Connection>(connection);
  if (!c || !status) return E_INVALIDARG;
  std::lock_guard<std::mutex> g(WaitLock());
  *status = c->status;
  c->changed = false;
  return S_OK;
}

HRESULT ConnMgrReleaseConnection(HANDLE connection, LONG) {
  // Only connection handles are released; any other handle is left open and gives E_INVALIDARG.
  if (!FindHandleAs<Connection>(connection)) return E_INVALIDARG;
  CloseHandle(connection);
  return S_OK;
}
