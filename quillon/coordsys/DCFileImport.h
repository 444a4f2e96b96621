// The ".DC" job-file import of the coordinate-system dialogs. Both read
// through the file manager's one job-file reader and keep its decisions: a
// file without any coordinate-system record gives nothing, and after a
// vertical adjustment the imported system is also kept under the projects
// root as "<name>.SP", a number appended to a name the file manager already
// lists; an import that could not be kept there gives nothing either.
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "platform/afx.h"

// The records of the file applied over target. FALSE, with target unchanged,
// when the file cannot be read, holds none of the records, or its system
// could not be kept.
BOOL ReadDCFile(CString path, CoordinateSystem_Parameter& target);

// A whole coordinate system from a job file: the default system with the
// file's records over it. FALSE, with result unchanged, for an empty path, a
// missing file, a folder, or a file that gives nothing.
BOOL ImportDCFile(CString path, CoordinateSystem_Parameter& result);
