/*
 * Reads the device serial number once, at construction, from an exported function of a dynamically
 * loaded library; if the library, the function or the call fails, m_SerialNumber is left
 * untouched.
 */
#include "satwire/DeviceInfo_Getac.h"

#include "platform/kernel.h"

namespace {
using GetSerialNumberProc = int (*)(char16_t* buffer, int count, int reserved);
}

CDeviceInfo_Getac::CDeviceInfo_Getac() {
  // The library stays loaded for the life of the process.
  HMODULE module = LoadLibrary(_T("externapi.dll"));
  if (!module) return;
  auto proc = reinterpret_cast<GetSerialNumberProc>(GetProcAddress(module, "GetSerialNumber"));
  if (!proc) return;
  char16_t buffer[9] = {0};
  if (proc(buffer, 8, 0)) {
    // The call may fill all eight characters with no terminator, so index 8 keeps the string
    // ended.
    buffer[8] = 0;
    m_SerialNumber = buffer;
  }
}

CDeviceInfo_Getac::~CDeviceInfo_Getac() = default;
