/*
 * Chooses the command class for a receiver type and allocates it with new. Unlisted types,
 * including 12, give nullptr. Types 2, 3, 31 and 32 are decided by the board id.
 */
#include "satwire/GPSCommand.h"
#include "satwire/GPSCommand_JFamily.h"
#include "satwire/GPSCommand_Norvo.h"
#include "satwire/GPSCommand_Trimble.h"
#include "satwire/GPSCommand_UBLOX.h"

CGPSCommand* CreateGPSCommand(int receiverType, const CString& boardId) {
  switch (receiverType) {
    case 0:
      return new CGPSCommand_Norvo();
    case 1:
      return new CGPSCommand_Hemisphere();
    case 2:
    case 3:
    case 31:
    case 32: {
      // `Left(3)` of a shorter id is shorter still, and the length test rejects it. So "1841"
      // gives Hemisphere, while "18" and "2841" give Novatel.
      CString head = boardId.Left(3);
      if (boardId.GetLength() >= 3 && (head == u"184" || head == u"188")) return new CGPSCommand_Hemisphere();
      return new CGPSCommand_Novatel();
    }
    case 4:
      return new CGPSCommand_UBLOX();
    case 5:
      return new CGPSCommand_Compass();
    case 6:
      return new CGPSCommand_Trimble();
    case 7:
      return new CGPSCommand_Cfg();
    case 33:
      return new CGPSCommand_Hemisphere_NMEA();
    default:
      return nullptr;  // 12: position output only; others: unknown
  }
}
