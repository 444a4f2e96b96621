// Plane and earth geometry shared by the views, stakeout, the calculation
// tools and recording, and the phase-centre height of an antenna set-up.
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "platform/afx.h"
#include "project/PointData.h"

double BLHToXYZ_WGS84(double latitude, double longitude, double height, XYZCoord& out);
double CalcSpatialDistanceBLH(double lat1, double lon1, double h1, double lat2, double lon2, double h2,
                              BOOL sameHeight);
double CalcDistance(double x1, double y1, double h1, double x2, double y2, double h2, BOOL plane);
int CalcPixelDistance(int x1, int y1, int x2, int y2);
BOOL CalcPointToLine(double x1, double y1, double x2, double y2, double x3, double y3, double& fromP1,
                     double& fromP2, double& alongFromP1, double& alongFromP2, double& perpendicular,
                     double& turnAngle);
BOOL ClipLineToRect(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2, int& outX1,
                    int& outY1, int& outX2, int& outY2);
double CalcAntennaHeight(AntennaData antenna, int measureMode, double measured);
