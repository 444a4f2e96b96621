// The update rules of the frame's commands: which menu items are offered and
// which carry a check mark, from the state the frame is in when a menu, a
// soft-key menu or the feature bar opens.
#pragma once

#include "platform/Types.h"

// What the rules read, taken at the moment the menu is shown.
struct CommandConditions {
  bool project = false;   // the project is open
  bool dataFile = false;  // its data file is open
  bool receiver = false;  // the receiver port is open
  int receiverType = 0;   // stored receiver type (0: the maker's own)
  int workType = 0;
  int dataMode = 0;          // 0 engineering survey, 1 power line, 2 attributes
  bool tiltSensor = false;   // the connected receiver carries a tilt sensor
  int compensation = 0;      // 0 off, 1 electronic bubble, 2 tilt correction
  bool networkConversion = false;  // the UDP service's conversion is in use
  int workingMode = 0;       // 0 static, 1 base, 2 rover
  int differentialType = 0;  // 7: SBAS
  int dataLinkType = 0;      // 0 none, 1 network, 2 UHF, 3 external, 4 relayed, 5 dual
  bool lastReceiver = false;       // "LastGPS.cfg" loads
  bool towerPointPending = false;  // a tower base point waits to be stored
  // The companion programs' files beside the program.
  bool dictionaryEditor = false;  // MLexicor.exe
  bool radioTool = false;         // Linkdial.exe
  bool boardReset = false;        // Jolter.exe
};

struct CommandState {
  bool enabled = true;
  int check = -1;  // -1: the rule leaves the check mark alone; else 0 or 1
};

// The rule of one command of the frame's table (enabled and unchecked-alone
// for a command without a rule).
CommandState CommandRule(UINT id, const CommandConditions& c);

// The file name of a companion program started by the command, or null.
const char16_t* CompanionProgramOf(UINT id);
