// A protected coordinate-system file (".EP") as the office hands it out:
// ordinary password "ord", advanced password "adv", usable until 2030-05-06.
#pragma once

#include "cartwell/CoordinateSystem.h"

namespace uitest {

bool SaveProtectedSystem(const CString& path, const CoordinateSystem_Parameter& parameters);

}  // namespace uitest
