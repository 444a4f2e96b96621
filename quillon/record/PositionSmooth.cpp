/*
 * Averages GPS position epochs. Start begins a collection, and AddPosition filters each epoch and
 * stores it. Once IsEnough holds, Finish averages the epochs into m_AveragePosition and sets
 * m_nFinished. m_strLimitMessage holds the reason for the latest refusal. AddPosition does not
 * look at m_nCollecting, so the caller decides when epochs are offered.
 */
#include "record/PositionSmooth.h"

#include "shell/FixFields.h"

CPositionSmooth::CPositionSmooth() { Reset(); }

void CPositionSmooth::Start(int clear) {
  // With clear at 0 the earlier epochs are kept and the collection goes on; the previous average
  // stays until the next Finish.
  if (clear) m_arrPosition.RemoveAll();
  m_nCollecting = 1;
  m_nFinished = 0;
}

void CPositionSmooth::Reset() {
  m_nCollecting = 0;
  m_nFinished = 0;
  m_nPointKind = 0;
  m_AveragePosition.Valid = 0;
  m_arrPosition.RemoveAll();
}

BOOL CPositionSmooth::CheckPosState(int quality, int required) {
  // The accepted sets nest: required 4 takes only 4, 5 adds 5, 2 adds 2, and 1 adds 1 and 7.
  // Qualities 3 and 6 never pass, and neither does any other required level.
  switch (required) {
    case 4:
      return quality == 4;
    case 5:
      return quality == 4 || quality == 5;
    case 2:
      return quality == 2 || quality == 4 || quality == 5;
    case 1:
      return quality == 1 || quality == 2 || quality == 4 || quality == 5 || quality == 7;
    default:
      return FALSE;
  }
}

// Passes only when the value lies below the limit by more than 1e-6. An HRMS of 0.02 against a
// limit of 0.02 is refused, and so is a NaN value.
BOOL CPositionSmooth::IsWithinLimit(double value, double limit) { return limit - value > 0.000001; }

BOOL CPositionSmooth::CheckLimit(CGPSPositionData epoch, CString& reason) {
  CString why;
  if (!CheckPosState(epoch.PosType, m_Condition.PosState)) {
    switch (m_Condition.PosState) {
      case 1:
        why = _T("未到单点解");
        break;
      case 2:
        why = _T("未到差分解");
        break;
      case 5:
        why = _T("未到浮点解");
        break;
      case 4:
        why = _T("未到固定解");
        break;
      default:
        why = _T("状态超限");
        break;
    }
  } else if (!IsWithinLimit(epoch.HRMS, m_Condition.HRMS)) {
    why.Format(_T("HRMS大于%.2f"), m_Condition.HRMS);
  } else if (!IsWithinLimit(epoch.VRMS, m_Condition.VRMS)) {
    why.Format(_T("VRMS大于%.2f"), m_Condition.VRMS);
  } else if (epoch.PosDelay > m_Condition.AgeOfDiff) {
    why.Format(_T("延迟大于%d"), m_Condition.AgeOfDiff);
  } else {
    return TRUE;
  }
  // Only the first failed test is named, in the order state, HRMS, VRMS, age; a pass leaves
  // m_strLimitMessage as it was.
  reason = why;
  m_strLimitMessage = why;
  return FALSE;
}

BOOL CPositionSmooth::AddPosition(CGPSPositionData epoch, int check) {
  if (epoch.Valid == 0) return FALSE;
  CString reason;
  // check 0 skips the limits but not the position and grid tests below.
  if (check && !CheckLimit(epoch, reason)) return FALSE;
  // Unchecked epochs too: one without a position is none to average. Its
  // refusal has no limit of its own to name.
  if (!FixHasPosition(epoch)) {
    m_strLimitMessage.Empty();
    return FALSE;
  }
  // Nor one whose grid the network conversion owes: the program's own grid
  // lies in another frame than its neighbours'.
  if (FixNetGridMissing(epoch)) {
    m_strLimitMessage = kNetGridMissingText;
    return FALSE;
  }
  m_arrPosition.Add(epoch);
  // IsEnough is asked only after an epoch is taken; Finish then also ends the collection.
  if (IsEnough()) Finish();
  return TRUE;
}

BOOL CPositionSmooth::Finish() {
  m_nCollecting = 0;
  m_nFinished = ComputeAverage() ? 1 : 0;
  return m_nFinished;
}

BOOL CPositionSmooth::ComputeAverage() {
  const INT_PTR n = m_arrPosition.GetSize();
  // With no epochs the average is marked invalid, and Finish sets m_nFinished to 0.
  if (n == 0) {
    m_AveragePosition.Valid = 0;
    return FALSE;
  }
  // Starts from the latest epoch, so every field not averaged below keeps that epoch's value.
  CGPSPositionData avg = m_arrPosition[n - 1];
  double b = 0, l = 0, h = 0, cb = 0, cl = 0, ch = 0, x = 0, y = 0, gh = 0;
  double hrms = 0, vrms = 0, pdop = 0, hdop = 0, vdop = 0, base = 0, antenna = 0;
  double tiltX = 0, tiltY = 0, tiltH = 0;
  float chainage = 0.0F, horizontal = 0.0F;
  long long ages = 0;
  for (INT_PTR i = 0; i < n; ++i) {
    CGPSPositionData& e = m_arrPosition[i];
    b += e.Position.B;
    l += e.Position.L;
    h += e.Position.H;
    cb += e.CorrectedPosition.B;
    cl += e.CorrectedPosition.L;
    ch += e.CorrectedPosition.H;
    x += e.Grid.x;
    y += e.Grid.y;
    gh += e.Grid.h;
    hrms += e.HRMS;
    vrms += e.VRMS;
    pdop += e.PDOP;
    hdop += e.HDOP;
    vdop += e.VDOP;
    base += e.Base.DistancetoBase;
    antenna += FixAntennaHeight(e);
    tiltX += FixTiltOffsetX(e);
    tiltY += FixTiltOffsetY(e);
    tiltH += FixTiltOffsetH(e);
    chainage += FixRunningDistance(e);
    horizontal += FixStoredHorizontalDistance(e);
    ages += e.PosDelay;
  }
  const double k = 1.0 / static_cast<double>(n);
  avg.Position = BLHCoord{b * k, l * k, h * k};
  avg.CorrectedPosition = BLHCoord{cb * k, cl * k, ch * k};
  avg.Grid = xyhCoord{x * k, y * k, gh * k};
  avg.HRMS = hrms * k;
  avg.VRMS = vrms * k;
  avg.PDOP = pdop * k;
  avg.HDOP = hdop * k;
  avg.VDOP = vdop * k;
  avg.Base.DistancetoBase = base * k;
  FixAntennaHeight(avg) = antenna * k;
  FixTiltOffsetX(avg) = tiltX * k;
  FixTiltOffsetY(avg) = tiltY * k;
  FixTiltOffsetH(avg) = tiltH * k;
  // The two distances are single-precision fields and are averaged so.
  const float kf = 1.0F / static_cast<float>(n);
  FixRunningDistance(avg) = chainage * kf;
  FixStoredHorizontalDistance(avg) = horizontal * kf;
  // Mean age rounded half up, in integers so that a half is exact.
  const long long twice = 2 * ages + n, den = 2 * static_cast<long long>(n);
  // Example: ages summing to 5 over 2 epochs give 12/4 = 3 for a mean of 2.5, and 4 over 3 give
  // 11/6 = 1. A negative sum divides rounding down, so -5 over 2 gives -8/4 = -2 for a mean of
  // -2.5, and halves round up there too.
  avg.PosDelay = static_cast<int>(twice >= 0 ? twice / den : -((-twice + den - 1) / den));
  avg.Valid = 1;
  m_AveragePosition = avg;
  return TRUE;
}
