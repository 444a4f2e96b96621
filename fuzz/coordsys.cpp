// Coordinate-system files: the plain form and the password-protected ".EP"
// form. The first byte picks the form and whether a password is given.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "cartwell/CoordinateSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  if (size < 1) return 0;
  CCoordinateSystem cs;
  if (data[0] & 2) cs.SetPassword(u"1234");
  if (data[0] & 1) {
    cs.Read_EP(fuzz::PathText(fuzz::WriteTemp("CS.EP", data + 1, size - 1)));
  } else {
    cs.SetFileName(fuzz::PathText(fuzz::WriteTemp("CS.SP", data + 1, size - 1)));
    cs.Read();
  }
  return 0;
}
