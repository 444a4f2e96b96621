// The Bluetooth devices paired with the controller and the virtual serial
// port each is bound to, as the Bluetooth stack keeps them in the registry.
// Read only: pairing and binding happen in the system's Bluetooth manager.
#pragma once

#include "platform/afx.h"

struct BluetoothDevice {
  CString Name;
  CString Port;  // "COMn" text of its binding; empty when not bound
  CString Key;   // the stack's registry key of the device
};

class CBluetoothDeviceList : public CObject {
 public:
  CBluetoothDeviceList() = default;
  ~CBluetoothDeviceList() override = default;

  // Rebuilds the list; FALSE when a device record could not be read (the
  // devices before it stay listed, without ports).
  BOOL Refresh();
  int EnumDevices();
  BOOL ReadDevices();
  BOOL ReadPortBindings();
  BOOL OpenBluetoothManager();

  CStringArray m_DeviceKeys;
  CArray<BluetoothDevice, const BluetoothDevice&> m_Devices;
};
