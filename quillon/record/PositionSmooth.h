// Tests receiver epochs against a store condition and averages the accepted
// ones into one position. Used on the user-interface thread only.
#pragma once

#include "platform/afx.h"
#include "record/RecordConfig.h"
#include "satwire/GPSPositionData.h"

class CPositionSmooth {
 public:
  CPositionSmooth();

  void SetStoreCondition(StoreCondition condition) { m_Condition = condition; }
  StoreCondition GetStoreCondition() const { return m_Condition; }
  // 0 topographic, 1 control, 2 quick, 3 continuous.
  void SetPointKind(int kind) { m_nPointKind = kind; }
  int GetPointKind() const { return m_nPointKind; }

  // clear 0 keeps the epochs already held and collects on.
  void Start(int clear);
  // Flags and epochs dropped; the condition and the last reason stay.
  void Reset();

  // FALSE with the reason in both strings at the first failing test.
  BOOL CheckLimit(CGPSPositionData epoch, CString& reason);
  // An epoch without a position (FixHasPosition), or without the grid the
  // network conversion owes it (FixNetGridMissing), is never kept; with check,
  // one that fails the condition neither. Does not look at the collecting
  // flag: an epoch added after the average was made is kept and the average
  // is made again.
  BOOL AddPosition(CGPSPositionData epoch, int check);
  BOOL IsEnough() const { return m_arrPosition.GetSize() >= m_Condition.SmoothNumber; }
  BOOL Finish();
  BOOL ComputeAverage();

  CGPSPositionData GetAveragePosition() const { return m_AveragePosition; }
  CString GetLimitMessage() const { return m_strLimitMessage; }
  int GetCount() const { return static_cast<int>(m_arrPosition.GetSize()); }
  CGPSPositionData GetEpoch(int index) const { return m_arrPosition[index]; }
  BOOL IsCollecting() const { return m_nCollecting == 1; }
  BOOL IsFinished() const { return m_nFinished == 1; }
  // The phase-centre height and the heights of the average, shifted by a
  // changed antenna height.
  CGPSPositionData& AverageRef() { return m_AveragePosition; }

  static BOOL CheckPosState(int quality, int required);
  // TRUE only when the value is below the limit by more than 1e-6.
  static BOOL IsWithinLimit(double value, double limit);

 private:
  int m_nCollecting = 0;
  int m_nFinished = 0;
  StoreCondition m_Condition;
  CString m_strLimitMessage;
  int m_nPointKind = 0;
  CGPSPositionData m_AveragePosition;
  CArray<CGPSPositionData, const CGPSPositionData&> m_arrPosition;
};
