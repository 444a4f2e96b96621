/*
 * Keeps the six correction values and the two measured points, and persists them to the project's
 * cfg file through CSettingsWriter and CSettingsReader. The root is BaseChangeConfig, with a
 * CorrectParameter group and a CorrectCoordinate group holding two point groups. Load resets
 * first, so a missing file or group leaves the Reset values. Each setter saves at once; its values
 * stay in memory even when the save fails.
 */
#include "coordsys/BaseChangeCorrect.h"

#include "common/SettingsFile.h"

namespace {

// The geodetic values get precision 20 and the plane values 6. The element names must match
// ReadPoint's.
void WritePoint(CSettingsWriter& w, LPCTSTR element, const PointData& p) {
  w.BeginGroup(element);
  w.WriteString(_T("Name"), p.NAME);
  w.WriteDouble(_T("Latitude"), p.Latitude, 20);
  w.WriteDouble(_T("Longitude"), p.Longitude, 20);
  w.WriteDouble(_T("Altitude"), p.Altitude, 20);
  w.WriteDouble(_T("North"), p.North, 6);
  w.WriteDouble(_T("East"), p.East, 6);
  w.WriteDouble(_T("Height"), p.Height, 6);
  w.WriteInt(_T("PointType"), p.PointType);
  w.WriteInt(_T("CoordinateType"), p.CoordinateType);
  w.WriteString(_T("GPSID"), p.GPSID);
  w.EndGroup();
}

// A missing group leaves p exactly as the caller passed it.
void ReadPoint(CSettingsReader& r, LPCTSTR element, PointData& p) {
  if (!r.EnterGroup(element)) return;
  r.ReadString(_T("Name"), p.NAME);
  r.ReadDouble(_T("Latitude"), p.Latitude);
  r.ReadDouble(_T("Longitude"), p.Longitude);
  r.ReadDouble(_T("Altitude"), p.Altitude);
  r.ReadDouble(_T("North"), p.North);
  r.ReadDouble(_T("East"), p.East);
  r.ReadDouble(_T("Height"), p.Height);
  r.ReadInt(_T("PointType"), p.PointType);
  r.ReadInt(_T("CoordinateType"), p.CoordinateType);
  r.ReadString(_T("GPSID"), p.GPSID);
  r.LeaveGroup();
}

}  // namespace

CBaseChangeCorrect::CBaseChangeCorrect() { Reset(); }

void CBaseChangeCorrect::Reset() {
  m_CorrectPar = BaseChangeCorrectParameter();
  // Coordinate type 1 is also what SetCorrectPoint requires of both points.
  m_OriginalPoint.CoordinateType = 1;
  m_CurrectPoint.CoordinateType = 1;
}

// The folder is stored even without loading, so a later Save writes there.
void CBaseChangeCorrect::SetPath(CString folder, BOOL load) {
  m_strPath = folder;
  if (load) Load();
}

BOOL CBaseChangeCorrect::Load() {
  // Resetting before Open means a missing file yields defaults, not values from an earlier
  // project.
  Reset();
  CSettingsReader r;
  // The root name must match the one Save writes, or nothing is read.
  if (!r.Open(GetFilePath(), _T("BaseChangeConfig"))) return FALSE;
  if (r.EnterGroup(_T("CorrectParameter"))) {
    r.ReadDouble(_T("DLatitude"), m_CorrectPar.DLatitude);
    r.ReadDouble(_T("DLongitude"), m_CorrectPar.DLongitude);
    r.ReadDouble(_T("DAltitude"), m_CorrectPar.DAltitude);
    r.ReadDouble(_T("Dx"), m_CorrectPar.Dx);
    r.ReadDouble(_T("Dy"), m_CorrectPar.Dy);
    r.ReadDouble(_T("Dh"), m_CorrectPar.Dh);
    r.LeaveGroup();
  }
  if (r.EnterGroup(_T("CorrectCoordinate"))) {
    ReadPoint(r, _T("OriginalPoint"), m_OriginalPoint);
    ReadPoint(r, _T("CurrectPoint"), m_CurrectPoint);
    r.LeaveGroup();
  }
  return TRUE;
}

BOOL CBaseChangeCorrect::Save() {
  // No project folder yet: nothing to write into.
  if (m_strPath.IsEmpty()) return FALSE;
  CSettingsWriter w(_T("BaseChangeConfig"));
  w.BeginGroup(_T("CorrectParameter"));
  w.WriteDouble(_T("DLatitude"), m_CorrectPar.DLatitude, 20);
  w.WriteDouble(_T("DLongitude"), m_CorrectPar.DLongitude, 20);
  w.WriteDouble(_T("DAltitude"), m_CorrectPar.DAltitude, 20);
  // The plane shifts are written with precision 4, against 20 for the geodetic differences.
  w.WriteDouble(_T("Dx"), m_CorrectPar.Dx, 4);
  w.WriteDouble(_T("Dy"), m_CorrectPar.Dy, 4);
  w.WriteDouble(_T("Dh"), m_CorrectPar.Dh, 4);
  w.EndGroup();
  w.BeginGroup(_T("CorrectCoordinate"));
  WritePoint(w, _T("OriginalPoint"), m_OriginalPoint);
  WritePoint(w, _T("CurrectPoint"), m_CurrectPoint);
  w.EndGroup();
  return w.Save(GetFilePath());
}

BOOL CBaseChangeCorrect::SetCorrectPar(double dLatitude, double dLongitude, double dAltitude, double dx, double dy,
                                       double dh) {
  // The aggregate order follows the struct's fields: geodetic differences first, then the plane
  // shifts.
  m_CorrectPar = BaseChangeCorrectParameter{dLatitude, dLongitude, dAltitude, dx, dy, dh};
  return Save();
}

BOOL CBaseChangeCorrect::SetCorrectPoint(PointData reference, PointData current) {
  if (reference.CoordinateType != 1 || current.CoordinateType != 1) return FALSE;
  m_OriginalPoint = reference;
  m_CurrectPoint = current;
  // New points clear only the geodetic differences; Dx, Dy and Dh keep their values.
  m_CorrectPar.DLatitude = 0.0;
  m_CorrectPar.DLongitude = 0.0;
  m_CorrectPar.DAltitude = 0.0;
  return Save();
}

// Always TRUE; before any points are set, both are the Reset points.
BOOL CBaseChangeCorrect::GetCorrectPoint(PointData& reference, PointData& current) const {
  reference = m_OriginalPoint;
  current = m_CurrectPoint;
  return TRUE;
}
