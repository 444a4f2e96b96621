// The projection functions the engine carries beside its type dispatch:
// each projection keeps its set-up in its own object, so setting up one never
// changes another's results. CCoordinateProject exposes them all as its own
// members (Set_Albers_Parameters, Convert_Geodetic_To_UTM, ...).
#pragma once

#include "cartwell/AlbersProjection.h"
#include "cartwell/AzimuthalEquidistantProjection.h"
#include "cartwell/CylEqAreaProjection.h"
#include "cartwell/DoubleStereographicProjection.h"
#include "cartwell/EquidistantCylProjection.h"
#include "cartwell/GridTransform.h"
#include "cartwell/LambertProjection.h"
#include "cartwell/MercatorProjection.h"
#include "cartwell/ObliqueMercatorProjection.h"
#include "cartwell/OrthographicProjection.h"
#include "cartwell/SphereStereographicProjection.h"
#include "cartwell/StereographicProjection.h"
#include "cartwell/TransCylEqAreaProjection.h"
#include "cartwell/TransverseMercatorProjection.h"
#include "cartwell/TwoPointObliqueMercatorProjection.h"
#include "cartwell/UTMProjection.h"

class CProjectionFunctions : public CUTMProjection,
                             public CTransverseMercatorProjection,
                             public CTransCylEqAreaProjection,
                             public CMercatorProjection,
                             public CLambertProjection,
                             public CAlbersProjection,
                             public CCylEqAreaProjection,
                             public CSphereStereographicProjection,
                             public COrthographicProjection,
                             public CAzimuthalEquidistantProjection,
                             public CEquidistantCylProjection,
                             public CObliqueMercatorProjection,
                             public CTwoPointObliqueMercatorProjection {
 protected:
  // Kernels of dispatch types 3 and 4, and the grid files of types 8 and 9.
  CStereographicProjection m_Stere;
  CDoubleStereographicProjection m_Sterea;
  GridTransform m_GridTransform;
};
