#include "record/LaserRangerConfig.h"

#include "common/SettingsFile.h"

namespace {
// The group and the record element share one name.
const TCHAR* const kElement = _T("LaserRangerPar");
}  // namespace

CString CLaserRangerConfig::FilePath() const {
  CString path;
  path.Format(_T("%s\\LaserRanger.cfg"), m_strFolder.GetString());
  return path;
}

BOOL CLaserRangerConfig::Load() {
  if (m_strFolder.IsEmpty()) return FALSE;
  CSettingsReader r;
  if (!r.Open(FilePath(), kElement)) return FALSE;
  LaserRangerPar& p = m_LaserRangerPar;
  if (r.EnterGroup(kElement)) {
    r.ReadInt(_T("IsUse"), p.IsUse);
    r.ReadInt(_T("InstrumentType"), p.InstrumentType);
    r.ReadInt(_T("CommunicatePar_Type"), p.CommunicatePar.Type);
    r.ReadInt(_T("CommunicatePar_SerialPort_Port"), p.CommunicatePar.SerialPort.Port);
    r.ReadInt(_T("CommunicatePar_SerialPort_Baud"), p.CommunicatePar.SerialPort.Baud);
    r.ReadString(_T("CommunicatePar_Bluetooth_Name"), p.CommunicatePar.Bluetooth.Address);
    r.ReadInt(_T("CommunicatePar_Bluetooth_Port"), p.CommunicatePar.Bluetooth.Port);
    r.LeaveGroup();
  }
  return TRUE;
}

BOOL CLaserRangerConfig::Save() {
  if (m_strFolder.IsEmpty()) return FALSE;
  const LaserRangerPar& p = m_LaserRangerPar;
  CSettingsWriter w(kElement);
  w.BeginGroup(kElement);
  w.WriteInt(_T("IsUse"), p.IsUse);
  w.WriteInt(_T("InstrumentType"), p.InstrumentType);
  w.WriteInt(_T("CommunicatePar_Type"), p.CommunicatePar.Type);
  w.WriteInt(_T("CommunicatePar_SerialPort_Port"), p.CommunicatePar.SerialPort.Port);
  w.WriteInt(_T("CommunicatePar_SerialPort_Baud"), p.CommunicatePar.SerialPort.Baud);
  w.WriteString(_T("CommunicatePar_Bluetooth_Name"), p.CommunicatePar.Bluetooth.Address);
  w.WriteInt(_T("CommunicatePar_Bluetooth_Port"), p.CommunicatePar.Bluetooth.Port);
  w.EndGroup();
  return w.Save(FilePath());
}

BOOL CLaserRangerConfig::SetLaserRangerPar(LaserRangerPar par) {
  m_LaserRangerPar = par;
  return Save();
}
