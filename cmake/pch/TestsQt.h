// Shared by every test program on the window layer: Tests.h and Qt.h. Qt's
// keyword macros are off in these programs (QT_NO_KEYWORDS): no test needs
// them, and the program's headers use "slots" as an ordinary name.
#pragma once

#include "Qt.h"
#include "Tests.h"
