#include "datalink/UDPCorsClient.h"

BOOL CUDPCorsClient::Receive(const BYTE*, int) { return FALSE; }

std::string CUDPCorsClient::BuildCoordinateRequest(double, double, double) const { return std::string(); }

void CUDPCorsClient::SetResult(UDPCorsCoordinateResult result) {
  m_Result = result;
  m_dwResultTick = GetTickCount();
}

BOOL CUDPCorsClient::GetResultIfFresh(DWORD maxAgeMs, UDPCorsCoordinateResult& out) const {
  if (!m_Result.Valid) return FALSE;
  if (GetTickCount() - m_dwResultTick >= maxAgeMs) return FALSE;
  out = m_Result;
  return TRUE;
}
