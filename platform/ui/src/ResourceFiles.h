// The files behind icon and bitmap ids.
#pragma once

#include <string>

#include "platform/Types.h"

namespace platform {
// An icon is looked for in "icons/" under each resource folder, a bitmap in
// "bitmaps/", before the plain "<id>" files: the same id may be both.
std::string FindIconFile(UINT id);
std::string FindBitmapFile(UINT id);
}  // namespace platform
