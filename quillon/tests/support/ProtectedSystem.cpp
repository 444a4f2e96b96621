/*
 * Saves the given parameters as a protected coordinate-system file, with an ordinary password, an
 * advanced password and a limit date set. It returns the result of Save_EP.
 */
#include "support/ProtectedSystem.h"

namespace uitest {

bool SaveProtectedSystem(const CString& path, const CoordinateSystem_Parameter& parameters) {
  CCoordinateSystem system;
  system.SetCoordinateSystemPar(parameters);
  system.SetPassword(u"ord");
  system.SetPassword_Advance(u"adv");
  SYSTEMTIME limit{};
  limit.wYear = 2030;
  limit.wMonth = 5;
  limit.wDay = 6;
  system.SetLimitDate(limit);
  return system.Save_EP(path);
}

}  // namespace uitest
