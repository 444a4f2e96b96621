// The projection the record view tests compute in: transverse Mercator on
// WGS-84, central meridian 114°, false easting 500 km, scale 1 (PROJ:
// +proj=tmerc +lon_0=114 +k=1 +x_0=500000 +ellps=WGS84).
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "shell/MainFrame.h"

namespace recui {

inline void UseTestPlane(CMainFrame& frame) {
  CoordinateSystem_Parameter cs;
  cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"WGS84", 6378137.0, 298.257223563};
  cs.ProjectPar.Type = 0;
  cs.ProjectPar.CentralMeridian = 114.0 * 0.017453292519943295;
  cs.ProjectPar.Ty = 500000.0;
  cs.ProjectPar.TK = 1.0;
  frame.ApplyCoordinateSystemParameter(cs);
}

}  // namespace recui
