/*
 * Keeps one Config_GPSParameter in LastGPS.cfg, in the folder given to SetFolder. Load and Save
 * return FALSE until a folder is set. SetGPSParameter replaces the whole record and saves it at
 * once. Write stores the instrument type, the communication values and the differential port under
 * one group, and Read takes the same values back.
 */
#include "receiver/LastGPSConfig.h"

#include "common/SettingsFile.h"
#include "receiver/GPSConfig.h"

namespace {
const TCHAR* const kSettingsElement = _T("LastGPSConfig");

CString FilePath(const CString& folder) {
  CString path;
  path.Format(_T("%s\\LastGPS.cfg"), folder.GetString());
  return path;
}
}  // namespace

CLastGPSConfig::CLastGPSConfig() {
  // These defaults stand until Load reads a file.
  m_GPSParameter.InstrumentType = 1;
  m_GPSParameter.InstrumentSelectType = 0;
  m_GPSParameter.CommunicatePar.SerialPort = {5, 57600};
  m_GPSParameter.DifferentialSerialPort = {3, 57600};
}

BOOL CLastGPSConfig::Load() { return m_strFolder.IsEmpty() ? FALSE : Read(FilePath(m_strFolder)); }

BOOL CLastGPSConfig::Save() { return m_strFolder.IsEmpty() ? FALSE : Write(FilePath(m_strFolder)); }

BOOL CLastGPSConfig::SetGPSParameter(Config_GPSParameter par) {
  m_GPSParameter = par;
  return Save();
}

BOOL CLastGPSConfig::Write(CString path) {
  const Config_GPSParameter& g = m_GPSParameter;
  CSettingsWriter w(kSettingsElement);
  w.BeginGroup(_T("GPSParameter"));
  w.WriteInt(_T("InstrumentType"), g.InstrumentType);
  WriteCommunicateLeaves(w, g.CommunicatePar);
  w.WriteInt(_T("DifferentialSerialPort_Port"), g.DifferentialSerialPort.Port);
  w.WriteInt(_T("DifferentialSerialPort_Baud"), g.DifferentialSerialPort.Baud);
  w.EndGroup();
  return w.Save(path);
}

BOOL CLastGPSConfig::Read(CString path) {
  CSettingsReader r;
  // A missing file, or one under a different root element, gives FALSE and leaves the record as it
  // was.
  if (!r.Open(path, kSettingsElement)) return FALSE;
  Config_GPSParameter& g = m_GPSParameter;
  // A file without the group still counts as read and returns TRUE.
  if (r.EnterGroup(_T("GPSParameter"))) {
    r.ReadInt(_T("InstrumentType"), g.InstrumentType);
    ReadCommunicateLeaves(r, g.CommunicatePar);
    r.ReadInt(_T("DifferentialSerialPort_Port"), g.DifferentialSerialPort.Port);
    r.ReadInt(_T("DifferentialSerialPort_Baud"), g.DifferentialSerialPort.Baud);
    r.LeaveGroup();
  }
  return TRUE;
}
