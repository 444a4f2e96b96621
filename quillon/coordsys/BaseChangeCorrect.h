// The base-station change correction: six parameters measured once after a
// change of base, the two positions of the base or mark they were measured
// from, and their file "BaseChangeCorrectPar.cfg" in the project's Config
// folder. Applied to every later fix by ApplyBaseChangeRule.
#pragma once

#include "platform/afx.h"
#include "project/PointData.h"

struct BaseChangeCorrectParameter {
  double DLatitude = 0.0;   // degrees, subtracted from the receiver latitude
  double DLongitude = 0.0;  // degrees, subtracted from the receiver longitude
  double DAltitude = 0.0;   // metres, subtracted from the receiver height
  double Dx = 0.0;          // north shift in the local plane, metres, added
  double Dy = 0.0;          // east shift, metres, added
  double Dh = 0.0;          // height shift, metres, added
};
static_assert(sizeof(BaseChangeCorrectParameter) == 48, "copied as one block");

class CBaseChangeCorrect {
 public:
  CBaseChangeCorrect();
  virtual ~CBaseChangeCorrect() = default;

  // Parameters 0 and both points of coordinate type 1; nothing written.
  void Reset();
  // load: read the folder's file at once.
  void SetPath(CString folder, BOOL load);
  // Resets first; TRUE when HEAD and BaseChangeConfig were found.
  BOOL Load();
  BOOL Save();

  BaseChangeCorrectParameter GetCorrectPar() const { return m_CorrectPar; }
  // The values are kept even when the save fails (no Config folder yet).
  BOOL SetCorrectPar(double dLatitude, double dLongitude, double dAltitude, double dx, double dy, double dh);
  // Both points must be of coordinate type 1, else nothing changes and the
  // result is FALSE. The geodetic differences become 0; Dx, Dy, Dh stay.
  BOOL SetCorrectPoint(PointData reference, PointData current);
  BOOL GetCorrectPoint(PointData& reference, PointData& current) const;

  CString GetFilePath() const { return m_strPath + _T("\\BaseChangeCorrectPar.cfg"); }

 private:
  BaseChangeCorrectParameter m_CorrectPar;
  PointData m_OriginalPoint;
  PointData m_CurrectPoint;
  CString m_strPath;
};
