// Watches an RTCM SC-104 2.3 correction stream and takes the reference
// station's position from it: word sync by parity, frame sync confirmed over
// three frame boundaries, frame headers, and the body of message type 3.
// The decoder only observes; it never changes or holds back a byte.
#pragma once

#include "platform/afx.h"

class CRTCM23Decoder : public CObject {
 public:
  CRTCM23Decoder();
  ~CRTCM23Decoder() override;

  void Initialize();
  // One received byte; 1 when it completed a frame that was decoded.
  int New_Byte(BYTE byte);

  // What the sources read after a completed frame.
  int m_nMessageType;
  int m_bBasePosition;
  double m_dX, m_dY, m_dZ;

  // Read-only views for status displays and tests.
  int GetState() const { return m_nState; }
  int GetStationID() const { return m_nStationID; }
  float GetZCount() const { return m_fZCount; }
  int GetHealth() const { return m_nHealth; }
  int GetSequence() const { return m_nSequence; }

  // The word parity of IS-GPS-200: the register with its data bits corrected
  // (D30* = 1 complements them), or 0 when the test fails.
  static DWORD Parity_ok(DWORD word);

 protected:
  int Data_Byte(BYTE sixBits);
  void Find_Sync(BYTE sixBits);
  void State_Change(int state);
  void Next_Word();
  int Filled_Word(BYTE sixBits);
  int Preamble() const;
  void Frame_Start();
  int Find_Start();
  void Buffer(DWORD word);
  int Fill_Frame();
  void New_Frame();
  void DecodeType3();
  // One failed word in a row more; true when the run reached 10 (state 0).
  bool CountBadWord(bool failed);

 private:
  int m_nState;
  int m_nBadWords;
  int m_nFillShift;
  int m_nSyncScore;
  int m_nFrameChecks;
  int m_nWordIndex;
  DWORD m_dwWord;
  DWORD m_dwCurrent;
  BYTE m_byLeftover;
  DWORD m_dwFrame[400];
  int m_nFramePos;  // next free place in m_dwFrame
  int m_nBadWord;   // place of the frame's first failed word, -1 when none
  int m_nFrameLength;
  int m_nSequence;
  int m_nStationID;
  float m_fZCount;
  int m_nHealth;
};
