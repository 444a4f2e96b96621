// Stand-ins for the controller's own devices and services.
//
// - Power: GetSystemPowerStatusEx/Ex2 read the host's power supplies
//   (/sys/class/power_supply, or the folder SUITE_POWER_SUPPLY names);
//   what the host does not know is reported as unknown (255, 0xFFFFFFFF).
// - The board driver "NEU1:" and the EEPROM driver "EEP1:" open when their
//   image files exist in the device root's "Devices" folder (tests fill them):
//   NEU1.bin (the version bytes that request 2 returns), EEP1.bin (the
//   EEPROM contents, byte n at address n; addresses past its end read 0xFF)
//   and EEP1.info (the 16 bytes of request 4). Without them CreateFile fails
//   with ERROR_FILE_NOT_FOUND.
// - Connection Manager: the host's network is used as it is. The service is
//   ready at once; a connection is connected at once when the host has a
//   default route, and "no path to destination" (0x24) otherwise. SUITE_DEFAULT_ROUTE=0 or 1 overrides
//   the route check (tests).
#pragma once

#include "platform/Types.h"

struct OVERLAPPED;

#ifndef ERROR_NOT_SUPPORTED
#define ERROR_NOT_SUPPORTED 50L
#endif

// --- Power ---

#define AC_LINE_OFFLINE 0x00
#define AC_LINE_ONLINE 0x01
#define AC_LINE_BACKUP_POWER 0x02
#define AC_LINE_UNKNOWN 0xFF
#define BATTERY_FLAG_HIGH 0x01
#define BATTERY_FLAG_LOW 0x02
#define BATTERY_FLAG_CRITICAL 0x04
#define BATTERY_FLAG_CHARGING 0x08
#define BATTERY_FLAG_NO_BATTERY 0x80
#define BATTERY_FLAG_UNKNOWN 0xFF
#define BATTERY_PERCENTAGE_UNKNOWN 0xFF
#define BATTERY_LIFE_UNKNOWN 0xFFFFFFFFu
#define BATTERY_CHEMISTRY_LION 0x05
#define BATTERY_CHEMISTRY_UNKNOWN 0xFF

struct SYSTEM_POWER_STATUS_EX {
  BYTE ACLineStatus;
  BYTE BatteryFlag;
  BYTE BatteryLifePercent;
  BYTE Reserved1;
  DWORD BatteryLifeTime;
  DWORD BatteryFullLifeTime;
  BYTE Reserved2;
  BYTE BackupBatteryFlag;
  BYTE BackupBatteryLifePercent;
  BYTE Reserved3;
  DWORD BackupBatteryLifeTime;
  DWORD BackupBatteryFullLifeTime;
};
using PSYSTEM_POWER_STATUS_EX = SYSTEM_POWER_STATUS_EX*;

struct SYSTEM_POWER_STATUS_EX2 {
  BYTE ACLineStatus;
  BYTE BatteryFlag;
  BYTE BatteryLifePercent;
  BYTE Reserved1;
  DWORD BatteryLifeTime;
  DWORD BatteryFullLifeTime;
  BYTE Reserved2;
  BYTE BackupBatteryFlag;
  BYTE BackupBatteryLifePercent;
  BYTE Reserved3;
  DWORD BackupBatteryLifeTime;
  DWORD BackupBatteryFullLifeTime;
  DWORD BatteryVoltage;  // mV
  DWORD BatteryCurrent;  // mA, negative while discharging
  DWORD BatteryAverageCurrent;
  DWORD BatteryAverageInterval;
  DWORD BatterymAHourConsumed;
  DWORD BatteryTemperature;  // tenths of a degree Celsius
  DWORD BackupBatteryVoltage;
  BYTE BatteryChemistry;
};
using PSYSTEM_POWER_STATUS_EX2 = SYSTEM_POWER_STATUS_EX2*;

BOOL GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX status, BOOL update);
// Returns the number of bytes filled (0 on failure).
DWORD GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 status, DWORD length, BOOL update);
// Keeps the controller awake; the host has nothing to do.
void SystemIdleTimerReset();

// --- Stream devices ---

#define IOCTL_NEU_GET_VERSION 2u
#define IOCTL_EEP_READ 2u
#define IOCTL_EEP_GET_INFO 4u

// The EEPROM read request: the driver fills `buffer` with `count` bytes from
// `address`. A request of the controller's 12-byte layout (whose 32-bit
// pointer cannot hold a host address) gets its bytes in the output buffer.
struct EEPROM_READ_REQUEST {
  WORD address;
  WORD reserved1;
  BYTE* buffer;
  WORD count;
  WORD reserved2;
};

BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                     LPDWORD returned, OVERLAPPED* overlapped);

// --- Connection Manager ---

#define CONNMGR_PARAM_GUIDDESTNET 0x1u
#define CONNMGR_FLAG_PROXY_HTTP 0x1u
#define CONNMGR_PRIORITY_USERINTERACTIVE 0x08000u
#define CONNMGR_PRIORITY_HIPRIBKGND 0x0200u
#define CONNMGR_STATUS_UNKNOWN 0x00u
#define CONNMGR_STATUS_CONNECTED 0x10u
#define CONNMGR_STATUS_SUSPENDED 0x11u
#define CONNMGR_STATUS_DISCONNECTED 0x20u
#define CONNMGR_STATUS_CONNECTIONFAILED 0x21u
#define CONNMGR_STATUS_CONNECTIONCANCELED 0x22u
#define CONNMGR_STATUS_CONNECTIONDISABLED 0x23u
#define CONNMGR_STATUS_NOPATHTODESTINATION 0x24u
#define CONNMGR_STATUS_WAITINGFORPATH 0x25u
#define CONNMGR_STATUS_WAITINGCONNECTION 0x40u
#define CONNMGR_STATUS_WAITINGFORNETWORK 0x42u
#define CONNMGR_STATUS_WAITINGDISCONNECTION 0x80u
#define CONNMGR_MAX_DESC 128

struct CONNMGR_CONNECTIONINFO {
  DWORD cbSize;
  DWORD dwParams;
  DWORD dwFlags;
  DWORD dwPriority;
  BOOL bExclusive;
  BOOL bDisabled;
  GUID guidDestNet;
  HWND hWnd;
  UINT uMsg;
  LPARAM lParam;
  ULONG ulMaxCost;
  ULONG ulMinRcvBw;
  ULONG ulMaxConnLatency;
};

struct CONNMGR_DESTINATION_INFO {
  GUID guid;
  char16_t szDescription[CONNMGR_MAX_DESC];
  BOOL fSecure;
};

// The Internet destination that ConnMgrMapURL gives for every address.
extern const GUID IID_DestNetInternet;

// An event the caller waits on and closes: signalled when the service is ready.
HANDLE ConnMgrApiReadyEvent();
HRESULT ConnMgrMapURL(const char16_t* url, GUID* destination, DWORD* index);
HRESULT ConnMgrEnumDestinations(int index, CONNMGR_DESTINATION_INFO* info);
// The connection handle is signalled whenever its status has changed.
HRESULT ConnMgrEstablishConnection(CONNMGR_CONNECTIONINFO* info, HANDLE* connection);
HRESULT ConnMgrEstablishConnectionSync(CONNMGR_CONNECTIONINFO* info, HANDLE* connection, DWORD timeoutMs,
                                       DWORD* status);
HRESULT ConnMgrConnectionStatus(HANDLE connection, DWORD* status);
// Ends the connection and invalidates its handle.
HRESULT ConnMgrReleaseConnection(HANDLE connection, LONG cache);

namespace platform {
// True when the host has a default route (or SUITE_DEFAULT_ROUTE says so).
bool HostHasDefaultRoute();
}  // namespace platform
