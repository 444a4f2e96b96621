// Seven parameters solved from point pairs that PROJ generated with known
// parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "cartwell/CoordinateCalculate_SevenParameter.h"
#include "cartwell/CoordinateConvert.h"
#include "geodesy_convert/ChainConfig.h"
#include "geodesy_support/Peers.h"

using namespace geotest;

namespace {

const CoordinateSystem_SevenParameter kTruth{1, 1, -112.5, 134.25, 96.0, 2.1 * kArcSec,
                                             -3.4 * kArcSec, 5.2 * kArcSec, 4.5e-6};

// Source points spread over about 150 km, targets from PROJ's helmert steps.
std::vector<Calculate_SevenParameter> Pairs(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> lat(35.0, 36.4), lon(116.0, 117.6), h(0.0, 800.0);
  std::vector<Calculate_SevenParameter> v;
  std::vector<std::string> in;
  for (int i = 0; i < n; ++i) {
    Calculate_SevenParameter p;
    CCoordinateConvert::BLH2XYZ(lat(gen) * kDeg, lon(gen) * kDeg, h(gen), p.Source.X, p.Source.Y,
                                p.Source.Z, 6378137.0, 298.257223563);
    v.push_back(p);
    in.push_back(Num(p.Source.X) + " " + Num(p.Source.Y) + " " + Num(p.Source.Z) + " 0");
  }
  const auto out = RunPeer("cct -d 10 +proj=pipeline" + SevenStep(kTruth), in);
  EXPECT_EQ(out.size(), v.size());
  for (size_t i = 0; i < v.size() && i < out.size(); ++i)
    v[i].Target = XYZCoord{out[i][0], out[i][1], out[i][2]};
  return v;
}

}  // namespace

TEST(SevenParameter, GaussNewtonRecoversProjParameters) {
  GEO_REQUIRE_PEER("cct");
  for (int n : {3, 4, 10}) {
    CCoordinateCalculate_SevenParameter s;
    for (const auto& p : Pairs(n, 10 + n)) s.Add(p);
    ASSERT_EQ(s.Calculate(), 1) << n;
    const CoordinateSystem_SevenParameter r = s.GetParameter();
    EXPECT_EQ(r.Use, 1);
    EXPECT_EQ(r.Mode, 1);
    // Over 150 km the shifts and rotations are strongly correlated: the
    // parameters agree to these bounds and the mapped points to 0.1 mm.
    EXPECT_NEAR(r.DX, kTruth.DX, 2e-2) << n;
    EXPECT_NEAR(r.DY, kTruth.DY, 2e-2) << n;
    EXPECT_NEAR(r.DZ, kTruth.DZ, 2e-2) << n;
    EXPECT_NEAR(r.RX, kTruth.RX, 1e-8) << n;
    EXPECT_NEAR(r.RY, kTruth.RY, 1e-8) << n;
    EXPECT_NEAR(r.RZ, kTruth.RZ, 1e-8) << n;
    EXPECT_NEAR(r.K, kTruth.K, 1e-9) << n;
    for (int i = 0; i < s.GetSize(); ++i) {
      const XYZCoord q = s.CalculateCoordinate(s.GetAt(i).Source);
      EXPECT_NEAR(q.X, s.GetAt(i).Target.X, 1e-4);
      EXPECT_NEAR(q.Y, s.GetAt(i).Target.Y, 1e-4);
      EXPECT_NEAR(q.Z, s.GetAt(i).Target.Z, 1e-4);
    }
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
