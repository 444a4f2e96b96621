// The base-station change correction: six parameters measured once after a
// change of base and applied to every later fix. Smallest form: the
// parameters; the file and the calibration points come with their owner.
#pragma once

#include "platform/afx.h"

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
  CBaseChangeCorrect() = default;
  virtual ~CBaseChangeCorrect() = default;

  void Reset() { m_CorrectPar = BaseChangeCorrectParameter(); }
  BaseChangeCorrectParameter GetCorrectPar() const { return m_CorrectPar; }
  BOOL SetCorrectPar(double dLatitude, double dLongitude, double dAltitude, double dx, double dy, double dh);

 private:
  BaseChangeCorrectParameter m_CorrectPar;
};
