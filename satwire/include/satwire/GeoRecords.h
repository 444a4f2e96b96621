// The three-double position records that cross the library boundary by value.
// Their owner is the geodesy library; the receiver library uses the same
// definition (header only, no link dependency).
#pragma once

#include "cartwell/CoordinateRecord.h"
