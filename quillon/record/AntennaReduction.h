// A fix's corrected and grid heights are the receiver's less the antenna
// height of the moment the fix was corrected, which the fix keeps
// (FixAntennaHeight). A stored point carries its own antenna record: these
// bring a fix to that record's height, whatever height was in force when
// the fix arrived.
#pragma once

#include "platform/afx.h"
#include "satwire/GPSPositionData.h"
#include "tiltwise/InclineSensor_Position.h"

class CMainFrame;

// A plain pole: the heights move by the difference of the two antenna heights.
void ShiftToAntennaHeight(CGPSPositionData& fix, double antennaHeight);

// The pole-tip offset of a fix's pose at a pole length, from the headings
// the frame computed for that fix (kept in its tilt record), and whether
// the pole leans beyond the tolerance within which the frame leaves the
// position where it is and moves only its height. FALSE when the pose
// gives no tip.
BOOL PoleTipOfFix(const CGPSPositionData& fix, double poleLength, xyhCoordinate& tip, BOOL& leaning);

// A tilted pole: the pole tip is computed again from the fix's pose with the
// new pole length, from the receiver's position through the frame's
// corrections, as the frame would have placed it at that length; that
// length becomes the height applied to the fix. FALSE when the pose gives
// no tip (the fix is then left as it was).
BOOL RetiltToAntennaHeight(CMainFrame& frame, CGPSPositionData& fix, double antennaHeight);

// Either, as the fix was corrected: a fix with a tilt result is tilted again,
// any other shifted. A fix already reduced by that height is left as it is.
BOOL ReduceToAntennaHeight(CMainFrame& frame, CGPSPositionData& fix, double antennaHeight);
