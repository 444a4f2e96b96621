/*
 * Reads the paired devices from the Bluetooth stack's registry keys. EnumDevices collects the
 * device subkey names, and ReadDevices reads each one's "name" value. ReadPortBindings then looks
 * up each device's serial-port binding by its key. Refresh runs these in that order, and
 * OpenBluetoothManager launches the system control panel applet for pairing.
 */
#include "receiver/BluetoothDeviceList.h"

#include "platform/Process.h"
#include "platform/Registry.h"

namespace {

const char16_t kDeviceRoot[] = u"Software\\Microsoft\\Bluetooth\\Device";

// A string value of at most 300 bytes, as the stack writes it; FALSE when
// the value is missing.
BOOL ReadText(HKEY key, const char16_t* name, CString& text) {
  // 150 UTF-16 characters make the 300-byte limit.
  char16_t buffer[150] = {};
  DWORD type = 0, size = sizeof buffer;
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
    return FALSE;
  // Terminates the text even when the value filled the buffer with no terminator of its own.
  buffer[149] = 0;
  text = buffer;
  return TRUE;
}

}  // namespace

BOOL CBluetoothDeviceList::Refresh() {
  // Cleared first, so a failed Refresh leaves only the devices read before the failure.
  m_Devices.RemoveAll();
  if (!ReadDevices()) return FALSE;
  return ReadPortBindings();
}

int CBluetoothDeviceList::EnumDevices() {
  m_DeviceKeys.RemoveAll();
  HKEY root = nullptr;
  // Without the device root key, the list is empty and 0 is returned.
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kDeviceRoot, 0, KEY_ALL_ACCESS, &root) != ERROR_SUCCESS) return 0;
  int count = 0;
  for (DWORD index = 0;; ++index) {
    char16_t name[260] = {};
    DWORD length = 260;
    // Enumeration stops at the first error, which includes running out of subkeys.
    if (RegEnumKeyEx(root, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    m_DeviceKeys.Add(CString(name));
    ++count;
  }
  RegCloseKey(root);
  return count;
}

BOOL CBluetoothDeviceList::ReadDevices() {
  EnumDevices();
  for (INT_PTR i = 0; i < m_DeviceKeys.GetSize(); ++i) {
    CString path;
    path.Format(u"%s\\%s", kDeviceRoot, m_DeviceKeys[i].GetString());
    HKEY key = nullptr;
    // A device key that cannot be opened, or that has no "name", ends the read; later devices are
    // not listed.
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
    BluetoothDevice device;
    const BOOL named = ReadText(key, u"name", device.Name);
    RegCloseKey(key);
    if (!named) return FALSE;
    device.Key = m_DeviceKeys[i];
    m_Devices.Add(device);
  }
  return TRUE;
}

BOOL CBluetoothDeviceList::ReadPortBindings() {
  for (INT_PTR i = 0; i < m_Devices.GetSize(); ++i) {
    CString path;
    // The binding key is the ports root plus "0000" plus the device's own key name.
    path.Format(u"Software\\Microsoft\\Bluetooth\\Serial\\Ports\\0000%s", m_Devices[i].Key.GetString());
    HKEY key = nullptr;
    // A device with no binding key keeps its empty Port.
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
    // A binding without its port leaves only this device unbound; the later
    // ones still get theirs instead of all connecting as COM0.
    CString port;
    if (ReadText(key, u"Port", port)) m_Devices[i].Port = port;
    RegCloseKey(key);
  }
  return TRUE;
}

BOOL CBluetoothDeviceList::OpenBluetoothManager() {
  // A writable array, since CreateProcess may modify the command line it is given.
  char16_t commandLine[] = u"cplmain.cpl,23,0";
  STARTUPINFO startup = {};
  PROCESS_INFORMATION process = {};
  if (CreateProcess(u"\\Windows\\ctlpnl.exe", commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                    &process)) {
    // The handles are closed at once; the manager runs on its own and is not waited for.
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return TRUE;
  }
  ::MessageBox(nullptr, u"调用系统蓝牙管理程序失败！", u"Warning", MB_OK | MB_ICONWARNING);
  return FALSE;
}
