// Helpers of the shape layer tests: a survey system on a layer, fixtures
// from shape_fixture.py, and GDAL's ESRI text of an EPSG code.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cartwell/MapLayer.h"
#include "cartwell/Map_ShapeConvert.h"
#include "platform/testing/Paths.h"

namespace shapetest {

// A 3-degree Gauss-Krueger survey grid on central meridian 117 E.
inline void SetSurveyGrid(CMapLayer& layer, double axis, double reciprocalFlattening, int type = 2) {
  CoordinateSystem_EllipsoidParameter e;
  e.Axis = axis;
  e.ReciprocalofFlatRate = reciprocalFlattening;
  CoordinateSystem_ProjectParameter p;
  p.Type = type;
  p.CentralMeridian = 117 * 3.14159265358979323846 / 180.0;
  p.TK = 1;
  p.Ty = 500000;
  layer.SetEllipsoid(e);
  layer.SetProjection(p);
}

// A Krassovsky file system named "Test grid" with a projection on central
// meridian 117 E, false easting 500000 and false northing 100 (the caller
// sets the rest of `p` first), as the layer's dialog would set it.
inline void SetFileSystem(CMap_ShapeConvert& convert, CoordinateSystem_ProjectParameter p) {
  convert.m_ShapePrjParameter.Name = u"Test grid";
  CoordinateSystem_EllipsoidParameter e;
  e.Name = u"Krassowsky 1940";
  e.Axis = 6378245.0;
  e.ReciprocalofFlatRate = 298.3;
  convert.SetShapeDestinationEllipsoid(e);
  p.CentralMeridian = 117 * 3.14159265358979323846 / 180.0;
  p.Ty = 500000;
  p.Tx = 100;
  convert.SetShapeProjection(p);
}

// A shapefile of `kind` (areas, points, lines, squares, big) with n features.
inline std::filesystem::path MakeFixture(const std::filesystem::path& out, const std::string& kind, int n) {
  const std::string script = std::string(SUITE_SOURCE_DIR) + "/cartwell/tests/map_shapes/shape_fixture.py";
  int status = -1;
  const std::string log = platform::testing::RunCommand(
      "/usr/bin/python3 '" + script + "' make '" + out.string() + "' " + kind + " " + std::to_string(n) + " 2>&1",
      &status);
  EXPECT_EQ(status, 0) << "python3-gdal is needed: " << log;
  return out;
}

// gdalsrsinfo's ESRI text without the blank lines around it, as a ".prj"
// holds it.
inline std::string EsriText(const std::string& code) {
  std::string text = platform::testing::RunCommand("gdalsrsinfo -o wkt_esri " + code);
  text.erase(0, text.find_first_not_of(" \r\n"));
  text.erase(text.find_last_not_of(" \r\n") + 1);
  return text;
}

}  // namespace shapetest
