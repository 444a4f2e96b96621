// The tilt sensor's "$SENSOR" sentence read straight from the receiver's
// bytes, as the bubble and magnetometer dialogs do: each dialog keeps its
// own reader, line buffer and sample.
//
// $SENSOR,f1,f2,f3,pitch,roll,rot,ax,ay,az,bx,by,bz,s13,s14,s15*hh
//   f1-f3   stored, unused (GyroX-Z)     pitch, roll  tilt angles, degrees
//   rot     rotation value               ax-az        magnetometer A
//   bx-bz   magnetometer B               s13-s15      third three-axis value
// hh is the XOR of the characters between '$' and '*', upper-case hex.
#pragma once

#include <functional>

#include "platform/afx.h"
#include "satwire/GPSPositionData.h"
#include "satwire/PoseSensorData.h"

// TRUE when the sentence (from its '$' on) carries its right checksum.
BOOL CheckSensorSentence(const CString& sentence);

class CSensorSentenceReader {
 public:
  // Text without a line feed beyond this is dropped from its front: a
  // stream that never ends a line must not grow without bound.
  static constexpr int kMaxPending = 8 * 1024;

  // The bytes of one WM_RECEIVER_DATA; returns the number of samples stored.
  int Intake(const BYTE* bytes, int count);
  // One line without its line end; TRUE when it held a '$'.
  BOOL ProcessLine(CString line);

  // Called after each stored sample; returning false stops the intake (the
  // dialog closed), the rest of the block being dropped.
  std::function<bool()> m_OnSample;

  CString m_strBuffer;
  PoseSensorData m_Sample;
  // Sentences stored and "$SENSOR" sentences refused for their checksum.
  int m_nStored = 0;
  int m_nBadChecksum = 0;
};
