// Shared helpers of the projection tests: generated point tables and PROJ's
// cct run over them.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "geodesy_support/Peers.h"

namespace projtest {

using geotest::kDeg;
using geotest::kPi;
using geotest::Num;

struct LatLon {
  double lat, lon;  // degrees
};

// n random points in a box, plus its corners and centre.
inline std::vector<LatLon> Box(double lat0, double lat1, double lon0, double lon1, int n,
                               unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> la(lat0, lat1), lo(lon0, lon1);
  std::vector<LatLon> pts;
  for (int i = 0; i < n; ++i) pts.push_back({la(gen), lo(gen)});
  pts.push_back({lat0, lon0});
  pts.push_back({lat1, lon1});
  pts.push_back({(lat0 + lat1) / 2, (lon0 + lon1) / 2});
  return pts;
}

// Forward through cct: rows of (easting, northing).
inline std::vector<std::vector<double>> CctForward(const std::string& pipeline,
                                                   const std::vector<LatLon>& pts) {
  std::vector<std::string> in;
  for (const LatLon& p : pts) in.push_back(Num(p.lon) + " " + Num(p.lat) + " 0 0");
  return geotest::RunPeer("cct -d 12 " + pipeline, in);
}

// Inverse through cct: rows of (lon, lat) in degrees.
inline std::vector<std::vector<double>> CctInverse(const std::string& pipeline,
                                                   const std::vector<std::vector<double>>& en) {
  std::vector<std::string> in;
  for (const auto& r : en) in.push_back(Num(r[0]) + " " + Num(r[1]) + " 0 0");
  return geotest::RunPeer("cct -I -d 14 " + pipeline, in);
}

inline std::string Ellps(double a, double rf) { return " +a=" + Num(a) + " +rf=" + Num(rf); }

}  // namespace projtest
