// Creates the objects the receiver manager owns by receiver type: command
// sets, position parsers and correction sources, and reads the controller's
// receiver-board identifier for the board check. The default factory knows
// every class built into the library; tests give the manager their own.
#pragma once

#include "platform/afx.h"

class CGPSCommand;
class CGPSParse;
class CGPSExtendSource;

enum class GPSParseKind {
  None,
  NMEA,
  Hemisphere,
  Novatel,
  Compass,
};

class CGPSObjectFactory {
 public:
  virtual ~CGPSObjectFactory();
  // Each returns a new object (operator new) or null when the class is not
  // available; the manager deletes what it gets.
  // The command set of a receiver type; boardId is the controller's
  // receiver-board identifier where the type depends on it.
  virtual CGPSCommand* CreateCommand(int receiverType, const CString& boardId);
  virtual CGPSParse* CreateParse(GPSParseKind kind);
  // 1 NTRIP, 2 UDP, 3 serial port.
  virtual CGPSExtendSource* CreateExtendSource(int type);
  // The controller's receiver-board identifier, "" when it cannot be read.
  virtual CString ReadBoardID();
};
