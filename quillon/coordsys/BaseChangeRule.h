// The one rule that turns a raw receiver position into a corrected one:
// subtract the geodetic differences, then shift in a transverse Mercator
// plane centred on the position (pole offsets of a tilt correction first,
// then Dx, Dy, Dh) and project back.
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "coordsys/BaseChangeCorrect.h"

class CCoordinateConvert;

// Heights above this (metres) scale the local plane to the position's height.
constexpr double kLocalPlaneHeightLimit = 1500.0;

// Sets the local plane on a WGS-84 converter: Gauss-Krueger series centred
// on the longitude (degrees), false easting 500 km, scale 1.
void SetLocalPlane(CCoordinateConvert& wgs84, double longitudeDeg, double height);

// raw: B, L in degrees and H in metres; poleOffset: x (north), y (east) of a
// tilt correction, or null. Returns the corrected B, L (degrees) and H.
BLHCoord ApplyBaseChangeRule(CCoordinateConvert& wgs84, const BaseChangeCorrectParameter& par, BLHCoord raw,
                             const xyhCoord* poleOffset = nullptr);
