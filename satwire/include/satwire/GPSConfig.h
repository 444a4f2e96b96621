// Receiver configuration records passed by value between the main program and
// the receiver library. Defaults are set by whoever creates a record; fields
// not set elsewhere start at zero here so that every value is defined.
#pragma once

#include "platform/afx.h"
#include "satwire/GeoRecords.h"

struct Config_SerialPort {
  int Port = 0;
  int Baud = 0;
};

struct Config_Address {
  CString Address;
  int Port = 0;
};

struct Config_Account {
  CString User;
  CString Password;
};

// A port link: 0 serial cable, 1 Bluetooth virtual port (57600 baud).
struct Config_Communicate {
  int Type = 0;
  Config_SerialPort SerialPort;
  Config_Address Bluetooth;
};

struct NtripParameter {
  Config_Address TCPPar;
  Config_Account AccountPar;
  CString MountPoint;
};

struct Config_UDP {
  CString IP;
  int RemotePort = 0;
  int LocalPort = 0;
};

// The correction source the controller itself runs: 0 none, 1 NTRIP, 2 UDP,
// 3 serial port.
struct GPS_Difference_ExtendSource {
  int Type = 0;
  NtripParameter NtripPar;
  Config_UDP UDPPar;
  Config_Communicate CommunicatePar;
};

struct Config_GPSParameter {
  int InstrumentType = 0;
  int InstrumentSelectType = 0;
  Config_Communicate CommunicatePar;
  Config_SerialPort DifferentialSerialPort;
};

struct Config_Antenna {
  int Type = 0;
  double MeasureHeight = 0.0;
  int MeasureMode = 0;
  double AntennaHeight = 0.0;
};

struct Config_WorkingMode_Static {
  Config_Antenna Antenna;
  int CutAngle = 0;
  double PDOPThreshold = 0.0;
  CString PointName;
  int SampleRate = 0;
  int AutoRecord = 0;
  CString Status;
  int Model = 0;
};

// DifferentialType: 0 RTCM3, 1 CMR, 2 RTCM2, 3 DGPS, 4 RTCA, 5 NOVATELX,
// 6 RTCM32, 7 SBAS, 8 ROX, 9 sCMRx, 10 none.
struct Config_WorkingMode_Option {
  int ElevationMask = 0;
  int DifferentialType = 0;
  int RecordRaw = 0;
  CString Status;
};

struct Config_WorkingMode_Base {
  int StartupType = 0;
  int AutoStartup = 0;
  BLHCoord BLHCor;
  double PDOPThreshold = 0.0;
  int DelayStartup = 0;
  CString BaseSiteID;
};

struct Network_APN {
  CString Name;
  CString User;
  CString Password;
};

// ConnectionMode: 1 CSD, 2 PPP, 3 NTRIP, 4 CUSTOM, 5 CUSTOM2, 6 CUSTOM3.
struct Config_DataLink_Network {
  int ConnectionMode = 0;
  Network_APN APN;
  NtripParameter Ntrip;
  CString GSM_BaseNumber;
  CString Status;
  CString ErrorCode;
  int Baud = 0;
  int SignalLevel = 0;
  int UploadGGAInterval = 0;
  int AutoConnect = 0;
};

struct Config_DataLink_UHF {
  int ChannelNumber = 0;
  CString Name;
  int Protocol = 0;
  double Spacing = 0.0;
  double FrequencyofChannel[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  double LowerLimit = 0.0;
  double UpperLimit = 0.0;
  int Baud = 0;
  CString Status;
  int PowerMode = 0;
};

// Type: 0 none, 1 receiver modem, 2 radio, 3 external port, 4 corrections
// fetched by the controller, 5 radio and modem.
struct Config_DataLink {
  int Type = 0;
  Config_SerialPort External;
  Config_DataLink_Network Network;
  Config_DataLink_UHF UHF;
  GPS_Difference_ExtendSource ExtendSource;
};

// Output interval of each sentence in milliseconds, 0 off.
struct Config_LogList {
  int GGA = 0;
  int ZDA = 0;
  int GSA = 0;
  int GSV = 0;
  int GST = 0;
  int VTG = 0;
  int RMC = 0;
  int GLL = 0;
};

struct Config_SBAS {
  int AutoTracking = 0;
  CString Sat1Prn;
  CString Sat2Prn;
};

struct Config_SatelliteSystem {
  int UseGPS = 0;
  int UseGlonass = 0;
  int UseSBAS = 0;
  int UseBeiDou = 0;
};

// Mode: 0 static, 1 base, 2 rover.
struct Config_WorkingMode {
  int Mode = 0;
  Config_WorkingMode_Static Static;
  Config_WorkingMode_Option Option;
  Config_WorkingMode_Base Base;
  Config_DataLink DataLink;
  Config_LogList NMEA;
  Config_SBAS SBAS;
  Config_SatelliteSystem SatelliteSystem;
};
