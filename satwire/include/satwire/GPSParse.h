// Common base of the receiver output parsers. A parser turns the byte stream
// of one receiver into the ids of the messages recognised in the latest
// block, the latest position and the latest satellites.
#pragma once

#include "platform/afx.h"
#include "satwire/GPSPositionData.h"
#include "satwire/GPSSatelliteData.h"

class CGPSParse : public CObject {
 public:
  CGPSParse();
  ~CGPSParse() override;

  // Kind of parser (0 base and Hemisphere, 1 Crescent, 2 NovAtel and
  // Compass, 5 NMEA, 7 Trimble).
  virtual int GetParseType();
  // Takes one block as the port delivered it (valid only during the call;
  // keep what is needed). Empties the id list first. Nonzero when the block
  // completed at least one recognised message.
  virtual int Process(const BYTE* data, int count);
  // 1 when the id was recognised by the last Process call.
  virtual int IsHaving(int id);
  // Writes the latest values into the caller's record; fields without a
  // current value keep the caller's values.
  virtual int GetGPSData(CGPSPositionData& data, int mode);
  virtual int GetSatData(CGPSSatelliteData& data);
  // Forgets all stored messages.
  virtual void InitData();
  virtual int IsHavingPosData();
  virtual int IsHavingSatData();
  // Nonzero while text already received still holds a complete message that
  // a further Process call (with an empty block) would take. Parsers that
  // hand over one position per call use it so that none is dropped.
  virtual int HasCompleteLine() const;

 protected:
  // Message id that the default IsHavingPosData looks up.
  int m_nPosDataID;
};
