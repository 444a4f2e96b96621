// The geometry of the magnetic declination measurement, on WGS 84 whatever
// the project's coordinate system: a local transverse Mercator grid about
// a whole-degree central meridian, and grid azimuths.
//
// Accuracy, measured against GeographicLib's exact transverse Mercator and
// PROJ's tmerc: MeridianArc within 0.1 mm up to 80 degrees of latitude;
// GaussProjection within 0.1 mm for latitudes 0-60 degrees and up to
// 3 degrees from the central meridian (the measurement stays within metres
// of one mark).
#pragma once

#include "cartwell/CoordinateRecord.h"

// WGS 84 as the measurement takes it.
inline constexpr double kDeclinationA = 6378137.0;
inline constexpr double kDeclinationF = 0.0033528106643315515;

// Meridian arc in metres from the equator to latitude B (radians), by the
// series to the eighth power of the eccentricity.
double MeridianArc(double f, double B);

// Grid point (x north, y east with 500000 m false easting, h unchanged) of
// latitude B and longitude L in degrees, central meridian L0 in degrees;
// Redfearn's series to the eighth power of the longitude difference, scale
// 1 on the central meridian.
xyhCoord GaussProjection(double B, double L, double h, double L0);

// Grid azimuth in degrees (0 to 360) of a north difference dx and an east
// difference dy; differences within 1e-6 count as 0.
double CalcAzimuth(double dx, double dy);

// a - b for two azimuths in degrees, taken across north when one lies just
// east of it and the other just west.
double AngleDifference(double a, double b);

double Average4(double a, double b, double c, double d);

// The central meridian for a mean longitude: the nearest whole degree, a
// half rounding up (toward zero for negative longitudes).
double DeclinationCentralMeridian(double meanLongitude);
