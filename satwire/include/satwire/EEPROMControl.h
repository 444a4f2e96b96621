// The controller's own identity: machine and receiver-board identifiers and
// the coded hardware description from its EEPROM, the boot and system
// versions from its board driver.
//
// SATWIRE_GPS_BOARD_ID, when set, declares the receiver-board identifier for
// controllers without the EEPROM driver (for example "188" for a Hemisphere
// board); GPSID_Read then returns it without asking the EEPROM.
#pragma once

#include <string>

#include "platform/afx.h"

struct _EEPROM_Info_ {
  DWORD Reserved1;
  DWORD NumSize;
  DWORD Reserved2;
  DWORD PageSize;
};

struct HardwareData {
  CString ProductionYear;
  CString HardwareVersion;
  int CommModule = 0;
  int Lcd = 0;
  int Power = 0;
  int Memory = 0;
  int Keyboard = 0;
  int Camera = 0;
  int RadioModule = 0;
};

struct HardwareInformation {
  CString ProductionYear;
  CString HardwareVersion;
  CString CommModule;
  CString Lcd;
  CString Power;
  CString Memory;
  CString Keyboard;
  CString Camera;
  CString RadioModule;
};

class CEEPROMControl : public CObject {
 public:
  CEEPROMControl();
  ~CEEPROMControl() override;

  int IsInitialize() const { return m_nInitialized; }
  CString GetBootVer() const { return m_BootVer; }
  CString GetSystemVer() const { return m_SystemVer; }
  int GetInfo(_EEPROM_Info_& info);
  int MachineID_Read(CString& id);
  int GPSID_Read(CString& id);
  int HardwareInfo_Read(HardwareData& data);
  HardwareInformation HardwareInfo_Trans(HardwareData data);

 private:
  int Initialize();
  int EEPROM_Read(unsigned short address, CString& text);
  // The 16 bytes at the address up to the first zero byte.
  int ReadBytes(unsigned short address, std::string& bytes);
  // Both copies read, equal, and the second not erased.
  int ReadPair(unsigned short first, unsigned short second, CString& text);

  CString m_BootVer;
  CString m_SystemVer;
  int m_nInitialized;
};
