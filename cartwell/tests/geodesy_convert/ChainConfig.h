// Coordinate-system configurations for the pipeline tests and the PROJ
// pipeline that computes the same conversion.
#pragma once

#include <cmath>
#include <string>

#include "cartwell/CoordinateConvert.h"
#include "geodesy_support/Peers.h"

namespace geotest {

// One arc-second in radians. The records hold their rotations in radians, while PROJ's helmert
// step takes arc-seconds.
constexpr double kArcSec = kPi / 180.0 / 3600.0;

// Fields left out of a brace list keep their value-initialised state. geoid false keeps the grid
// steps out of Pipeline and makes Load pass 1/0 as 0.
struct ChainConfig {
  const char* name;
  CoordinateSystem_EllipsoidParameter dest;
  CoordinateSystem_ProjectParameter proj;
  CoordinateSystem_SevenParameter seven{};
  CoordinateSystem_FourParameter four{};
  CoordinateSystem_CorrectParameter correct{};
  CoordinateSystem_HeightFittingParameter fit{};
  CoordinateSystem_VerticalBalancingParameter vertical{};
  bool geoid = false;
};

// InitializeParameter runs first so that nothing set by an earlier configuration carries over. The
// geoid is always set with method 0, and each char of the path becomes one UTF-16 unit.
inline void Load(CCoordinateConvert& c, const ChainConfig& k, const std::string& geoidPath) {
  c.InitializeParameter();
  c.SetDestinationEllipsoid(k.dest);
  c.SetProjection(k.proj);
  c.SetFourParameter(k.four);
  c.SetSevenParameter(k.seven);
  c.SetHeightFittingPar(k.fit);
  c.SetVerticalBalancingPar(k.vertical);
  c.SetCorrectPar(k.correct);
  c.SetGeoidPar(k.geoid ? 1 : 0, 0, CString(std::u16string(geoidPath.begin(), geoidPath.end())));
}

// Mode 1 is the rigorous form: three exact rotations applied RZ first, then shift and scale. The
// scale goes to PROJ in ppm, so K = 4.5e-6 becomes +s=4.5. Any other Mode gives the small-angle
// matrix as one affine step.
inline std::string SevenStep(const CoordinateSystem_SevenParameter& s) {
  if (s.Mode == 1) {
    // R = R1(RX) R2(RY) R3(RZ): RZ acts first, each rotation exact.
    return " +step +proj=helmert +rz=" + Num(s.RZ / kArcSec) +
           " +exact +convention=coordinate_frame +step +proj=helmert +ry=" + Num(s.RY / kArcSec) +
           " +exact +convention=coordinate_frame +step +proj=helmert +rx=" + Num(s.RX / kArcSec) +
           " +exact +convention=coordinate_frame +step +proj=helmert +x=" + Num(s.DX) + " +y=" +
           Num(s.DY) + " +z=" + Num(s.DZ) + " +s=" + Num(s.K * 1e6) + " +convention=coordinate_frame";
  }
  // The affine step wants the full scale factor on its diagonal, not the ppm difference. K =
  // 4.5e-6 gives 1.0000045.
  const double k = 1.0 + s.K;
  return " +step +proj=affine +xoff=" + Num(s.DX) + " +yoff=" + Num(s.DY) + " +zoff=" + Num(s.DZ) +
         " +s11=" + Num(k) + " +s12=" + Num(s.RZ) + " +s13=" + Num(-s.RY) + " +s21=" + Num(-s.RZ) +
         " +s22=" + Num(k) + " +s23=" + Num(s.RX) + " +s31=" + Num(s.RY) + " +s32=" + Num(-s.RX) +
         " +s33=" + Num(k);
}

// The plane chain on (easting, northing, h) as PROJ affine steps; the
// height-fitting surface must be a plane here.
inline std::string PlaneSteps(const ChainConfig& k) {
  std::string s;
  // Rotation-scale about the origin (Orgx, Orgy), then a shift by (Cx, Cy). x is northing and y
  // easting, so PROJ's x (easting) offset is built from Orgy and Cy. Expanded: E' = Orgy + Cy +
  // c(E - Orgy) + n(N - Orgx). With Ck 1 and Ca 0 this reduces to a pure shift.
  if (k.four.Use) {
    const auto& f = k.four;
    const double c = f.Ck * std::cos(f.Ca), n = f.Ck * std::sin(f.Ca);
    s += " +step +proj=affine +xoff=" + Num(f.Orgy + f.Cy - (n * f.Orgx + c * f.Orgy)) +
         " +yoff=" + Num(f.Orgx + f.Cx - (c * f.Orgx - n * f.Orgy)) + " +s11=" + Num(c) +
         " +s12=" + Num(n) + " +s21=" + Num(-n) + " +s22=" + Num(c);
  }
  // The plain correction shifts easting by Dy, northing by Dx and height by Dh.
  if (k.correct.Use)
    s += " +step +proj=affine +xoff=" + Num(k.correct.Dy) + " +yoff=" + Num(k.correct.Dx) +
         " +zoff=" + Num(k.correct.Dh);
  // This gives h' = h - (a0 + a1(N - x0) + a2(E - y0)). s31 multiplies easting and s32 northing,
  // and only the linear coefficients enter.
  if (k.fit.Use) {
    const auto& p = k.fit;
    s += " +step +proj=affine +zoff=" + Num(-p.a0 + p.a1 * p.x0 + p.a2 * p.y0) + " +s31=" +
         Num(-p.a2) + " +s32=" + Num(-p.a1);
  }
  // This gives h' = h + DH + EastSlope·1e-6·(E - Orgy) + NorthSlope·1e-6·(N - Orgx). The slopes
  // are taken per million.
  if (k.vertical.Use) {
    const auto& v = k.vertical;
    s += " +step +proj=affine +zoff=" +
         Num(v.DH - v.Orgx * v.NorthSlope * 1e-6 - v.Orgy * v.EastSlope * 1e-6) + " +s31=" +
         Num(v.EastSlope * 1e-6) + " +s32=" + Num(v.NorthSlope * 1e-6);
  }
  return s;
}

// PROJ reads longitude, latitude, height. The steps run as follows: the geoid set-up, the datum
// shift through earth-centred coordinates, transverse Mercator on the destination ellipsoid, the
// plane chain, and, with a geoid, the saved height put back.
inline std::string Pipeline(const ChainConfig& k, const std::string& gtx) {
  std::string s = "+proj=pipeline";
  if (k.geoid)  // keep H - N aside, go on with H, put H - N back at the end
    s += " +step +proj=vgridshift +grids=" + gtx + " +multiplier=-1 +step +proj=push +v_3" +
         " +step +inv +proj=vgridshift +grids=" + gtx + " +multiplier=-1";
  // The source is taken on WGS 84 parameters. With the shift off, tmerc works straight on the
  // input as if it were already on the destination ellipsoid.
  if (k.seven.Use)
    s += " +step +proj=cart +a=6378137 +rf=298.257223563" + SevenStep(k.seven) +
         " +step +inv +proj=cart +a=" + Num(k.dest.Axis) + " +rf=" + Num(k.dest.ReciprocalofFlatRate);
  const auto& p = k.proj;
  // Angles are stored in radians, so dividing by kDeg gives PROJ's degrees. Ty is the false
  // easting (x_0) and Tx the false northing (y_0).
  s += " +step +proj=tmerc +lon_0=" + Num(p.CentralMeridian / kDeg) + " +lat_0=" +
       Num(p.ReferenceLatitude / kDeg) + " +k_0=" + Num(p.TK) + " +x_0=" + Num(p.Ty) + " +y_0=" +
       Num(p.Tx) + " +a=" + Num(k.dest.Axis) + " +rf=" + Num(k.dest.ReciprocalofFlatRate);
  s += PlaneSteps(k);
  // The pop overwrites every height the plane steps made. With a geoid the final h is H - N,
  // whatever the correction, fitting or balancing did to it.
  if (k.geoid) s += " +step +proj=pop +v_3";
  return s;
}

}  // namespace geotest
