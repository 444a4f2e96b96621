// Receiver manager: construction, receiver types, opening and closing, the
// correction-source settings and the data accessors.
#include "satwire/GPSManage.h"

#include "platform/Registry.h"

// The parser, command and source are raw owned pointers, deleted in the destructor or when
// replaced; none exists until SetGPSPar or SetExtendSource creates it.
CGPSManage::CGPSManage()
    : m_StaticSaveMode(1),
      m_Parse(nullptr),
      m_Command(nullptr),
      m_Source(nullptr),
      m_InitTicks(0),
      m_DiffTicks(0),
      m_GGATicks(0),
      m_Initialized(0),
      m_CmdRunning(0),
      m_hGPSWnd(nullptr),
      m_nGPSMsg(0),
      m_hProgressWnd(nullptr),
      m_nProgressMsg(0),
      m_hSourceWnd(nullptr),
      m_nSourceMsg(0),
      m_Factory(std::make_unique<CGPSObjectFactory>()),
      m_bRecallPosted(0) {
  SetDefaults();
  // The second port is only written to: bytes arriving on it are dropped.
  m_SecondPort.SetMessagePar(nullptr, 0);
  m_CurrentCmd.timeoutTicks = -1;
}

CGPSManage::~CGPSManage() {
  // Closes synchronously and leaves the power registry value untouched, before the owned objects
  // are deleted.
  Close(1, 0);
  delete m_Source;
  m_Source = nullptr;
  delete m_Command;
  m_Command = nullptr;
  delete m_Parse;
  m_Parse = nullptr;
}

void CGPSManage::SetDefaults() {
  Config_Communicate cable;
  cable.Type = 0;
  cable.SerialPort.Port = 7;
  cable.SerialPort.Baud = 57600;
  cable.Bluetooth.Port = 0;

  GPS_Difference_ExtendSource source;
  source.Type = 1;
  source.NtripPar.TCPPar.Address = _T("192.0.2.10");
  source.NtripPar.TCPPar.Port = 2012;
  source.NtripPar.AccountPar.User = _T("survey");
  source.NtripPar.AccountPar.Password = _T("survey2012");
  source.UDPPar.IP = _T("192.168.1.100");
  source.UDPPar.RemotePort = 8000;
  source.UDPPar.LocalPort = 10000;
  source.CommunicatePar = cable;

  m_GPSPar.InstrumentType = 1;
  m_GPSPar.CommunicatePar = cable;
  m_GPSPar.DifferentialSerialPort.Port = 3;
  m_GPSPar.DifferentialSerialPort.Baud = 57600;

  Config_WorkingMode& w = m_WorkingMode;
  w.Mode = 2;
  w.Static.CutAngle = 5;
  w.Static.PDOPThreshold = 3.5;
  w.Static.PointName = _T("AAAA01");
  w.Static.SampleRate = 1;
  w.Option.ElevationMask = 5;
  w.Option.DifferentialType = 0;
  w.Base.StartupType = 0;
  w.Base.PDOPThreshold = 3.5;
  w.Base.DelayStartup = 180;
  w.DataLink.Type = 0;
  w.DataLink.External.Port = 0;
  w.DataLink.External.Baud = 38400;
  w.DataLink.Network.ConnectionMode = 3;
  w.DataLink.Network.APN.Name = _T("cment");
  w.DataLink.Network.Ntrip.TCPPar.Address = _T("198.51.100.20");
  w.DataLink.Network.Ntrip.TCPPar.Port = 6060;
  w.DataLink.Network.UploadGGAInterval = 30;
  w.DataLink.UHF.ChannelNumber = 1;
  w.DataLink.UHF.Spacing = 25.0;
  // Example: channel 1 is 411.05 and channel 8 is 418.05.
  for (int i = 0; i < 8; ++i) w.DataLink.UHF.FrequencyofChannel[i] = 410.05 + (i + 1);
  w.DataLink.UHF.PowerMode = 0;
  w.DataLink.ExtendSource = source;
  w.SBAS.AutoTracking = 1;
  w.SBAS.Sat1Prn = _T("129");
  w.SBAS.Sat2Prn = _T("137");
}

void CGPSManage::SetObjectFactory(std::unique_ptr<CGPSObjectFactory> factory) {
  // A null argument falls back to a default factory, so m_Factory always holds an object.
  m_Factory = factory ? std::move(factory) : std::make_unique<CGPSObjectFactory>();
}

int CGPSManage::SetGPSPar(Config_GPSParameter par) {
  m_GPSPar = par;
  // The old objects are deleted before anything can fail, so a failure leaves both pointers null
  // and the data accessors return 0.
  delete m_Command;
  m_Command = nullptr;
  delete m_Parse;
  m_Parse = nullptr;

  // Receiver types: which position parser each one reads with, and whether
  // it has a command set. Types 2, 3, 31 and 32 depend on the board.
  bool hasCommand = true;
  CString board;
  GPSParseKind parse = GPSParseKind::None;
  switch (par.InstrumentType) {
    case 0:
    case 4:
    case 6:
    case 7:
    case 33:
      parse = GPSParseKind::NMEA;
      break;
    case 1:
      parse = GPSParseKind::Hemisphere;
      break;
    case 2:
    case 3:
    case 31:
    case 32: {
      board = m_Factory->ReadBoardID();
      const CString family = board.Left(3);
      // The first three characters of the board ID choose the parser: "1884..." gives Hemisphere,
      // and any other ID, including an empty one, gives Novatel.
      parse = (family == _T("184") || family == _T("188")) ? GPSParseKind::Hemisphere : GPSParseKind::Novatel;
      break;
    }
    case 5:
      parse = GPSParseKind::Compass;
      break;
    case 12:
      hasCommand = false;
      parse = GPSParseKind::NMEA;
      break;
    default:
      return 0;
  }
  if (hasCommand) {
    // board is empty for every type except 2, 3, 31 and 32.
    m_Command = m_Factory->CreateCommand(par.InstrumentType, board);
    if (!m_Command) return 0;
  }
  m_Parse = m_Factory->CreateParse(parse);
  m_bRecallPosted = 0;
  if (m_Parse) {
    // The command gets the receiver port only once a parser exists; if there is no parser the
    // command is deleted, so both pointers end up null.
    if (m_Command) m_Command->SetSerialPort(&m_Port);
    return 1;
  }
  delete m_Command;
  m_Command = nullptr;
  return 0;
}

int CGPSManage::ReceiverPortNumber() const {
  const Config_Communicate& c = m_GPSPar.CommunicatePar;
  return c.Type == 1 ? c.Bluetooth.Port : c.SerialPort.Port;
}

int CGPSManage::Open() {
  const Config_Communicate& c = m_GPSPar.CommunicatePar;
  // Type 0 is a cable; any other type uses the Bluetooth port at a fixed 57600 baud.
  const int port = c.Type == 0 ? c.SerialPort.Port : c.Bluetooth.Port;
  const int baud = c.Type == 0 ? c.SerialPort.Baud : 57600;

  if (m_Port.IsOpen()) {
    const Config_SerialPort cur = m_Port.GetCOMPar();
    // The port is reopened only if its port or baud changed; an open port that already matches
    // keeps its counters.
    if (cur.Port != port || cur.Baud != baud) m_Port.ClosePort();
  }
  if (!m_Port.IsOpen()) {
    if (!m_Port.OpenPort(static_cast<UINT>(port), static_cast<UINT>(baud), 0, 8, 0)) return 0;
    // A fresh open restarts the init and timer counters, and type 0 also turns on the port's auto
    // mode.
    m_Initialized = 0;
    m_InitTicks = 0;
    m_DiffTicks = 0;
    m_GGATicks = 0;
    if (m_GPSPar.InstrumentType == 0) m_Port.SetAutoMode(1);
  }
  // The second port opens only for non-zero types and only when its number differs from the
  // receiver's; its open result is ignored.
  if (m_GPSPar.InstrumentType != 0 && port != m_GPSPar.DifferentialSerialPort.Port) {
    m_SecondPort.OpenPort(static_cast<UINT>(m_GPSPar.DifferentialSerialPort.Port),
                          static_cast<UINT>(m_GPSPar.DifferentialSerialPort.Baud), 0, 8, 0);
  }
  // Reapplies the stored source settings; SetExtendSource starts the source deferred.
  SetExtendSource(m_WorkingMode.DataLink.ExtendSource, 0);
  return 1;
}

int CGPSManage::Close(int keepPower, int byThread) {
  // A running command is stopped before the port goes away.
  if (m_CmdRunning) Cmd_Stop();

  // The watchdog goes off whatever state the port is in: after a watchdog
  // close it would otherwise reopen the port the user just disconnected.
  m_Port.SetAutoMode(0);
  if (m_Port.IsOpen()) {
    // When keepPower is 0, the registry flag is set to 1 around the close and then set back to 0.
    if (!keepPower) SetRegistryofGPSPower(1);
    if (byThread)
      m_Port.ClosePort_ByThread();
    else
      m_Port.ClosePort();
    if (!keepPower) SetRegistryofGPSPower(0);
  } else if (!byThread) {
    // Cancels a pending reopen by the watchdog and waits for its worker.
    m_Port.ClosePort();
  } else if (m_Port.IsOpenPending()) {
    m_Port.ClosePort_ByThread();
  }
  if (m_SecondPort.IsOpen()) {
    if (byThread)
      m_SecondPort.ClosePort_ByThread();
    else
      m_SecondPort.ClosePort();
  }
  // The source is stopped but kept; it is deleted only by the destructor or by SetExtendSource.
  if (m_Source && m_Source->IsStart()) m_Source->Stop();
  return 1;
}

int CGPSManage::IsOpen() { return m_Port.IsOpen(); }

void CGPSManage::SetGPSMessagePar(HWND window, int message) {
  m_hGPSWnd = window;
  m_nGPSMsg = message;
  m_Port.SetMessagePar(window, message);
}

void CGPSManage::SetExtendSourceMessagePar(HWND window, int message) {
  m_hSourceWnd = window;
  m_nSourceMsg = message;
  if (m_Source) m_Source->SetMessagePar(window, message);
}

int CGPSManage::SourceSettingsEqual(const GPS_Difference_ExtendSource& a,
                                    const GPS_Difference_ExtendSource& b) const {
  // Only the fields for b's type are compared. For type 3 the effective port and baud are
  // compared, so two Bluetooth settings that differ only in their serial baud compare equal.
  // Unknown types always compare equal.
  switch (b.Type) {
    case 1:
      return a.NtripPar.TCPPar.Address == b.NtripPar.TCPPar.Address &&
             a.NtripPar.TCPPar.Port == b.NtripPar.TCPPar.Port && a.NtripPar.MountPoint == b.NtripPar.MountPoint &&
             a.NtripPar.AccountPar.User == b.NtripPar.AccountPar.User &&
             a.NtripPar.AccountPar.Password == b.NtripPar.AccountPar.Password;
    case 2:
      return a.UDPPar.IP == b.UDPPar.IP && a.UDPPar.RemotePort == b.UDPPar.RemotePort;
    case 3: {
      auto effective = [](const Config_Communicate& c) {
        Config_SerialPort p;
        p.Port = c.Type == 1 ? c.Bluetooth.Port : c.SerialPort.Port;
        p.Baud = c.Type == 1 ? 57600 : c.SerialPort.Baud;
        return p;
      };
      const Config_SerialPort pa = effective(a.CommunicatePar);
      const Config_SerialPort pb = effective(b.CommunicatePar);
      return pa.Port == pb.Port && pa.Baud == pb.Baud;
    }
    default:
      return 1;
  }
}

void CGPSManage::SetExtendSource(GPS_Difference_ExtendSource source, int remove) {
  if (remove) {
    if (m_Source) {
      m_Source->Stop();
      delete m_Source;
      m_Source = nullptr;
    }
  } else if (m_Source && m_Source->GetType() == source.Type) {
    if (SourceSettingsEqual(m_Source->GetExtendSource(), source)) {
      if (!m_Source->IsStart()) m_Source->Start(1);
    } else {
      m_Source->Stop();
      m_Source->SetExtendSource(source);
      m_Source->Start(1);
    }
  } else {
    if (m_Source) {
      m_Source->Stop();
      delete m_Source;
      m_Source = nullptr;
    }
    // Types outside 1 to 3 leave no source, and the factory may also return null.
    if (source.Type >= 1 && source.Type <= 3) {
      m_Source = m_Factory->CreateExtendSource(source.Type);
      if (m_Source) {
        m_Source->SetMessagePar(m_hSourceWnd, m_nSourceMsg);
        m_Source->SetExtendSource(source);
        m_Source->Start(1);
      }
    }
  }
  // The settings are stored even when no source was created.
  m_WorkingMode.DataLink.ExtendSource = source;
}

void CGPSManage::SetWorkingMode(Config_WorkingMode mode) {
  // Runs first so the source reacts to the new settings; the assignment after it stores the same
  // source settings as part of the whole mode.
  SetExtendSource(mode.DataLink.ExtendSource, 0);
  m_WorkingMode = mode;
}

void CGPSManage::SetStaticSavePar(CString name, int mode, CString text) {
  m_StaticSaveName = name;
  m_StaticSaveMode = mode;
  m_StaticSaveText = text;
}

int CGPSManage::GetGPSData(CGPSPositionData& data, int option) {
  if (!m_Parse) return 0;
  if (!m_Parse->GetGPSData(data, option)) return 0;
  // Only instrument type 1 takes its base coordinate from the source. Without a source the base is
  // marked invalid; if the source has no base position yet, Base keeps what the parser filled in.
  if (m_GPSPar.InstrumentType == 1) {
    if (!m_Source) {
      data.Base.Valid = 0;
    } else {
      XYZCoord xyz;
      if (m_Source->GetBaseCoordinate(xyz)) {
        data.Base.Valid = 1;
        data.Base.XYZ = xyz;
        data.Base.BLH = WGS84_XYZToBLH(xyz.X, xyz.Y, xyz.Z);
        data.Base.StationType = 1;
        data.Base.StationID.Empty();
      }
    }
  }
  // Returns the data's own validity flag, not the parser's result.
  return data.Valid;
}

int CGPSManage::GetSatData(CGPSSatelliteData& data) {
  if (!m_Parse) return 0;
  if (!m_Parse->GetSatData(data)) return 0;
  return data.Valid;
}

int CGPSManage::IsHaving(int id) { return m_Parse ? m_Parse->IsHaving(id) : 0; }

int CGPSManage::IsHavingPosData() { return m_Parse ? m_Parse->IsHavingPosData() : 0; }

int CGPSManage::IsHavingSatData() { return m_Parse ? m_Parse->IsHavingSatData() : 0; }

int CGPSManage::SetRegistryofGPSPower(int value) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  // Creates the key if it is missing; on failure it returns 0 without writing anything.
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, _T("Software\\GPSControl"), 0, nullptr, 0, 0, nullptr, &key,
                     &disposition) != ERROR_SUCCESS)
    return 0;
  const DWORD v = static_cast<DWORD>(value);
  const LONG rc =
      RegSetValueEx(key, _T("AutoPowerOffGPS"), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof(v));
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? 1 : 0;
}
