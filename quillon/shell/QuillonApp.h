// The application object: start-up of the program.
#pragma once

#include "platform/ui.h"

class CQuillonApp : public CWinApp {
 public:
  CQuillonApp();
  BOOL InitInstance() override;
  // Writes the controller's power settings; a failed write shows its box.
  static void WritePowerSettings();

 protected:
  void OnAppAbout();
  DECLARE_MESSAGE_MAP()
};
