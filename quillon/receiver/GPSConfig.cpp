/*
 * Holds one receiver configuration: the instrument and port parameters, two antennas, the working
 * mode with its data link, and three account-like records for UDP conversion, callback and the
 * network application. The constructor fills in defaults, Read overlays whatever groups a settings
 * file holds, and Write stores every field as grouped keys under one root element. Load and Save
 * use GPS.cfg in m_strFolder, while LoadDefault and SaveDefault use GPSD.cfg in
 * m_strDefaultFolder. Each setter stores its argument and then writes both files.
 */
#include "receiver/GPSConfig.h"

#include "common/SettingsFile.h"

namespace {

// The root element is passed to both the writer and the reader, so a file written here is read
// back under the same root.
const TCHAR* const kSettingsElement = _T("GPSConfig");
// Placeholder addresses and account names until a site sets its own.
const TCHAR* const kDefaultHost = _T("127.0.0.1");
const TCHAR* const kDefaultUser = _T("user");

// Always inserts one backslash between the parts: folder "Proj" and "GPS.cfg" give "Proj\GPS.cfg".
CString JoinPath(const CString& folder, LPCTSTR name) {
  CString path;
  path.Format(_T("%s\\%s"), folder.GetString(), name);
  return path;
}

// Writes the same four keys that ReadAntenna reads, in one group named by the caller.
void WriteAntenna(CSettingsWriter& w, LPCTSTR group, const Config_Antenna& a) {
  w.BeginGroup(group);
  w.WriteInt(_T("Type"), a.Type);
  w.WriteDouble(_T("MeasureHeight"), a.MeasureHeight, 5);
  w.WriteInt(_T("MeasureMode"), a.MeasureMode);
  w.WriteDouble(_T("AntennaHeight"), a.AntennaHeight, 5);
  w.EndGroup();
}

// A missing group leaves the whole antenna as it was.
void ReadAntenna(CSettingsReader& r, LPCTSTR group, Config_Antenna& a) {
  if (!r.EnterGroup(group)) return;
  r.ReadInt(_T("Type"), a.Type);
  r.ReadDouble(_T("MeasureHeight"), a.MeasureHeight);
  r.ReadInt(_T("MeasureMode"), a.MeasureMode);
  r.ReadDouble(_T("AntennaHeight"), a.AntennaHeight);
  r.LeaveGroup();
}

// The two service accounts share one layout under different prefixes.
void WriteAccount(CSettingsWriter& w, LPCTSTR group, const CString& prefix, const NtripParameter& p) {
  w.BeginGroup(group);
  // Every key carries the prefix, so for example the host becomes "UDP_Convert_Host_IP" or
  // "NetApp_Host_IP".
  w.WriteString(prefix + _T("Host_IP"), p.TCPPar.Address);
  w.WriteInt(prefix + _T("Host_Port"), p.TCPPar.Port);
  w.WriteString(prefix + _T("MountPoint"), p.MountPoint);
  w.WriteString(prefix + _T("User"), p.AccountPar.User);
  w.WriteString(prefix + _T("Password"), p.AccountPar.Password);
  w.EndGroup();
}

// A missing group leaves the account as it was. The keys must match the prefixed names that
// WriteAccount uses.
void ReadAccount(CSettingsReader& r, LPCTSTR group, const CString& prefix, NtripParameter& p) {
  if (!r.EnterGroup(group)) return;
  r.ReadString(prefix + _T("Host_IP"), p.TCPPar.Address);
  r.ReadInt(prefix + _T("Host_Port"), p.TCPPar.Port);
  r.ReadString(prefix + _T("MountPoint"), p.MountPoint);
  r.ReadString(prefix + _T("User"), p.AccountPar.User);
  r.ReadString(prefix + _T("Password"), p.AccountPar.Password);
  r.LeaveGroup();
}

// Resets the whole record first, so fields not set here, such as the mount point, go back to their
// default-constructed values.
void SetAccount(NtripParameter& p, int port, LPCTSTR user, LPCTSTR password) {
  p = NtripParameter();
  p.TCPPar.Address = kDefaultHost;
  p.TCPPar.Port = port;
  p.AccountPar.User = user;
  p.AccountPar.Password = password;
}

}  // namespace

// Writes into whatever group is open and has no group of its own. This is why the same keys appear
// both under GPSParameter and under DataLink's ExtendSource. The Bluetooth address is stored under
// the key ending in "_Name".
void WriteCommunicateLeaves(CSettingsWriter& w, const Config_Communicate& c) {
  w.WriteInt(_T("CommunicatePar_Type"), c.Type);
  w.WriteInt(_T("CommunicatePar_SerialPort_Port"), c.SerialPort.Port);
  w.WriteInt(_T("CommunicatePar_SerialPort_Baud"), c.SerialPort.Baud);
  w.WriteString(_T("CommunicatePar_Bluetooth_Name"), c.Bluetooth.Address);
  w.WriteInt(_T("CommunicatePar_Bluetooth_Port"), c.Bluetooth.Port);
}

void ReadCommunicateLeaves(CSettingsReader& r, Config_Communicate& c) {
  r.ReadInt(_T("CommunicatePar_Type"), c.Type);
  r.ReadInt(_T("CommunicatePar_SerialPort_Port"), c.SerialPort.Port);
  r.ReadInt(_T("CommunicatePar_SerialPort_Baud"), c.SerialPort.Baud);
  r.ReadString(_T("CommunicatePar_Bluetooth_Name"), c.Bluetooth.Address);
  r.ReadInt(_T("CommunicatePar_Bluetooth_Port"), c.Bluetooth.Port);
}

// Defaults are set first so that Read, which only overlays the groups it finds, leaves these
// values for anything the file lacks.
CGPSConfig::CGPSConfig() { SetDefaults(); }

CGPSConfig::~CGPSConfig() = default;

void CGPSConfig::SetDefaults() {
  // Each record starts from its default-constructed value, and only the fields that differ are
  // then set.
  Config_GPSParameter& g = m_GPSParameter;
  g = Config_GPSParameter();
  g.InstrumentType = 0;
  g.InstrumentSelectType = 1;
  g.CommunicatePar.Type = 0;
  g.CommunicatePar.SerialPort = {5, 57600};
  g.DifferentialSerialPort = {3, 57600};

  Config_WorkingMode& m = m_WorkingMode;
  m = Config_WorkingMode();
  // A new config starts in mode 2, which the set list shows as rover.
  m.Mode = 2;
  m.Static.CutAngle = 5;
  m.Static.PDOPThreshold = 3.5;
  m.Static.PointName = _T("AAAA01");
  m.Static.SampleRate = 1;
  m.Option.ElevationMask = 5;
  m.Base.PDOPThreshold = 3.5;
  m.Base.DelayStartup = 180;

  Config_DataLink& d = m.DataLink;
  d.External = {0, 38400};
  d.Network.ConnectionMode = 3;
  d.Network.APN.Name = _T("cment");
  d.Network.Ntrip.TCPPar.Address = kDefaultHost;
  d.Network.Ntrip.TCPPar.Port = 6060;
  d.Network.UploadGGAInterval = 30;
  d.UHF.ChannelNumber = 1;
  d.UHF.Spacing = 25.0;
  // Channel i gets 410.05 + i, so channel 0 is 410.05 and channel 7 is 417.05.
  for (int i = 0; i < 8; ++i) d.UHF.FrequencyofChannel[i] = 410.05 + i;
  d.UHF.PowerMode = 0;
  d.ExtendSource.Type = 1;
  SetAccount(d.ExtendSource.NtripPar, 2012, _T("T_User"), _T("K_Lantrock"));
  d.ExtendSource.UDPPar.IP = kDefaultHost;
  d.ExtendSource.UDPPar.RemotePort = 8000;
  d.ExtendSource.UDPPar.LocalPort = 10000;
  d.ExtendSource.CommunicatePar.Type = 0;
  d.ExtendSource.CommunicatePar.SerialPort = {7, 57600};

  m.SBAS.AutoTracking = 1;
  m.SBAS.Sat1Prn = _T("129");
  m.SBAS.Sat2Prn = _T("137");
  m.SatelliteSystem.UseGPS = 1;
  m.SatelliteSystem.UseGlonass = 1;

  SetAccount(m_UDPajust, 1234, kDefaultUser, _T("907350"));
  SetAccount(m_NetAppNtrip, 8081, kDefaultUser, _T("907350"));
  m_CallbackPar = CallbackPar();
  m_CallbackPar.Network.Ntrip.TCPPar.Address = kDefaultHost;
  m_CallbackPar.Network.Ntrip.TCPPar.Port = 10000;
  m_CallbackPar.Network.UploadGGAInterval = 1;
}

// Reads over the current values. An empty folder or a file that cannot be opened returns FALSE
// before anything changes. After a successful read, the data link type is set to 4 and the extend
// source type to 1 whatever the file held, so those two stored values never survive a load.
BOOL CGPSConfig::LoadForced(const CString& folder, LPCTSTR fileName) {
  if (folder.IsEmpty()) return FALSE;
  if (!Read(JoinPath(folder, fileName))) return FALSE;
  m_WorkingMode.DataLink.Type = 4;
  m_WorkingMode.DataLink.ExtendSource.Type = 1;
  return TRUE;
}

BOOL CGPSConfig::Load() { return LoadForced(m_strFolder, _T("GPS.cfg")); }

BOOL CGPSConfig::LoadDefault() { return LoadForced(m_strDefaultFolder, _T("GPSD.cfg")); }

// An empty folder saves nothing and returns FALSE.
BOOL CGPSConfig::Save() { return m_strFolder.IsEmpty() ? FALSE : Write(JoinPath(m_strFolder, _T("GPS.cfg"))); }

BOOL CGPSConfig::SaveDefault() {
  return m_strDefaultFolder.IsEmpty() ? FALSE : Write(JoinPath(m_strDefaultFolder, _T("GPSD.cfg")));
}

// Both writes run even when the first one fails, because each result is taken before they are
// combined. The default file is written first, and TRUE comes back only when both writes succeed.
BOOL CGPSConfig::SaveBoth() {
  const BOOL device = SaveDefault();
  const BOOL project = Save();
  return device && project;
}

// Each setter replaces its member before saving, so the new value stays in memory even when a
// write fails. The result is whatever SaveBoth returns.
BOOL CGPSConfig::SetGPSParameter(Config_GPSParameter par) {
  m_GPSParameter = par;
  return SaveBoth();
}

BOOL CGPSConfig::SetAntenna(Config_Antenna antenna) {
  m_Antenna = antenna;
  return SaveBoth();
}

BOOL CGPSConfig::SetBaseAntenna(Config_Antenna antenna) {
  m_Antenna_Base = antenna;
  return SaveBoth();
}

BOOL CGPSConfig::SetWorkingMode(Config_WorkingMode mode) {
  m_WorkingMode = mode;
  return SaveBoth();
}

BOOL CGPSConfig::SetUDPConvert(NtripParameter par) {
  m_UDPajust = par;
  return SaveBoth();
}

BOOL CGPSConfig::SetCallbackPar(CallbackPar par) {
  m_CallbackPar = par;
  return SaveBoth();
}

BOOL CGPSConfig::SetNetAppNtrip(NtripParameter par) {
  m_NetAppNtrip = par;
  return SaveBoth();
}

// Builds the whole document and then saves it to path. The group nesting here must match Read's
// step for step, or the values are not found on reading.
BOOL CGPSConfig::Write(CString path) {
  CSettingsWriter w(kSettingsElement);
  const Config_GPSParameter& g = m_GPSParameter;
  w.BeginGroup(_T("GPSParameter"));
  w.WriteInt(_T("InstrumentType"), g.InstrumentType);
  w.WriteInt(_T("InstrumentSelectType"), g.InstrumentSelectType);
  WriteCommunicateLeaves(w, g.CommunicatePar);
  w.WriteInt(_T("DifferentialSerialPort_Port"), g.DifferentialSerialPort.Port);
  w.WriteInt(_T("DifferentialSerialPort_Baud"), g.DifferentialSerialPort.Baud);
  w.EndGroup();
  WriteAntenna(w, _T("Antenna"), m_Antenna);
  WriteAntenna(w, _T("Antenna_Base"), m_Antenna_Base);

  const Config_WorkingMode& m = m_WorkingMode;
  // The mode number is a top-level key, outside any group.
  w.WriteInt(_T("WorkingMode"), m.Mode);
  w.BeginGroup(_T("Static"));
  // The static antenna keys carry an "Antenna_" prefix inside the Static group instead of having a
  // nested group.
  w.WriteDouble(_T("Antenna_AntennaHeight"), m.Static.Antenna.AntennaHeight, 4);
  w.WriteDouble(_T("Antenna_MeasureHeight"), m.Static.Antenna.MeasureHeight, 4);
  w.WriteInt(_T("Antenna_MeasureMode"), m.Static.Antenna.MeasureMode);
  w.WriteInt(_T("Antenna_Type"), m.Static.Antenna.Type);
  w.WriteInt(_T("CutAngle"), m.Static.CutAngle);
  w.WriteDouble(_T("PDOPThreshold"), m.Static.PDOPThreshold, 4);
  w.WriteString(_T("PointName"), m.Static.PointName);
  w.WriteInt(_T("SampleRate"), m.Static.SampleRate);
  w.WriteInt(_T("AutoRecord"), m.Static.AutoRecord);
  w.WriteString(_T("Status"), m.Static.Status);
  w.WriteInt(_T("Model"), m.Static.Model);
  w.EndGroup();
  w.BeginGroup(_T("Option"));
  w.WriteInt(_T("ElevationMask"), m.Option.ElevationMask);
  w.WriteInt(_T("DifferentialType"), m.Option.DifferentialType);
  w.WriteInt(_T("RecordRaw"), m.Option.RecordRaw);
  w.WriteString(_T("Status"), m.Option.Status);
  w.EndGroup();
  w.BeginGroup(_T("SatelliteSystem"));
  w.WriteInt(_T("UseGPS"), m.SatelliteSystem.UseGPS);
  w.WriteInt(_T("UseGlonass"), m.SatelliteSystem.UseGlonass);
  w.WriteInt(_T("UseSBAS"), m.SatelliteSystem.UseSBAS);
  w.WriteInt(_T("UseBeiDou"), m.SatelliteSystem.UseBeiDou);
  w.EndGroup();
  w.BeginGroup(_T("Base"));
  w.WriteInt(_T("StartupType"), m.Base.StartupType);
  w.WriteDouble(_T("PDOPThreshold"), m.Base.PDOPThreshold, 4);
  w.WriteInt(_T("DelayStartup"), m.Base.DelayStartup);
  w.WriteInt(_T("AutoStartup"), m.Base.AutoStartup);
  w.WriteDouble(_T("BLHCor_Lon"), m.Base.BLHCor.L, 16);
  w.WriteDouble(_T("BLHCor_Lat"), m.Base.BLHCor.B, 16);
  w.WriteDouble(_T("BLHCor_Hgt"), m.Base.BLHCor.H, 4);
  w.WriteString(_T("BaseSiteID"), m.Base.BaseSiteID);
  w.EndGroup();

  const Config_DataLink& d = m.DataLink;
  w.BeginGroup(_T("DataLink"));
  w.WriteInt(_T("Type"), d.Type);
  w.BeginGroup(_T("External"));
  w.WriteInt(_T("Port"), d.External.Port);
  w.WriteInt(_T("Baud"), d.External.Baud);
  w.EndGroup();
  const Config_DataLink_Network& n = d.Network;
  w.BeginGroup(_T("Network"));
  w.WriteInt(_T("ConnectionMode"), n.ConnectionMode);
  w.WriteString(_T("APN_Name"), n.APN.Name);
  w.WriteString(_T("APN_User"), n.APN.User);
  w.WriteString(_T("APN_Password"), n.APN.Password);
  w.WriteString(_T("Ntrip_Host_IP"), n.Ntrip.TCPPar.Address);
  w.WriteInt(_T("Ntrip_Host_Port"), n.Ntrip.TCPPar.Port);
  w.WriteString(_T("Ntrip_MountPoint"), n.Ntrip.MountPoint);
  w.WriteString(_T("Ntrip_User"), n.Ntrip.AccountPar.User);
  w.WriteString(_T("Ntrip_Password"), n.Ntrip.AccountPar.Password);
  w.WriteString(_T("GSM_BaseNumber"), n.GSM_BaseNumber);
  w.WriteInt(_T("UploadGGAInterval"), n.UploadGGAInterval);
  w.EndGroup();
  // UDPajust, CallbackPar and NetAppNtrip are separate members, yet they are written as groups
  // nested inside DataLink, and Read looks for them only there.
  WriteAccount(w, _T("UDPajust"), _T("UDP_Convert_"), m_UDPajust);
  const CallbackPar& c = m_CallbackPar;
  w.BeginGroup(_T("CallbackPar"));
  w.WriteString(_T("Callback_Host_IP"), c.Network.Ntrip.TCPPar.Address);
  w.WriteInt(_T("Callback_Host_Port"), c.Network.Ntrip.TCPPar.Port);
  w.WriteInt(_T("Callback_GGA_Interval"), c.Network.UploadGGAInterval);
  w.WriteInt(_T("Callback_AutoConn"), c.AutoConn);
  w.WriteInt(_T("Callback_bGGACallback"), c.bGGACallback);
  w.WriteInt(_T("Callback_bDataCallback"), c.bDataCallback);
  w.EndGroup();
  WriteAccount(w, _T("NetAppNtrip"), _T("NetApp_"), m_NetAppNtrip);
  const Config_DataLink_UHF& u = d.UHF;
  w.BeginGroup(_T("UHF"));
  w.WriteInt(_T("ChannelNumber"), u.ChannelNumber);
  // PowerMode 1 is stored as "HIGH" and every other value as "LOW", so a value of 2 reads back as
  // 0.
  w.WriteString(_T("PowerMode"), u.PowerMode == 1 ? _T("HIGH") : _T("LOW"));
  w.WriteString(_T("Name"), u.Name);
  w.WriteInt(_T("Protocol"), u.Protocol);
  w.WriteDouble(_T("Spacing"), u.Spacing, 4);
  // Eight channel frequencies, stored under the keys FrequencyofChannel_0 to FrequencyofChannel_7.
  for (int i = 0; i < 8; ++i) {
    CString name;
    name.Format(_T("FrequencyofChannel_%d"), i);
    w.WriteDouble(name, u.FrequencyofChannel[i], 4);
  }
  w.EndGroup();
  const GPS_Difference_ExtendSource& e = d.ExtendSource;
  w.BeginGroup(_T("ExtendSource"));
  w.WriteInt(_T("Type"), e.Type);
  WriteCommunicateLeaves(w, e.CommunicatePar);
  w.WriteString(_T("NtripPar_TCPPar_IP"), e.NtripPar.TCPPar.Address);
  w.WriteInt(_T("NtripPar_TCPPar_Port"), e.NtripPar.TCPPar.Port);
  w.WriteString(_T("NtripPar_AccountPar_User"), e.NtripPar.AccountPar.User);
  w.WriteString(_T("NtripPar_AccountPar_Password"), e.NtripPar.AccountPar.Password);
  w.WriteString(_T("NtripPar_MountPoint"), e.NtripPar.MountPoint);
  w.WriteString(_T("UDPPar_IP"), e.UDPPar.IP);
  w.WriteInt(_T("UDPPar_RemotePort"), e.UDPPar.RemotePort);
  w.WriteInt(_T("UDPPar_LocalPort"), e.UDPPar.LocalPort);
  w.EndGroup();
  w.BeginGroup(_T("SBAS"));
  w.WriteInt(_T("SBAS_AutoTracking"), m.SBAS.AutoTracking);
  w.WriteString(_T("SBAS_Sat1Prn"), m.SBAS.Sat1Prn);
  w.WriteString(_T("SBAS_Sat2Prn"), m.SBAS.Sat2Prn);
  w.EndGroup();
  // Closes DataLink; UHF, ExtendSource and SBAS were all written inside it.
  w.EndGroup();

  // NMEA sits at the top level, even though its record belongs to the working mode.
  const Config_LogList& l = m.NMEA;
  w.BeginGroup(_T("NMEA"));
  w.WriteInt(_T("GGA"), l.GGA);
  w.WriteInt(_T("ZDA"), l.ZDA);
  w.WriteInt(_T("GSA"), l.GSA);
  w.WriteInt(_T("GSV"), l.GSV);
  w.WriteInt(_T("GST"), l.GST);
  w.WriteInt(_T("VTG"), l.VTG);
  w.WriteInt(_T("RMC"), l.RMC);
  w.WriteInt(_T("GLL"), l.GLL);
  w.EndGroup();
  return w.Save(path);
}

// Overlays the current values instead of resetting them first. Only a failed open returns FALSE,
// and at that point nothing has changed. A file that lacks some groups still returns TRUE, and the
// fields of those groups keep their values.
BOOL CGPSConfig::Read(CString path) {
  CSettingsReader r;
  if (!r.Open(path, kSettingsElement)) return FALSE;
  Config_GPSParameter& g = m_GPSParameter;
  if (r.EnterGroup(_T("GPSParameter"))) {
    r.ReadInt(_T("InstrumentType"), g.InstrumentType);
    r.ReadInt(_T("InstrumentSelectType"), g.InstrumentSelectType);
    ReadCommunicateLeaves(r, g.CommunicatePar);
    r.ReadInt(_T("DifferentialSerialPort_Port"), g.DifferentialSerialPort.Port);
    r.ReadInt(_T("DifferentialSerialPort_Baud"), g.DifferentialSerialPort.Baud);
    r.LeaveGroup();
  }
  // Both antennas use the same key layout under different group names.
  ReadAntenna(r, _T("Antenna"), m_Antenna);
  ReadAntenna(r, _T("Antenna_Base"), m_Antenna_Base);

  Config_WorkingMode& m = m_WorkingMode;
  // Read outside any group, matching the top-level key that Write uses.
  r.ReadInt(_T("WorkingMode"), m.Mode);
  if (r.EnterGroup(_T("Static"))) {
    r.ReadDouble(_T("Antenna_AntennaHeight"), m.Static.Antenna.AntennaHeight);
    r.ReadDouble(_T("Antenna_MeasureHeight"), m.Static.Antenna.MeasureHeight);
    r.ReadInt(_T("Antenna_MeasureMode"), m.Static.Antenna.MeasureMode);
    r.ReadInt(_T("Antenna_Type"), m.Static.Antenna.Type);
    r.ReadInt(_T("CutAngle"), m.Static.CutAngle);
    r.ReadDouble(_T("PDOPThreshold"), m.Static.PDOPThreshold);
    r.ReadString(_T("PointName"), m.Static.PointName);
    r.ReadInt(_T("SampleRate"), m.Static.SampleRate);
    r.ReadInt(_T("AutoRecord"), m.Static.AutoRecord);
    r.ReadString(_T("Status"), m.Static.Status);
    r.ReadInt(_T("Model"), m.Static.Model);
    r.LeaveGroup();
  }
  if (r.EnterGroup(_T("Option"))) {
    r.ReadInt(_T("ElevationMask"), m.Option.ElevationMask);
    r.ReadInt(_T("DifferentialType"), m.Option.DifferentialType);
    r.ReadInt(_T("RecordRaw"), m.Option.RecordRaw);
    r.ReadString(_T("Status"), m.Option.Status);
    r.LeaveGroup();
  }
  if (r.EnterGroup(_T("SatelliteSystem"))) {
    r.ReadInt(_T("UseGPS"), m.SatelliteSystem.UseGPS);
    r.ReadInt(_T("UseGlonass"), m.SatelliteSystem.UseGlonass);
    r.ReadInt(_T("UseSBAS"), m.SatelliteSystem.UseSBAS);
    r.ReadInt(_T("UseBeiDou"), m.SatelliteSystem.UseBeiDou);
    r.LeaveGroup();
  }
  if (r.EnterGroup(_T("Base"))) {
    r.ReadInt(_T("StartupType"), m.Base.StartupType);
    r.ReadDouble(_T("PDOPThreshold"), m.Base.PDOPThreshold);
    r.ReadInt(_T("DelayStartup"), m.Base.DelayStartup);
    r.ReadInt(_T("AutoStartup"), m.Base.AutoStartup);
    r.ReadDouble(_T("BLHCor_Lon"), m.Base.BLHCor.L);
    r.ReadDouble(_T("BLHCor_Lat"), m.Base.BLHCor.B);
    r.ReadDouble(_T("BLHCor_Hgt"), m.Base.BLHCor.H);
    r.ReadString(_T("BaseSiteID"), m.Base.BaseSiteID);
    r.LeaveGroup();
  }

  Config_DataLink& d = m.DataLink;
  // External, Network, the three account groups, UHF, ExtendSource and SBAS are looked for only
  // inside DataLink, just as Write nests them.
  if (r.EnterGroup(_T("DataLink"))) {
    r.ReadInt(_T("Type"), d.Type);
    if (r.EnterGroup(_T("External"))) {
      r.ReadInt(_T("Port"), d.External.Port);
      r.ReadInt(_T("Baud"), d.External.Baud);
      r.LeaveGroup();
    }
    Config_DataLink_Network& n = d.Network;
    if (r.EnterGroup(_T("Network"))) {
      r.ReadInt(_T("ConnectionMode"), n.ConnectionMode);
      r.ReadString(_T("APN_Name"), n.APN.Name);
      r.ReadString(_T("APN_User"), n.APN.User);
      r.ReadString(_T("APN_Password"), n.APN.Password);
      r.ReadString(_T("Ntrip_Host_IP"), n.Ntrip.TCPPar.Address);
      r.ReadInt(_T("Ntrip_Host_Port"), n.Ntrip.TCPPar.Port);
      r.ReadString(_T("Ntrip_MountPoint"), n.Ntrip.MountPoint);
      r.ReadString(_T("Ntrip_User"), n.Ntrip.AccountPar.User);
      r.ReadString(_T("Ntrip_Password"), n.Ntrip.AccountPar.Password);
      r.ReadString(_T("GSM_BaseNumber"), n.GSM_BaseNumber);
      r.ReadInt(_T("UploadGGAInterval"), n.UploadGGAInterval);
      r.LeaveGroup();
    }
    // The UDP conversion account is read into m_UDPajust, not into the data link, even though its
    // group sits inside DataLink.
    ReadAccount(r, _T("UDPajust"), _T("UDP_Convert_"), m_UDPajust);
    CallbackPar& c = m_CallbackPar;
    if (r.EnterGroup(_T("CallbackPar"))) {
      r.ReadString(_T("Callback_Host_IP"), c.Network.Ntrip.TCPPar.Address);
      r.ReadInt(_T("Callback_Host_Port"), c.Network.Ntrip.TCPPar.Port);
      r.ReadInt(_T("Callback_GGA_Interval"), c.Network.UploadGGAInterval);
      r.ReadInt(_T("Callback_AutoConn"), c.AutoConn);
      r.ReadInt(_T("Callback_bGGACallback"), c.bGGACallback);
      r.ReadInt(_T("Callback_bDataCallback"), c.bDataCallback);
      r.LeaveGroup();
    }
    ReadAccount(r, _T("NetAppNtrip"), _T("NetApp_"), m_NetAppNtrip);
    Config_DataLink_UHF& u = d.UHF;
    if (r.EnterGroup(_T("UHF"))) {
      r.ReadInt(_T("ChannelNumber"), u.ChannelNumber);
      CString power;
      // Any stored string containing "HIGH" gives 1 and any other string gives 0. Without the key,
      // PowerMode keeps its value.
      if (r.ReadString(_T("PowerMode"), power)) u.PowerMode = power.Find(_T("HIGH")) >= 0 ? 1 : 0;
      r.ReadString(_T("Name"), u.Name);
      r.ReadInt(_T("Protocol"), u.Protocol);
      r.ReadDouble(_T("Spacing"), u.Spacing);
      for (int i = 0; i < 8; ++i) {
        CString name;
        name.Format(_T("FrequencyofChannel_%d"), i);
        r.ReadDouble(name, u.FrequencyofChannel[i]);
      }
      r.LeaveGroup();
    }
    GPS_Difference_ExtendSource& e = d.ExtendSource;
    if (r.EnterGroup(_T("ExtendSource"))) {
      r.ReadInt(_T("Type"), e.Type);
      ReadCommunicateLeaves(r, e.CommunicatePar);
      r.ReadString(_T("NtripPar_TCPPar_IP"), e.NtripPar.TCPPar.Address);
      r.ReadInt(_T("NtripPar_TCPPar_Port"), e.NtripPar.TCPPar.Port);
      r.ReadString(_T("NtripPar_AccountPar_User"), e.NtripPar.AccountPar.User);
      r.ReadString(_T("NtripPar_AccountPar_Password"), e.NtripPar.AccountPar.Password);
      r.ReadString(_T("NtripPar_MountPoint"), e.NtripPar.MountPoint);
      r.ReadString(_T("UDPPar_IP"), e.UDPPar.IP);
      r.ReadInt(_T("UDPPar_RemotePort"), e.UDPPar.RemotePort);
      r.ReadInt(_T("UDPPar_LocalPort"), e.UDPPar.LocalPort);
      r.LeaveGroup();
    }
    if (r.EnterGroup(_T("SBAS"))) {
      r.ReadInt(_T("SBAS_AutoTracking"), m.SBAS.AutoTracking);
      r.ReadString(_T("SBAS_Sat1Prn"), m.SBAS.Sat1Prn);
      r.ReadString(_T("SBAS_Sat2Prn"), m.SBAS.Sat2Prn);
      r.LeaveGroup();
    }
    // DataLink is left only when it was entered, which keeps the group calls balanced.
    r.LeaveGroup();
  }
  if (r.EnterGroup(_T("NMEA"))) {
    r.ReadInt(_T("GGA"), m.NMEA.GGA);
    r.ReadInt(_T("ZDA"), m.NMEA.ZDA);
    r.ReadInt(_T("GSA"), m.NMEA.GSA);
    r.ReadInt(_T("GSV"), m.NMEA.GSV);
    r.ReadInt(_T("GST"), m.NMEA.GST);
    r.ReadInt(_T("VTG"), m.NMEA.VTG);
    r.ReadInt(_T("RMC"), m.NMEA.RMC);
    r.ReadInt(_T("GLL"), m.NMEA.GLL);
    r.LeaveGroup();
  }
  // Returns TRUE whichever groups were present.
  return TRUE;
}
