// Dialog templates of the data-file exports: point export (30184), format
// editor (30185), point-type filter (30246) and cross-section export (30323).
#pragma once

#include "platform/Types.h"

#define IDD_RECORD_FILE_EXPORT 30184
#define IDD_RECORD_FILE_FORMAT_DEFINE 30185
#define IDD_RECORD_FILE_EXPORT_OPTION 30246
#define IDD_RECORD_FILE_EXPORT_TRANSECT 30323

void RegisterDataFileDialogs();
