// Sends a working mode to one of the maker's own receivers as one
// acknowledged command sequence under the progress dialog, and stores it
// only when every command was acknowledged.
#pragma once

#include "platform/afx.h"
#include "satwire/GPSConfig.h"

class CGPSManage;
class CGPSConfig;
class CWnd;

enum class WorkingModeKind { Static, Base, Rover };

struct WorkingModeSendRules {
  // Null: the satellite-system commands always go. Otherwise they go only
  // when one of the four switches differs from this earlier mode.
  const Config_WorkingMode* previous = nullptr;
  // The working-mode dialog hands a base to the manager before the outcome
  // and a rover after success; configuration sets never do.
  BOOL handOver = TRUE;
};

BOOL SendWorkingMode(CGPSManage& manage, CGPSConfig& config, const Config_WorkingMode& mode, WorkingModeKind kind,
                     const WorkingModeSendRules& rules, CWnd* parent = nullptr);
