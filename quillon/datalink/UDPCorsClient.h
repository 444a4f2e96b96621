// The client of the UDP correction service. Smallest form: the coordinate
// result of the service, with the time it arrived, so that a stale answer is
// never stamped on a later fix.
#pragma once

#include <string>

#include "cartwell/CoordinateRecord.h"
#include "platform/afx.h"

struct UDPCorsCoordinateResult {
  int Valid = 0;
  xyhCoord Grid;
};

class CUDPCorsClient {
 public:
  CUDPCorsClient() = default;
  virtual ~CUDPCorsClient() = default;

  // Decodes one datagram of the service; TRUE when it carried a result.
  BOOL Receive(const BYTE* data, int length);
  // The request for the grid coordinates of a position (B, L packed d.mmss).
  std::string BuildCoordinateRequest(double b, double l, double h) const;
  UDPCorsCoordinateResult GetResult() const { return m_Result; }
  // The last result when it arrived less than maxAgeMs ago, else FALSE.
  BOOL GetResultIfFresh(DWORD maxAgeMs, UDPCorsCoordinateResult& out) const;
  // For the decoder of the datagrams: stores a result received now.
  void SetResult(UDPCorsCoordinateResult result);

 private:
  UDPCorsCoordinateResult m_Result;
  DWORD m_dwResultTick = 0;
};
