// The pole tip by trilateration against the geometric tip, the conic fit
// against NumPy's least squares, and the calibration file byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "tiltwise/InclineSensor_Filter.h"
#include "tiltwise/InclineSensor_MagneticAdjust.h"
#include "tiltwise/InclineSensor_Position.h"

namespace {

// A sample whose magnetometer A reads a level field of heading `heading`
// (degrees) seen through the given inclinations; B agrees with A.
PoseSensorData Tilted(double pitch, double roll, double heading) {
  PoseSensorData s;
  s.Pitch = pitch;
  s.Roll = roll;
  const double u = pitch * M_PI / 180, r = roll * M_PI / 180, h = heading * M_PI / 180;
  // Horizontal field (Xh, Yh) with heading h = direction of (Xh, -Yh); choose z = 0
  // in the corrected frame and solve the horizontal projection for x and y.
  const double Xh = 1000 * std::cos(h), Yh = -1000 * std::sin(h);
  const double y = Yh / std::cos(r);
  const double x = (Xh - y * std::sin(u) * std::sin(r)) / std::cos(u);
  // Identity correction: corrected (x, -y, -z) from raw (x, y, z).
  s.MagneticX = x;
  s.MagneticY = -y;
  s.MagneticZ = 0;
  s.Magnetic2X = -x;
  s.Magnetic2Y = y;
  s.Magnetic2Z = 0;
  return s;
}

TEST(PoleTrilateration, AgreesWithTheGeometricTip) {
  for (auto [p, r, h] : {std::tuple{3.0, 4.0, 100.0}, {-5.0, 7.0, 250.0}, {8.0, -3.0, 33.0}, {-6.0, -9.0, 301.0}}) {
    CInclineSensor_Position pos;
    PoseSensorData s = Tilted(p, r, h);
    xyhCoordinate offset;
    ASSERT_EQ(pos.Position(s, 2.0, offset), 1);
    EXPECT_NEAR(s.Yaw, h, 1e-9);
    xyhCoordinate antenna(1000.0, 2000.0, 50.0), geometric, trilaterated;
    ASSERT_EQ(pos.Position_Geometry_A(antenna, s, 2.0, geometric), 1);
    ASSERT_EQ(pos.Position_Math(antenna, s, 2.0, trilaterated), 1) << p << "," << r;
    const double dist = std::sqrt(std::pow(trilaterated.x - antenna.x, 2) + std::pow(trilaterated.y - antenna.y, 2) +
                                  std::pow(trilaterated.h - antenna.h, 2));
    EXPECT_NEAR(dist, 2.0, 1e-7);  // the sphere equations lose digits to the grid magnitudes
    EXPECT_NEAR(trilaterated.x, geometric.x, 1e-6) << p << "," << r << "," << h;
    EXPECT_NEAR(trilaterated.y, geometric.y, 1e-6) << p << "," << r << "," << h;
    EXPECT_NEAR(trilaterated.h, geometric.h, 1e-6) << p << "," << r << "," << h;
  }
}

// Where the planes of the trilateration meet in a line without a north
// component (a vertical pole, a pole leaning due east), there is no
// solution of this form: 0, and the output is untouched.
TEST(PoleTrilateration, DegenerateGeometryIsRefused) {
  CInclineSensor_Position pos;
  xyhCoordinate antenna(0, 0, 0), out(7, 7, 7);
  PoseSensorData vertical;
  vertical.Yaw = 0;
  vertical.AxisYAzimuth = -90;
  EXPECT_EQ(pos.Position_Math(antenna, vertical, 2.0, out), 0);
  EXPECT_EQ(out.x, 7);
  PoseSensorData nan = vertical;
  nan.Pitch = 5;
  nan.AxisYAzimuth = std::nan("");
  EXPECT_EQ(pos.Position_Math(antenna, nan, 2.0, out), 0);
  EXPECT_EQ(out.h, 7);
}

struct FitAccess : CInclineSensor_MagneticAdjust {
  using CInclineSensor_MagneticAdjust::EllipseFit;
};

// The conic of a tilted, shifted ellipse equals NumPy's least-squares
// solution of the same design matrix.
TEST(ConicFit, AgreesWithNumpyLeastSquares) {
  ASSERT_TRUE(platform::testing::HaveProgram("python3")) << "python3 is missing";
  const int n = 40;
  CSZMatrix data(n, 3);
  std::ostringstream uv;
  uv.precision(17);
  uv << "[";
  for (int i = 0; i < n; ++i) {
    const double t = 2 * M_PI * i / n;
    const double u = 120 + 400 * std::cos(t) + 35 * std::sin(t) + ((i * 7) % 5 - 2) * 0.8;
    const double v = -60 + 250 * std::sin(t) + ((i * 3) % 7 - 3) * 0.6;
    data.SetData(i, 0, u);
    data.SetData(i, 1, v);
    data.SetData(i, 2, 17.0);
    uv << (i ? "," : "") << "(" << u << "," << v << ")";
  }
  uv << "]";
  FitAccess fit;
  CSZMatrix p;
  ASSERT_EQ(fit.EllipseFit(data, 2, p), 1);
  ASSERT_EQ(p.GetRow(), 5u);
  const std::string cmd = "python3 -c \"import numpy as np\nP=np.array(" + uv.str() +
                          ")\nu,v=P[:,0],P[:,1]\nA=np.c_[u*u-v*v,u*v,u,v,np.ones(len(u))]\n"
                          "s=np.linalg.lstsq(A,-v*v,rcond=None)[0]\nprint(' '.join(repr(x) for x in s))\"";
  int status = -1;
  std::istringstream out(platform::testing::RunCommand(cmd, &status));
  ASSERT_EQ(status, 0);
  for (unsigned int k = 0; k < 5; ++k) {
    double ref = 0;
    ASSERT_TRUE(out >> ref);
    EXPECT_NEAR(p.GetData(k), ref, 1e-9 * std::max(1.0, std::fabs(ref))) << k;
  }
}

TEST(CalibrationFile, RoundTripByteForByte) {
  platform::testing::TempDir dir;
  CInclineSensor_Position fresh;
  const std::string first = (dir / "fresh.cfg").string();
  ASSERT_EQ(fresh.ConfigSave(CString::FromUtf8(first)), 1);
  std::ifstream in(first, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream lines(bytes);
  std::string l1, l2;
  std::getline(lines, l1);
  std::getline(lines, l2);
  EXPECT_EQ(l2, "[MagneticA.b]1.0000000000\r");

  CInclineSensor_Position a;
  Incline_MagneticCorrectParameter c;
  c.a = -0.0123456789;
  c.b = 1.0000000001;
  c.c = 0.5;
  c.d = -0.25;
  c.e = 0.9876543210;
  c.x0 = -1234.5678901234;
  c.y0 = 98765.4321;
  c.z0 = 0.0000000004;
  a.SetMagneticCorrectPar_B(c);
  a.SetMagneticTranslationPar(Incline_MagneticTranslationParameter{-1.25, 2.5, -3.75});
  a.SetMagneticBiasAngle_A(359.9999999999);
  const std::string saved = (dir / "a.cfg").string(), again = (dir / "b.cfg").string();
  ASSERT_EQ(a.ConfigSave(CString::FromUtf8(saved)), 1);
  CInclineSensor_Position b;
  ASSERT_EQ(b.ConfigRead(CString::FromUtf8(saved)), 1);
  ASSERT_EQ(b.ConfigSave(CString::FromUtf8(again)), 1);
  std::ifstream s1(saved, std::ios::binary), s2(again, std::ios::binary);
  const std::string b1((std::istreambuf_iterator<char>(s1)), std::istreambuf_iterator<char>());
  const std::string b2((std::istreambuf_iterator<char>(s2)), std::istreambuf_iterator<char>());
  EXPECT_EQ(b1, b2);
  EXPECT_EQ(std::count(b1.begin(), b1.end(), '\n'), 21);
}

// A sample exactly on a sector boundary covers neither sector: 72 samples
// with the one of the sector 90..95 moved onto 90 degrees leave that sector
// empty.
TEST(SampleSectors, BoundaryAzimuthCoversNoSector) {
  auto fill = [](CInclineSensor_Filter_XY& f, bool boundary) {
    for (int k = 0; k < 72; ++k) {
      const double az = (k == 18 && boundary) ? 90.0 : k * 5 + 2.5;
      auto s = std::make_unique<PoseSensorData>();
      // Azimuth turns from +y towards +x: x = sin, y = cos.
      s->MagneticX = 1000 * std::sin(az * M_PI / 180);
      s->MagneticY = az == 90.0 ? 0.0 : 1000 * std::cos(az * M_PI / 180);
      f.Add(std::move(s));
    }
  };
  CInclineSensor_Filter_XY inside, onBoundary;
  fill(inside, false);
  fill(onBoundary, true);
  EXPECT_EQ(inside.IsRecordOK(), 1);
  EXPECT_EQ(onBoundary.IsRecordOK(), 0);
  EXPECT_EQ(onBoundary.GetRecordRate(), 99);  // 71 of 72 sectors
}

}  // namespace
