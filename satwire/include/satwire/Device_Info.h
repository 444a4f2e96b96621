// The receiver's identity and status as its "@GNSS" replies report them.
#pragma once

#include "platform/afx.h"

// Plain value records that describe the receiver. Device_Info holds the unit's own texts along
// with one record each for the antenna, GPS board, radio, network modem and reference station.
// Each text field starts empty and each numeric field starts at zero, so a default-constructed
// record is fully defined. Only the antenna dimensions, the reference station's coordinates,
// rtkStatus and sensorPresent are numbers; everything else is kept as text.
struct Device_Antenna {
  CString type;
  double r = 0.0;
  double h = 0.0;
  double hl1 = 0.0;
  double hl2 = 0.0;
};

struct Device_GpsInfo {
  CString serial, model, hardwareVersion, biosVersion, firmwareVersion, manufactureDate, functionality;
};

struct Device_RadioInfo {
  CString serial, model, hardwareVersion, biosVersion, firmwareVersion, manufactureDate;
};

struct Device_NetworkInfo {
  CString serial, model, hardwareVersion, biosVersion, firmwareVersion, manufactureDate, imei;
};

struct Device_RefStation {
  double latitude = 0.0;
  double longitude = 0.0;
  double height = 0.0;
  CString id;
};

struct Device_Info {
  CString serial;
  CString model;
  CString hardwareVersion;
  CString biosVersion;
  CString firmwareVersion;
  CString manufactureDate;
  CString gnssBoard;
  CString status;
  CString sysMode;
  CString curDataLink;
  CString curLanguage;
  CString powerSource;
  CString powerLevel;
  Device_Antenna antenna;
  Device_GpsInfo gps;
  Device_RadioInfo radio;
  Device_NetworkInfo network;
  CString bluetoothModel;
  Device_RefStation refStation;
  int rtkStatus = 0;
  int sensorPresent = 0;
  CString sensorHardwareVersion;
  CString sensorFirmwareVersion;
  CString sensorParameter;
  CString batteryId;
};
