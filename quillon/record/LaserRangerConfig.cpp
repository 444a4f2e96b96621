/*
 * Loads and saves the range finder settings as one group in LaserRanger.cfg in the set folder.
 * With no folder, Load and Save both return FALSE. Load reads into the held record in place, so it
 * keeps whatever it does not read.
 */
#include "record/LaserRangerConfig.h"

#include "common/SettingsFile.h"
#include "receiver/GPSConfig.h"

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
  // A file without the group still counts as loaded and leaves the record unchanged.
  if (r.EnterGroup(kElement)) {
    r.ReadInt(_T("IsUse"), p.IsUse);
    r.ReadInt(_T("InstrumentType"), p.InstrumentType);
    ReadCommunicateLeaves(r, p.CommunicatePar);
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
  WriteCommunicateLeaves(w, p.CommunicatePar);
  w.EndGroup();
  return w.Save(FilePath());
}

BOOL CLaserRangerConfig::SetLaserRangerPar(LaserRangerPar par) {
  m_LaserRangerPar = par;
  // The record is kept even when saving fails; the result only says whether the file was written.
  return Save();
}
