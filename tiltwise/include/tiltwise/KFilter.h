// Linear discrete Kalman filter with a control input.
#pragma once

#include "tiltwise/SZMatrix.h"

class CKFilter {
 public:
  CKFilter() = default;
  CKFilter(const CKFilter&) = default;
  CKFilter& operator=(const CKFilter&) = default;

  void SetMatrixOrder(int n, int m);
  int SetSystemMatrix(CSZMatrix A, CSZMatrix B, CSZMatrix G, CSZMatrix H, CSZMatrix D);
  int SetInitialData(CSZMatrix x0, CSZMatrix P0);
  // The vector becomes the diagonal of the covariance.
  int SetInitialVariance(CSZMatrix v);
  int SetNoise(CSZMatrix R, CSZMatrix Q);
  // One prediction and update; the int argument has no effect.
  CSZMatrix Filter(CSZMatrix z, CSZMatrix u, int unused = 0);

  CSZMatrix GetState() const { return x; }
  CSZMatrix GetCovariance() const { return P; }

 private:
  int n = 0;
  int m = 0;
  CSZMatrix A, B, H, D, G, R, Q, x, P;
};
