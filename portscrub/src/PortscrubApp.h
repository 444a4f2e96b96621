// Portscrub's application: one modal dialog; the program ends with it.
#pragma once

#include "platform/ui.h"

class CPortscrubApp : public CWinApp {
 public:
  CPortscrubApp();
  BOOL InitInstance() override;
};
