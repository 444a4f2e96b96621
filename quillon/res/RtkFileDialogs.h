// Dialog templates of the RTK-file import (30255) and the network
// coordinate refresh of the data file (30368).
#pragma once

#include "platform/Types.h"

#define IDD_RECORD_FILE_IMPORT 30255
#define IDD_RECORD_FILE_NET_EXPORT 30368

void RegisterRtkFileDialogs();
