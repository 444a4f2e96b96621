// Localisation from control points synthesised with PROJ from known
// parameter sets; linear solutions against numpy.linalg.lstsq.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "cartwell/ConvertDMSAngle.h"
#include "cartwell/CoordinateCalculate.h"
#include "geodesy_convert/ChainConfig.h"
#include "geodesy_support/Peers.h"
#include "platform/Numbers.h"

using namespace geotest;

namespace {

// Ellipsoid name, semi-major axis in metres and reciprocal flattening; the last two are read back
// as Axis and ReciprocalofFlatRate.
const CoordinateSystem_EllipsoidParameter kBeijing{u"Beijing54", 6378245.0, 298.3};
// Shifts in metres, rotations of a few arc seconds converted to radians through kArcSec, and a
// scale of 4.5e-6. The tests compare results against these values as DX, DY, DZ, RX, RY, RZ and K.
const CoordinateSystem_SevenParameter kSeven{1, 1, -112.5, 134.25, 96.0, 2.1 * kArcSec,
                                             -3.4 * kArcSec, 5.2 * kArcSec, 4.5e-6};

CoordinateSystem_ProjectParameter GK117() {
  CoordinateSystem_ProjectParameter p;
  p.CentralMeridian = 117.0 * kDeg;
  p.TK = 1.0;
  p.Ty = 500000.0;
  return p;
}

// The site system carries only an ellipsoid and a projection; the calculations under test fill in
// the transformation parameters.
CoordinateSystem_Parameter InputSystem() {
  CoordinateSystem_Parameter cs;
  cs.Name = u"site";
  cs.EllipsoidPar = kBeijing;
  cs.ProjectPar = GK117();
  return cs;
}

// Writes an angle in the packed form that ConvertDMSAngle gives with flag 0. The lstsq test turns
// it back into radians with flag 1.
CString Packed(double degrees) {
  CString s;
  s.Format(u"%.12f", ConvertDMSAngle(degrees * kDeg, 0));
  return s;
}

// Six decimals, which is micrometres for values in metres.
CString Text(double v) {
  CString s;
  s.Format(u"%.6f", v);
  return s;
}

// One control point: WGS 84 latitude and longitude in degrees with ellipsoidal height, and local
// northing x, easting y and height h.
struct Control {
  double lat, lon, H;     // WGS 84
  double x, y, h;         // local
};

// WGS 84 positions over about 40 km and their local coordinates from PROJ.
std::vector<Control> Synthesise(const std::string& pipeline, int n, unsigned seed, double noise = 0.0) {
  // Positions span 0.35 degree of latitude and 0.45 of longitude, with heights of 20 to 300 m, and
  // cct maps them through the given pipeline.
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> lat(36.0, 36.35), lon(116.8, 117.25), H(20.0, 300.0);
  // With zero noise the distribution is still built with sigma 1, since std::normal_distribution
  // requires a positive sigma. e is drawn only when noise is positive.
  std::normal_distribution<double> e(0.0, noise > 0 ? noise : 1.0);
  std::vector<Control> v;
  std::vector<std::string> in;
  for (int i = 0; i < n; ++i) {
    Control c{lat(gen), lon(gen), H(gen), 0, 0, 0};
    v.push_back(c);
    in.push_back(Num(c.lon) + " " + Num(c.lat) + " " + Num(c.H) + " 0");
  }
  // cct prints easting first and northing second, so y takes column 0 and x takes column 1. The
  // local height gets no noise.
  const auto out = RunPeer("cct -d 10 " + pipeline, in);
  // EXPECT rather than ASSERT, with the loop bounded by both sizes, so a short output fails the
  // test without reading past its end.
  EXPECT_EQ(out.size(), v.size()) << pipeline;
  for (size_t i = 0; i < v.size() && i < out.size(); ++i) {
    v[i].y = out[i][0] + (noise > 0 ? e(gen) : 0.0);
    v[i].x = out[i][1] + (noise > 0 ? e(gen) : 0.0);
    v[i].h = out[i][2];
  }
  return v;
}

// Local values are stored as six-decimal text and geographic values as packed angles. useH and
// useV select the point for the plane solution and the height solution.
ControlCoordinateLibraryData Record(const Control& c, int useH = 1, int useV = 1) {
  ControlCoordinateLibraryData d;
  d.Name = u"P";
  d.North = Text(c.x);
  d.East = Text(c.y);
  d.Height = Text(c.h);
  d.Latitude = Packed(c.lat);
  d.Longitude = Packed(c.lon);
  d.Altitude = Text(c.H);
  d.UseH = useH;
  d.UseV = useV;
  return d;
}

// A PROJ pipeline from WGS 84 to the GK117 grid on the Beijing54 ellipsoid, through the given
// seven parameters.
std::string SevenPipeline(const CoordinateSystem_SevenParameter& s) {
  ChainConfig k{"", kBeijing, GK117()};
  k.seven = s;
  return Pipeline(k, "");
}

// Empties the library first, so each call leaves exactly the given points.
void Fill(CCoordinateCalculate& calc, const std::vector<Control>& pts) {
  calc.ControlCoordinateLibrary_RemoveAll();
  for (const Control& c : pts) calc.ControlCoordinateLibrary_Add(Record(c));
}

// Largest absolute plane residual over the whole library, or the largest vertical residual when
// vertical is set.
double MaxResidual(CCoordinateCalculate& calc, bool vertical = false) {
  double worst = 0.0;
  for (int i = 0; i < calc.ControlCoordinateLibrary_GetSize(); ++i) {
    ControlCoordinateLibraryData d;
    calc.ControlCoordinateLibrary_GetAt(i, d);
    worst = std::max(worst, std::fabs(vertical ? d.ResidualV : d.ResidualH));
  }
  return worst;
}

}  // namespace

// Mode_SevenPar = 1 asks for the rigorous solution. With 3, 5 and 10 points it must return 1,
// store Mode 1, recover the rotations and scale, and leave residuals under 2 mm.
TEST(Localise, RigorousSevenParametersFromProjControlPoints) {
  GEO_REQUIRE_PEER("cct");
  for (int n : {3, 5, 10}) {
    CCoordinateCalculate calc;
    calc.SetCoordinateSystem(InputSystem());
    CoordinateSystem_ConvertCalculateParameter opt;
    opt.Mode_SevenPar = 1;
    calc.SetConvertCalculatePar(opt);
    // A distinct seed for each point count gives each run its own positions.
    Fill(calc, Synthesise(SevenPipeline(kSeven), n, 100 + n));
    ASSERT_EQ(calc.Calculate_SevernPar(), 1) << n;
    const CoordinateSystem_Parameter r = calc.GetCalculateCoordinateSystem();
    EXPECT_EQ(r.SevenPar.Use, 1);
    EXPECT_EQ(r.SevenPar.Mode, 1);
    // 40 km of control fixes the rotations only together with the shifts:
    // the shifts agree to decimetres, the mapped points to the millimetre
    // the texts carry.
    EXPECT_NEAR(r.SevenPar.RX, kSeven.RX, 2e-7) << n;
    EXPECT_NEAR(r.SevenPar.RY, kSeven.RY, 2e-7) << n;
    EXPECT_NEAR(r.SevenPar.RZ, kSeven.RZ, 2e-7) << n;
    EXPECT_NEAR(r.SevenPar.K, kSeven.K, 1e-7) << n;
    EXPECT_LT(MaxResidual(calc), 2e-3) << n;
    EXPECT_LT(MaxResidual(calc, true), 2e-3) << n;
  }
}

// Default settings give the linear solution, Mode 0. The 8 points carry 1 cm of Gaussian noise, so
// the fit is overdetermined and must match numpy's least squares.
TEST(Localise, LinearSevenParametersEqualLstsq) {
  GEO_REQUIRE_PEER("cct");
  if (!HaveNumpy()) FAIL() << "python3 with numpy is missing: run scripts/install-deps.sh";
  const CoordinateSystem_SevenParameter truth{1, 0, 60.0, -40.0, 25.0, 1.0 * kArcSec,
                                              -1.5 * kArcSec, 2.0 * kArcSec, 3e-6};
  const auto pts = Synthesise(SevenPipeline(truth), 8, 7, 0.01);
  CCoordinateCalculate calc;
  calc.SetCoordinateSystem(InputSystem());
  Fill(calc, pts);
  ASSERT_EQ(calc.Calculate_SevernPar(), 1);
  const CoordinateSystem_SevenParameter r = calc.GetCalculateCoordinateSystem().SevenPar;
  EXPECT_EQ(r.Mode, 0);
  EXPECT_EQ(r.Use, 1);
  // The same pairs for numpy: source WGS 84 earth-centred, target from the
  // local grid through the inverse projection.
  CCoordinateConvert conv;
  conv.SetDestinationEllipsoid(kBeijing);
  conv.SetProjection(GK117());
  std::ostringstream py;
  py << "import numpy as np\nrows=[];L=[]\n";
  for (const Control& c : pts) {
    ControlCoordinateLibraryData d = Record(c);
    double X, Y, Z, B, Lg, H, tx, ty, tz;
    // Source heights come from Altitude, and target heights come from the local Height.
    CCoordinateConvert::BLH2XYZ(ConvertDMSAngle(_tstof(d.Latitude), 1), ConvertDMSAngle(_tstof(d.Longitude), 1),
                                _tstof(d.Altitude), X, Y, Z, 6378137.0, 298.257223563);
    conv.xyh2BLH(_tstof(d.North), _tstof(d.East), _tstof(d.Height), B, Lg, H);
    CCoordinateConvert::BLH2XYZ(B, Lg, _tstof(d.Height), tx, ty, tz, kBeijing.Axis, kBeijing.ReciprocalofFlatRate);
    // Each point adds three rows with columns DX, DY, DZ, scale, RX, RY, RZ, set against the
    // source minus the target. The solution is negated and printed in that order, matching got
    // below.
    py << "X,Y,Z,tx,ty,tz=" << Num(X) << "," << Num(Y) << "," << Num(Z) << "," << Num(tx) << "," << Num(ty)
       << "," << Num(tz) << "\n"
       << "rows+=[[1,0,0,X,0,-Z,Y],[0,1,0,Y,Z,0,-X],[0,0,1,Z,-Y,X,0]];L+=[X-tx,Y-ty,Z-tz]\n";
  }
  py << "p=-np.linalg.lstsq(np.array(rows),np.array(L),rcond=None)[0]\n"
        "for v in p: print('%.17g' % v)\n";
  const auto ref = RunPython(py.str());
  ASSERT_EQ(ref.size(), 7u);
  const double got[7] = {r.DX, r.DY, r.DZ, r.K, r.RX, r.RY, r.RZ};
  // Shifts and rotations are nearly interchangeable over 40 km: both
  // solvers agree to these bounds on the parameters ...
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], ref[i][0], 1e-3) << i;
  for (int i = 3; i < 7; ++i) EXPECT_NEAR(got[i], ref[i][0], 1e-10) << i;
}

// Both four-parameter modes must recover the rotation and scale from 2, 3 and 6 points; two points
// are the fewest that fix both.
TEST(Localise, FourParametersBothModesRecoverRotationAndScale) {
  GEO_REQUIRE_PEER("cct");
  // Known = the computed grid rotated by 0.001 rad, scaled by 1.00002 and shifted.
  ChainConfig k{"", kBeijing, GK117()};
  // Use 1, two shift values, a rotation of 0.001 rad, a scale of 1.00002, and two zero values.
  k.four = {1, 35.5, -12.25, 0.001, 1.00002, 0.0, 0.0};
  for (int mode : {0, 1}) {
    for (int n : {2, 3, 6}) {
      const auto pts = Synthesise(Pipeline(k, ""), n, 30 + n);
      CCoordinateCalculate calc;
      calc.SetCoordinateSystem(InputSystem());
      CoordinateSystem_ConvertCalculateParameter opt;
      opt.Mode_FourPar = mode;
      calc.SetConvertCalculatePar(opt);
      Fill(calc, pts);
      ASSERT_EQ(calc.Calculate_HAndVPar(0), 1);
      const CoordinateSystem_Parameter r = calc.GetCalculateCoordinateSystem();
      // The result takes its name from the ellipsoid, not from the input's "site".
      EXPECT_EQ(r.Name, CString(u"Beijing54"));
      EXPECT_EQ(r.FourPar.Use, 1);
      EXPECT_NEAR(r.FourPar.Ca, 0.001, 1e-8) << mode << " " << n;
      EXPECT_NEAR(r.FourPar.Ck, 1.00002, 1e-8) << mode << " " << n;
      if (mode == 0 && n == 2) {
        EXPECT_NE(r.FourPar.Orgx, 0.0);  // the first point's computed position
      }
      EXPECT_LT(MaxResidual(calc), 2e-3) << mode << " " << n;
    }
  }
}

// The synthesised heights are overwritten so that h - H is a known quadratic surface plus 5 mm of
// noise. Each height fit must equal numpy's lstsq on the same texts.
TEST(Localise, HeightFitsEqualLstsq) {
  GEO_REQUIRE_PEER("cct");
  if (!HaveNumpy()) FAIL() << "python3 with numpy is missing: run scripts/install-deps.sh";
  ChainConfig k{"", kBeijing, GK117()};
  auto pts = Synthesise(Pipeline(k, ""), 9, 44);
  // Known heights: the ellipsoidal height less a smooth anomaly with noise.
  std::mt19937 gen(2);
  std::normal_distribution<double> noise(0.0, 0.005);
  for (Control& c : pts) {
    // Offsets are in kilometres from northing 4000000 and easting 500000, which keeps the
    // quadratic terms modest.
    const double dx = (c.x - 4000000.0) * 1e-3, dy = (c.y - 500000.0) * 1e-3;
    c.h = c.H - (-12.0 + 0.02 * dx - 0.015 * dy + 1e-4 * dx * dx - 2e-4 * dy * dy + 5e-5 * dx * dy) + noise(gen);
  }
  // Mode 1 with 5 points and Mode 3 with 5 points must both match a plane. Mode 3 with 7 points
  // and Mode 2 with 9 must match the full quadratic. A plane cannot follow the quadratic terms, so
  // those cases get the wider bound below.
  for (auto [mode, n, plane] : {std::tuple{1, 5, true}, std::tuple{3, 5, true}, std::tuple{3, 7, false},
                                std::tuple{2, 9, false}}) {
    std::vector<Control> use(pts.begin(), pts.begin() + n);
    CCoordinateCalculate calc;
    calc.SetCoordinateSystem(InputSystem());
    calc.HeightFittingParameter_SetMode(mode);
    Fill(calc, use);
    ASSERT_EQ(calc.Calculate_HAndVPar(0), 1);
    const CoordinateSystem_HeightFittingParameter f = calc.GetCalculateCoordinateSystem().HeightFittingPar;
    ASSERT_EQ(f.Use, 1) << mode << " " << n;
    std::ostringstream py;
    py << "import numpy as np\nN=[];E=[];d=[]\n";
    for (const Control& c : use) {
      const ControlCoordinateLibraryData r = Record(c);
      py << "N.append(" << CString(r.North).ToUtf8() << ");E.append(" << CString(r.East).ToUtf8()
         << ");d.append(" << CString(r.Height).ToUtf8() << "-(" << CString(r.Altitude).ToUtf8() << "))\n";
    }
    // The reference centres on the mean northing and easting, fits h - H and negates the
    // coefficients. It then pads them to six with zeros and appends the centre, giving the order
    // a0..a5, x0, y0.
    py << "N=np.array(N);E=np.array(E);x0=N.mean();y0=E.mean();dx=N-x0;dy=E-y0\n"
       << (plane ? "A=np.c_[np.ones_like(dx),dx,dy]\n" : "A=np.c_[np.ones_like(dx),dx,dy,dx*dx,dy*dy,dx*dy]\n")
       << "c=-np.linalg.lstsq(A,np.array(d),rcond=None)[0]\n"
          "for v in list(c)+[0]*(6-len(c))+[x0,y0]: print('%.17g' % v)\n";
    const auto ref = RunPython(py.str());
    ASSERT_EQ(ref.size(), 8u);
    const double got[8] = {f.a0, f.a1, f.a2, f.a3, f.a4, f.a5, f.x0, f.y0};
    // The tolerance is relative: 1e-9 times one plus the size of the coefficient.
    for (int i = 0; i < 8; ++i)
      EXPECT_NEAR(got[i], ref[i][0], 1e-9 * (1.0 + std::fabs(ref[i][0]))) << mode << " " << n << " a" << i;
    // The fit leaves the noise (5 mm) in the vertical residuals, no more.
    EXPECT_LT(MaxResidual(calc, true), plane ? 0.1 : 0.03) << mode << " " << n;
  }
}

// Four points from the four-parameter pipeline feed the reduced and degenerate cases below.
TEST(Localise, FewPointsAndDegenerateConfigurations) {
  GEO_REQUIRE_PEER("cct");
  ChainConfig k{"", kBeijing, GK117()};
  k.four = {1, 35.5, -12.25, 0.001, 1.00002, 0.0, 0.0};
  const auto pts = Synthesise(Pipeline(k, ""), 4, 9);

  // One plane point, no height point: a shift correction only.
  CCoordinateCalculate one;
  one.SetCoordinateSystem(InputSystem());
  // Flags 1 and 0 make this a plane point only.
  one.ControlCoordinateLibrary_Add(Record(pts[0], 1, 0));
  ASSERT_EQ(one.Calculate_HAndVPar(0), 1);
  CoordinateSystem_Parameter r = one.GetCalculateCoordinateSystem();
  EXPECT_EQ(r.CorrectPar.Use, 1);
  // Dh stays 0 because there is no height point.
  EXPECT_EQ(r.CorrectPar.Dh, 0.0);
  EXPECT_EQ(r.FourPar.Use, 0);
  EXPECT_LT(MaxResidual(one), 1e-6);

  // Nothing usable: failure, reduced systems.
  CCoordinateCalculate none;
  CoordinateSystem_Parameter in = InputSystem();
  in.SevenPar = kSeven;
  none.SetCoordinateSystem(in);
  // With both flags off, the point is unusable for either solution.
  none.ControlCoordinateLibrary_Add(Record(pts[0], 0, 0));
  EXPECT_EQ(none.Calculate_SevernPar(), 0);
  EXPECT_EQ(none.Calculate_HAndVPar(1), 0);
  r = none.GetCalculateCoordinateSystem();
  // After both calls fail, the result still carries the ellipsoid name, the input's seven
  // parameters and its projection.
  EXPECT_EQ(r.Name, CString(u"Beijing54"));
  EXPECT_EQ(r.SevenPar.DX, kSeven.DX);
  EXPECT_EQ(r.ProjectPar.Ty, 500000.0);

  // One and two seven-parameter points: the (mean) shift.
  for (int n : {1, 2}) {
    CCoordinateCalculate s;
    s.SetCoordinateSystem(InputSystem());
    for (int i = 0; i < n; ++i) s.ControlCoordinateLibrary_Add(Record(pts[i]));
    ASSERT_EQ(s.Calculate_SevernPar(), 1);
    EXPECT_EQ(s.GetCalculateCoordinateSystem().SevenPar.RX, 0.0);
    EXPECT_EQ(s.GetCalculateCoordinateSystem().SevenPar.Use, 1);
  }

  // Coincident plane sources: the mean shift in either four-parameter mode.
  for (int mode : {0, 1}) {
    CCoordinateCalculate c;
    c.SetCoordinateSystem(InputSystem());
    CoordinateSystem_ConvertCalculateParameter opt;
    opt.Mode_FourPar = mode;
    c.SetConvertCalculatePar(opt);
    // Both points share one geographic source, yet their local coordinates differ by 0.1 m north
    // and 0.3 m east, so no rotation or scale is defined. The targets lie 0.32 m apart, so the
    // mean shift leaves about 0.16 m at each point, inside the 0.2 bound.
    Control a = pts[0], b = pts[0];
    a.x += 0.1;
    b.y -= 0.3;
    c.ControlCoordinateLibrary_Add(Record(a, 1, 0));
    c.ControlCoordinateLibrary_Add(Record(b, 1, 0));
    ASSERT_EQ(c.Calculate_HAndVPar(0), 1);
    const CoordinateSystem_FourParameter f = c.GetCalculateCoordinateSystem().FourPar;
    EXPECT_EQ(f.Ck, 1.0);
    EXPECT_EQ(f.Ca, 0.0);
    EXPECT_GT(std::hypot(f.Cx, f.Cy), 1.0) << mode;  // the shift is kept
    EXPECT_LT(MaxResidual(c), 0.2) << mode;
  }

  // Control on one straight line in space (the rotation about it is free):
  // both seven-parameter solutions fail cleanly.
  double X0, Y0, Z0, X1, Y1, Z1;
  CCoordinateConvert::BLH2XYZ(pts[0].lat * kDeg, pts[0].lon * kDeg, pts[0].H, X0, Y0, Z0, 6378137.0, 298.257223563);
  CCoordinateConvert::BLH2XYZ(pts[1].lat * kDeg, pts[1].lon * kDeg, pts[1].H, X1, Y1, Z1, 6378137.0, 298.257223563);
  std::vector<std::string> xyz;
  // Four points on the straight earth-centred chord between the first two control points, at
  // fractions 0, 0.25, 0.6 and 1, converted back to geodetic coordinates by cct -I.
  for (double t : {0.0, 0.25, 0.6, 1.0})
    xyz.push_back(Num(X0 + t * (X1 - X0)) + " " + Num(Y0 + t * (Y1 - Y0)) + " " + Num(Z0 + t * (Z1 - Z0)) + " 0");
  const auto geo = RunPeer("cct -d 12 -I +proj=cart +ellps=WGS84", xyz);
  ASSERT_EQ(geo.size(), 4u);
  std::vector<Control> line;
  std::vector<std::string> in2;
  for (const auto& g : geo) {
    // cct prints longitude, latitude and height, in that order.
    line.push_back(Control{g[1], g[0], g[2], 0, 0, 0});
    in2.push_back(Num(g[0]) + " " + Num(g[1]) + " " + Num(g[2]) + " 0");
  }
  const auto out = RunPeer("cct -d 10 " + SevenPipeline(kSeven), in2);
  ASSERT_EQ(out.size(), line.size());
  for (size_t i = 0; i < line.size(); ++i) line[i].y = out[i][0], line[i].x = out[i][1], line[i].h = out[i][2];
  for (int modeSeven : {0, 1}) {
    CCoordinateCalculate s;
    s.SetCoordinateSystem(InputSystem());
    CoordinateSystem_ConvertCalculateParameter opt;
    opt.Mode_SevenPar = modeSeven;
    s.SetConvertCalculatePar(opt);
    Fill(s, line);
    EXPECT_EQ(s.Calculate_SevernPar(), 0) << modeSeven;
    EXPECT_EQ(s.GetCalculateCoordinateSystem().SevenPar.Use, 0);
  }
  // Height points on one line of the plane fix no inclined plane: the height
  // part fails, nothing is stored.
  CCoordinateCalculate h;
  h.SetCoordinateSystem(InputSystem());
  h.HeightFittingParameter_SetMode(1);
  // Local positions advance 1000 m north and 500 m east per point, so all lie on one line.
  for (int i = 0; i < 4; ++i) {
    Control c = pts[i];
    c.x = 4000000.0 + 1000.0 * i;
    c.y = 500000.0 + 500.0 * i;
    h.ControlCoordinateLibrary_Add(Record(c, 0, 1));
  }
  EXPECT_EQ(h.Calculate_HAndVPar(0), 0);
  EXPECT_EQ(h.GetCalculateCoordinateSystem().HeightFittingPar.Use, 0);
}

// Covers library access out of range and single-point corrections.
TEST(Localise, CorrectionsAndLibraryAccess) {
  CCoordinateCalculate calc;
  calc.SetCoordinateSystem(InputSystem());
  ControlCoordinateLibraryData d;
  d.North = u"4000000.5";
  // The easting text has leading spaces and trailing letters.
  d.East = u"  500123.25xyz";
  d.Height = u"55.5";
  d.Latitude = u"";  // latitude 0
  d.Longitude = u"117.3";
  d.Altitude = u"50";
  d.UseH = d.UseV = 1;
  calc.ControlCoordinateLibrary_Add(d);
  ControlCoordinateLibraryData out;
  out.Name = u"untouched";
  // Indices -1 and 1 are out of range for a one-entry library. GetAt returns 0 and leaves out
  // untouched, and SetAt refuses as well.
  EXPECT_EQ(calc.ControlCoordinateLibrary_GetAt(-1, out), 0);
  EXPECT_EQ(calc.ControlCoordinateLibrary_GetAt(1, out), 0);
  EXPECT_EQ(out.Name, CString(u"untouched"));
  EXPECT_EQ(calc.ControlCoordinateLibrary_SetAt(1, d), 0);
  ASSERT_EQ(calc.Calculate_CorrectPar(), 1);
  CoordinateSystem_Parameter r = calc.GetCalculateCoordinateSystem();
  EXPECT_EQ(r.CorrectPar.Use, 1);
  // Dh is Height less Altitude: 55.5 - 50 = 5.5.
  EXPECT_NEAR(r.CorrectPar.Dh, 5.5, 1e-12);
  ASSERT_EQ(calc.ControlCoordinateLibrary_GetAt(0, out), 1);
  EXPECT_LT(out.ResidualH, 1e-6);
  EXPECT_NEAR(out.ResidualV, 0.0, 1e-9);
  // One-point correction with the full system; use flags off: 0, yet the
  // input's correction has been cleared.
  CoordinateSystem_Parameter in = InputSystem();
  // A correction already set on the input: Use 1 and three values of 5.
  in.CorrectPar = {1, 5, 5, 5};
  calc.SetCoordinateSystem(in);
  ControlCoordinateLibraryData off = d;
  off.UseH = off.UseV = 0;
  EXPECT_EQ(calc.Calculate_AnotherCorrectPar(off), 0);
  EXPECT_EQ(calc.GetCalculateCoordinateSystem().CorrectPar.Use, 0);
  // The same point with its flags on gives Dh 5.5 again.
  EXPECT_EQ(calc.Calculate_AnotherCorrectPar(d), 1);
  EXPECT_NEAR(calc.GetCalculateCoordinateSystem().CorrectPar.Dh, 5.5, 1e-12);
}
