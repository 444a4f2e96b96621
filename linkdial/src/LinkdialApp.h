// Linkdial's application: one modal main dialog; the program ends with it.
#pragma once

#include "platform/ui.h"

class CLinkdialApp : public CWinApp {
 public:
  CLinkdialApp();
  BOOL InitInstance() override;
};
