// Seven parameters solved from point pairs that PROJ generated with known
// parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "cartwell/CoordinateCalculate_SevenParameter.h"
#include "cartwell/CoordinateConvert.h"
#include "geodesy_convert/ChainConfig.h"
#include "geodesy_support/Peers.h"

using namespace geotest;

namespace {

const CoordinateSystem_SevenParameter kTruth{1, 1, -112.5, 134.25, 96.0, 2.1 * kArcSec,
                                             -3.4 * kArcSec, 5.2 * kArcSec, 4.5e-6};

// Source points spread over about 150 km (or `degrees` of latitude and
// longitude), targets from PROJ's helmert steps.
std::vector<Calculate_SevenParameter> Pairs(int n, unsigned seed,
                                            const CoordinateSystem_SevenParameter& truth = kTruth,
                                            double degrees = 1.5) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> lat(35.0, 35.0 + degrees), lon(116.0, 116.0 + degrees),
      h(0.0, std::min(800.0, degrees * 1e5));
  std::vector<Calculate_SevenParameter> v;
  std::vector<std::string> in;
  for (int i = 0; i < n; ++i) {
    Calculate_SevenParameter p;
    // Drawn one by one, height first: as arguments the order was the
    // compiler's to choose, and each compiler gave other networks.
    const double height = h(gen), longitude = lon(gen), latitude = lat(gen);
    CCoordinateConvert::BLH2XYZ(latitude * kDeg, longitude * kDeg, height, p.Source.X, p.Source.Y, p.Source.Z,
                                6378137.0, 298.257223563);
    v.push_back(p);
    in.push_back(Num(p.Source.X) + " " + Num(p.Source.Y) + " " + Num(p.Source.Z) + " 0");
  }
  const auto out = RunPeer("cct -d 10 +proj=pipeline" + SevenStep(truth), in);
  EXPECT_EQ(out.size(), v.size());
  for (size_t i = 0; i < v.size() && i < out.size(); ++i)
    v[i].Target = XYZCoord{out[i][0], out[i][1], out[i][2]};
  return v;
}

void Load(CCoordinateCalculate_SevenParameter& s, const std::vector<Calculate_SevenParameter>& pairs) {
  s.Clear();
  for (const auto& p : pairs) s.Add(p);
}

// The solved record against the truth, the shifts only when shift > 0.
void ExpectParameters(const CoordinateSystem_SevenParameter& r, const CoordinateSystem_SevenParameter& truth,
                      double shift, double rotation, double scale) {
  if (shift > 0) {
    EXPECT_NEAR(r.DX, truth.DX, shift);
    EXPECT_NEAR(r.DY, truth.DY, shift);
    EXPECT_NEAR(r.DZ, truth.DZ, shift);
  }
  EXPECT_NEAR(r.RX, truth.RX, rotation);
  EXPECT_NEAR(r.RY, truth.RY, rotation);
  EXPECT_NEAR(r.RZ, truth.RZ, rotation);
  EXPECT_NEAR(r.K, truth.K, scale);
}

void ExpectMapsOntoTargets(const CCoordinateCalculate_SevenParameter& s, double tolerance) {
  for (int i = 0; i < s.GetSize(); ++i) {
    const XYZCoord q = s.CalculateCoordinate(s.GetAt(i).Source);
    EXPECT_NEAR(q.X, s.GetAt(i).Target.X, tolerance) << i;
    EXPECT_NEAR(q.Y, s.GetAt(i).Target.Y, tolerance) << i;
    EXPECT_NEAR(q.Z, s.GetAt(i).Target.Z, tolerance) << i;
  }
}

}  // namespace

TEST(SevenParameter, GaussNewtonRecoversProjParameters) {
  GEO_REQUIRE_PEER("cct");
  for (int n : {3, 4, 10}) {
    SCOPED_TRACE(n);
    CCoordinateCalculate_SevenParameter s;
    Load(s, Pairs(n, 10 + n));
    ASSERT_EQ(s.Calculate(), 1);
    const CoordinateSystem_SevenParameter r = s.GetParameter();
    EXPECT_EQ(r.Use, 1);
    EXPECT_EQ(r.Mode, 1);
    // Over 150 km the shifts and rotations are strongly correlated: the
    // parameters agree to these bounds and the mapped points to 0.1 mm.
    ExpectParameters(r, kTruth, 2e-2, 1e-8, 1e-9);
    ExpectMapsOntoTargets(s, 1e-4);
  }
}

TEST(SevenParameter, OneAndTwoPairsAndEmptyList) {
  CCoordinateCalculate_SevenParameter s;
  CoordinateSystem_SevenParameter par;
  par.Mode = 7;
  s.SetParameter(par);
  EXPECT_EQ(s.Calculate(), 0);
  EXPECT_EQ(s.GetParameter().Use, 0);
  EXPECT_EQ(s.GetParameter().Mode, 7);
  s.Add({{1, 2, 3}, {11, 22, 33}});
  ASSERT_EQ(s.Calculate(), 1);
  EXPECT_EQ(s.GetParameter().DX, 10.0);
  EXPECT_EQ(s.GetParameter().DZ, 30.0);
  EXPECT_EQ(s.GetParameter().Mode, 1);
  EXPECT_EQ(s.GetParameter().Use, 1);
  s.Add({{0, 0, 0}, {20, 0, -10}});
  ASSERT_EQ(s.Calculate(), 1);
  EXPECT_EQ(s.GetParameter().DX, 15.0);
  EXPECT_EQ(s.GetParameter().DY, 10.0);
  EXPECT_EQ(s.GetParameter().DZ, 10.0);
  EXPECT_EQ(s.GetParameter().RX, 0.0);
  EXPECT_EQ(s.GetParameter().K, 0.0);
  EXPECT_EQ(s.GetAt(-1).Source.X, 0.0);
  EXPECT_EQ(s.GetAt(2).Target.Z, 0.0);
  // One- and two-pair solutions have RY = 0: the back step still inverts.
  const XYZCoord p{-2262566.4, 4346349.5, 4069609.9};
  const XYZCoord back = s.CalculateCoordinate_Back(s.CalculateCoordinate(p));
  EXPECT_NEAR(back.X, p.X, 1e-8);
  EXPECT_NEAR(back.Y, p.Y, 1e-8);
  EXPECT_NEAR(back.Z, p.Z, 1e-8);
}

TEST(SevenParameter, CollinearOrDuplicatePointsFail) {
  GEO_REQUIRE_PEER("cct");
  const auto base = Pairs(3, 77);
  // Duplicates of one pair.
  CCoordinateCalculate_SevenParameter dup;
  for (int i = 0; i < 4; ++i) dup.Add(base[0]);
  EXPECT_EQ(dup.Calculate(), 0);
  EXPECT_EQ(dup.GetParameter().Use, 0);
  // Points on one straight line (the rotation about it is free).
  CCoordinateCalculate_SevenParameter line;
  for (double t : {0.0, 0.3, 0.55, 1.0}) {
    Calculate_SevenParameter p;
    p.Source = {base[0].Source.X + t * (base[1].Source.X - base[0].Source.X),
                base[0].Source.Y + t * (base[1].Source.Y - base[0].Source.Y),
                base[0].Source.Z + t * (base[1].Source.Z - base[0].Source.Z)};
    CCoordinateCalculate_SevenParameter truth;
    truth.SetParameter(kTruth);
    p.Target = truth.CalculateCoordinate(p.Source);
    line.Add(p);
  }
  EXPECT_EQ(line.Calculate(), 0);
  EXPECT_EQ(line.GetParameter().Use, 0);
}

TEST(SevenParameter, ZeroParametersMapPointsToThemselves) {
  CCoordinateCalculate_SevenParameter s;
  const XYZCoord p{1000.0, -2000.0, 3000.0};
  const XYZCoord q = s.CalculateCoordinate(p);
  EXPECT_EQ(q.X, p.X);
  EXPECT_EQ(q.Y, p.Y);
  EXPECT_EQ(q.Z, p.Z);
}

// Over a local network of 40 km a shift trades for a rotation times the
// earth's radius (1e-12 rad is 6e-6 m), so only a solve about the pairs'
// centroid recovers the shifts themselves from exact pairs.
TEST(SevenParameter, ExactPairsOverALocalNetworkGiveTheShiftsToAMicrometre) {
  GEO_REQUIRE_PEER("cct");
  const CoordinateSystem_SevenParameter large{1, 1, 310.0, -95.5, -420.25, -12.0 * kArcSec,
                                              7.5 * kArcSec, -30.0 * kArcSec, -8.25e-6};
  for (const auto& truth : {kTruth, large}) {
    for (int n : {3, 5, 10}) {
      SCOPED_TRACE(n);
      CCoordinateCalculate_SevenParameter s;
      Load(s, Pairs(n, 200 + n, truth, 0.36));
      ASSERT_EQ(s.Calculate(), 1);
      ExpectParameters(s.GetParameter(), truth, 1e-6, 1e-13, 1e-12);
    }
  }
}

// The recovered record, built back into PROJ's helmert steps, maps the
// sources onto the targets: order, units and signs are PROJ's.
TEST(SevenParameter, RecoveredParametersInCctReproduceTheTargets) {
  GEO_REQUIRE_PEER("cct");
  const auto pairs = Pairs(6, 31, kTruth, 0.36);
  CCoordinateCalculate_SevenParameter s;
  Load(s, pairs);
  ASSERT_EQ(s.Calculate(), 1);
  std::vector<std::string> in;
  for (const auto& p : pairs)
    in.push_back(Num(p.Source.X) + " " + Num(p.Source.Y) + " " + Num(p.Source.Z) + " 0");
  const auto out = RunPeer("cct -d 10 +proj=pipeline" + SevenStep(s.GetParameter()), in);
  ASSERT_EQ(out.size(), pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_NEAR(out[i][0], pairs[i].Target.X, 1e-6) << i;
    EXPECT_NEAR(out[i][1], pairs[i].Target.Y, 1e-6) << i;
    EXPECT_NEAR(out[i][2], pairs[i].Target.Z, 1e-6) << i;
  }
}

// With noisy pairs the result is the least-squares one: the residuals are
// orthogonal to every column of the design matrix (they sum to zero, and
// carry no scale or rotation about the centroid).
// The residuals of a least-squares solution are orthogonal to every column
// of the design matrix: they sum to zero and carry no scale or rotation
// about the centroid. The columns of scale and rotations are spanned by the
// mapped sources about their centroid, a = (1 + K) R (source - centroid),
// and the rotations' by the axes crossed with a.
void ExpectLeastSquares(const CCoordinateCalculate_SevenParameter& s,
                        const std::vector<Calculate_SevenParameter>& pairs) {
  const double n = static_cast<double>(pairs.size());
  std::vector<XYZCoord> mapped;
  double c[3] = {0, 0, 0};
  for (const auto& p : pairs) {
    mapped.push_back(s.CalculateCoordinate(p.Source));
    for (int k = 0; k < 3; ++k) c[k] += (&mapped.back().X)[k] / n;
  }
  double sum[3] = {0, 0, 0}, scale = 0, rot[3] = {0, 0, 0}, arms = 0, rms = 0;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const XYZCoord& q = mapped[i];
    const XYZCoord& t = pairs[i].Target;
    const double v[3] = {q.X - t.X, q.Y - t.Y, q.Z - t.Z};
    const double a[3] = {q.X - c[0], q.Y - c[1], q.Z - c[2]};
    for (int k = 0; k < 3; ++k) sum[k] += v[k];
    scale += v[0] * a[0] + v[1] * a[1] + v[2] * a[2];
    rot[0] += v[1] * a[2] - v[2] * a[1];
    rot[1] += v[2] * a[0] - v[0] * a[2];
    rot[2] += v[0] * a[1] - v[1] * a[0];
    arms += a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
    rms += v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  }
  EXPECT_GT(rms, 1e-4 * n);
  // What is left is the rounding of the residuals (a nanometre on earth
  // centred values): a mean shift within two of it, and a scale or
  // rotation whose effect at the earth's centre stays below a micrometre.
  const double radius = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(sum[k] / n, 0.0, 2e-9);
    EXPECT_NEAR(rot[k] / arms * radius, 0.0, 1e-6);
  }
  EXPECT_NEAR(scale / arms * radius, 0.0, 1e-6);
}

TEST(SevenParameter, NoisyPairsLeaveResidualsWithoutShiftScaleOrRotation) {
  GEO_REQUIRE_PEER("cct");
  std::mt19937 gen(5);
  std::normal_distribution<double> e(0.0, 0.02);
  for (int n : {4, 12}) {
    SCOPED_TRACE(n);
    auto pairs = Pairs(n, 300 + n, kTruth, 0.36);
    for (auto& p : pairs) p.Target = {p.Target.X + e(gen), p.Target.Y + e(gen), p.Target.Z + e(gen)};
    CCoordinateCalculate_SevenParameter s;
    Load(s, pairs);
    ASSERT_EQ(s.Calculate(), 1);
    ExpectLeastSquares(s, pairs);
  }
}

// A blunder of hundreds of metres in one target makes the problem far from
// linear; the iteration still ends at the least-squares solution.
TEST(SevenParameter, APairWithABlunderStillEndsAtTheLeastSquaresSolution) {
  GEO_REQUIRE_PEER("cct");
  for (double blunder : {50.0, 3000.0}) {
    SCOPED_TRACE(blunder);
    auto pairs = Pairs(5, 77, kTruth, 0.36);
    pairs[2].Target.X += blunder;
    pairs[2].Target.Z -= blunder / 2;
    CCoordinateCalculate_SevenParameter s;
    Load(s, pairs);
    ASSERT_EQ(s.Calculate(), 1);
    ExpectLeastSquares(s, pairs);
  }
}

// A site of 10 to 20 m: the earth-centred normal equations are too near
// singular to be told from a line of points, yet about the centroid the
// pairs fix all seven parameters.
TEST(SevenParameter, PairsOnASmallSiteAreSolved) {
  GEO_REQUIRE_PEER("cct");
  for (double degrees : {0.0002, 0.0001}) {
    for (int n : {3, 5}) {
      SCOPED_TRACE(std::to_string(degrees) + " " + std::to_string(n));
      CCoordinateCalculate_SevenParameter s;
      Load(s, Pairs(n, 400 + n, kTruth, degrees));
      ASSERT_EQ(s.Calculate(), 1);
      ExpectParameters(s.GetParameter(), kTruth, 0.0, 1e-9, 1e-9);
      ExpectMapsOntoTargets(s, 1e-8);
    }
  }
}
