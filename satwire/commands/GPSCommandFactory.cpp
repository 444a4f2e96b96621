#include "satwire/GPSCommand.h"
#include "satwire/GPSCommand_Norvo.h"

CGPSCommand* CreateGPSCommand(int receiverType, const CString& boardId) {
  (void)boardId;
  switch (receiverType) {
    case 0:
      return new CGPSCommand_Norvo();
    default:
      return nullptr;
  }
}
