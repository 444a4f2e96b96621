#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/testing/Paths.h"
#include "tiltwise/InclineSensor_Position.h"

namespace {

PoseSensorData Sample(double pitch, double roll, double yaw = 0) {
  PoseSensorData s;
  s.Pitch = pitch;
  s.Roll = roll;
  s.Yaw = yaw;
  return s;
}

TEST(PolePosition, VerticalPoleAndHeadings) {
  CInclineSensor_Position p;
  PoseSensorData s = Sample(0, 0);
  s.MagneticX = 100;
  s.MagneticY = 0;
  s.MagneticZ = -50;
  s.Magnetic2X = -100;
  s.Magnetic2Y = 0;
  s.Magnetic2Z = -50;
  xyhCoordinate out;
  EXPECT_EQ(p.Position(s, 2.0, out), 1);
  EXPECT_DOUBLE_EQ(out.x, 0);
  EXPECT_DOUBLE_EQ(out.y, 0);
  EXPECT_DOUBLE_EQ(out.h, -2.0);
  EXPECT_DOUBLE_EQ(s.MagneticZ, 50);
  EXPECT_NEAR(s.Yaw, 0, 1e-12);
  EXPECT_NEAR(s.Yaw2, 180, 1e-12);
  EXPECT_EQ(p.IsMagneticInterference(), 0);
  // A level sensor: the axis azimuth is a right angle from the heading, never NaN.
  EXPECT_TRUE(std::isfinite(s.AxisYAzimuth));

  struct {
    double mx, my, yaw;
  } headings[] = {{0, 100, 90}, {0, -100, 270}};
  for (auto h : headings) {
    PoseSensorData t = Sample(0, 0);
    t.MagneticX = h.mx;
    t.MagneticY = h.my;
    p.CalculateYaw_A(t);
    EXPECT_NEAR(t.Yaw, h.yaw, 1e-9);
  }
  p.SetMagneticBiasAngle_A(20);
  PoseSensorData t = Sample(0, 0);
  t.MagneticX = std::cos(10 * M_PI / 180);
  t.MagneticY = std::sin(10 * M_PI / 180);
  p.CalculateYaw_A(t);
  EXPECT_NEAR(t.Yaw, 350, 1e-9);
}

TEST(PolePosition, WorkedTips) {
  CInclineSensor_Position p;
  struct {
    double pitch, roll, yaw, az, x, y, h;
  } cases[] = {
      {10, 0, 30, 30, 0.300767, 0.173648, -1.969616},
      {0, 10, 30, 300, 0.173648, -0.300767, -1.969616},
      {3, 4, 100, 46.774744, 0.119450, 0.127089, -1.992380},
  };
  for (auto c : cases) {
    xyhCoordinate out;
    EXPECT_EQ(p.Position_Geometry_A(xyhCoordinate(), Sample(c.pitch, c.roll, c.yaw), 2.0, out), 1);
    EXPECT_NEAR(out.x, c.x, 1e-6);
    EXPECT_NEAR(out.y, c.y, 1e-6);
    EXPECT_NEAR(out.h, c.h, 1e-6);
    EXPECT_NEAR(p.GetAngleofPoleProject(c.pitch, c.roll, c.yaw), c.az, 1e-6);
  }
  EXPECT_NEAR(p.GetAngleofPoletoHorizontal(3, 4), 84.997066, 1e-6);
  EXPECT_NEAR(p.GetAngleofPoleProject(-3, 4, 100), 333.225256, 1e-6);
  EXPECT_NEAR(p.GetAngleofPoleProject(-3, -4, 100), 226.774744, 1e-6);
  EXPECT_NEAR(p.GetAngleofPoleProject(3, -4, 100), 153.225256, 1e-6);
  EXPECT_NEAR(p.GetAngleofPoleProject(-3, -4, 280), 46.774744, 1e-6);
}

TEST(PolePosition, ConverseYawAndSolvePoint) {
  CInclineSensor_Position p;
  struct {
    double n, e, az;
  } cases[] = {{0, 5, 90}, {0, -5, 270}, {0, 0, 0},   {1, 0, 0},    {-1, 0, 180},
               {1, 1, 45}, {1, -1, 315}, {-1, -1, 225}, {-1, 1, 135}};
  for (auto c : cases) EXPECT_NEAR(p.ConverseYaw_True(c.n, c.e), c.az, 1e-9) << c.n << "," << c.e;

  // Spheres about three points meet in two points: the lower one is returned.
  xyhCoordinate p0(0, 0, 0), p1(1, 0.3, 0.1), p2(0.2, 1, -0.2), target(0.4, 0.5, -1.5);
  auto dist = [](xyhCoordinate a, xyhCoordinate b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.h - b.h) * (a.h - b.h));
  };
  xyhCoordinate out;
  ASSERT_EQ(p.GetSolvePoint(p0, p1, p2, dist(p0, target), dist(p1, target), dist(p2, target), out), 1);
  EXPECT_NEAR(dist(out, target), 0, 1e-6);
  // Planes without a north component: refused, output untouched.
  xyhCoordinate untouched(9, 9, 9);
  EXPECT_EQ(p.GetSolvePoint(xyhCoordinate(0, 0, 0), xyhCoordinate(1, 0, 0), xyhCoordinate(1, 1, 0), 1, 1, 1,
                            untouched),
            0);
  EXPECT_EQ(untouched.x, 9);
}

// Pole azimuths of 359.5 (A) and 0.5 (B) are one degree apart, not 359.
TEST(PolePosition, InterferenceAcrossNorth) {
  const double d2r = M_PI / 180;
  // Pitch 5, roll 0: heading 179.5 for A and 0.5 for B give those azimuths.
  double xa = 300 * std::cos(179.5 * d2r) / std::cos(5 * d2r), ya = -300 * std::sin(179.5 * d2r);
  double xb = 300 * std::cos(0.5 * d2r) / std::cos(5 * d2r), yb = -300 * std::sin(0.5 * d2r);
  CInclineSensor_Position p;
  // The translation makes the two magnetometers agree, so only the azimuth
  // comparison can raise the flag.
  p.SetMagneticTranslationPar({-xa - xb, -ya - yb, 0.0});
  PoseSensorData s = Sample(5, 0);
  s.MagneticX = xa;
  s.MagneticY = -ya;  // the correction negates y
  s.Magnetic2X = xb;
  s.Magnetic2Y = -yb;
  xyhCoordinate out;
  p.Position(s, 2.0, out);
  EXPECT_NEAR(s.Yaw, 179.5, 1e-9);
  EXPECT_NEAR(s.Yaw2, 0.5, 1e-9);
  EXPECT_EQ(p.IsMagneticInterference(), 0);
  // Really disturbed: 10 degrees apart.
  double xc = 300 * std::cos(10.5 * d2r) / std::cos(5 * d2r), yc = -300 * std::sin(10.5 * d2r);
  p.SetMagneticTranslationPar({-xa - xc, -ya - yc, 0.0});
  PoseSensorData t = Sample(5, 0);
  t.MagneticX = xa;
  t.MagneticY = -ya;
  t.Magnetic2X = xc;
  t.Magnetic2Y = -yc;
  p.Position(t, 2.0, out);
  EXPECT_EQ(p.IsMagneticInterference(), 1);
}

TEST(PolePosition, AgreesWithRotationModel) {
  ASSERT_TRUE(platform::testing::HaveProgram("python3")) << "python3 is missing";
  // A pole tilted by a rotation about the sensor's axes: numpy gives the tip
  // direction; the library's rule must give the same azimuth and elevation.
  // The sensor's x axis points along the heading, inclined by the pitch;
  // its y axis is perpendicular, inclined by the roll, its horizontal part
  // pointing 90 degrees left of the heading; the tip lies along x × y.
  const char* script =
      "import numpy as np\n"
      "for p,r,psi in [(3,4,100),(10,2,30),(-5,7,250),(-8,-3,0),(6,-9,359),(20,15,180),(1,-1,90)]:\n"
      "  P,Q,H=np.radians(p),np.radians(r),np.radians(psi)\n"
      "  x=np.array([np.cos(P)*np.cos(H),np.cos(P)*np.sin(H),np.sin(P)])\n"
      "  h1=np.array([np.cos(H),np.sin(H),0.0]);h2=np.array([-np.sin(H),np.cos(H),0.0])\n"
      "  a=-np.sin(Q)*np.tan(P);b=-np.sqrt(1-np.sin(Q)**2-a*a)\n"
      "  y=a*h1+b*h2+np.sin(Q)*np.array([0,0,1.0])\n"
      "  t=np.cross(x,y)\n"
      "  az=np.degrees(np.arctan2(t[1],t[0]))%360\n"
      "  el=np.degrees(np.arcsin(-t[2]))\n"
      "  print(p,r,psi,repr(az),repr(el))\n";
  platform::testing::TempDir dir;
  const std::string model = (dir / "pole_model.py").string();
  std::ofstream(model) << script;
  int status = 0;
  std::istringstream out(platform::testing::RunCommand("python3 '" + model + "'", &status));
  ASSERT_EQ(status, 0);
  CInclineSensor_Position pos;
  double p, r, psi, az, el;
  int rows = 0;
  while (out >> p >> r >> psi >> az >> el) {
    ++rows;
    EXPECT_NEAR(pos.GetAngleofPoletoHorizontal(p, r), el, 1e-9);
    double ours = pos.GetAngleofPoleProject(p, r, psi);
    double diff = std::fmod(std::fabs(ours - az), 360.0);
    EXPECT_NEAR(std::min(diff, 360 - diff), 0.0, 1e-9) << p << "," << r << ": " << ours << " vs " << az;
  }
  EXPECT_EQ(rows, 7);
}

TEST(CalibrationFile, RoundTripAndPartialFiles) {
  platform::testing::TempDir dir;
  CInclineSensor_Position a;
  Incline_MagneticCorrectParameter ca;
  ca.a = 0.01;
  ca.b = 1.02;
  ca.c = -0.03;
  ca.d = 0.04;
  ca.e = 0.98;
  ca.x0 = 12.34567890123;
  ca.y0 = -5.5;
  ca.z0 = 7.25;
  a.SetMagneticCorrectPar_A(ca);
  Incline_MagneticTranslationParameter t{1.5, -2.5, 3.5};
  a.SetMagneticTranslationPar(t);
  a.SetMagneticBiasAngle_B(-3.75);
  std::string path = (dir / "Incline.cfg").string();
  ASSERT_EQ(a.ConfigSave(CString::FromUtf8(path)), 1);

  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.substr(0, 27), "[MagneticA.a]0.0100000000\r\n");
  EXPECT_NE(text.find("[MagneticA.x0]12.3456789012\r\n"), std::string::npos);
  EXPECT_NE(text.find("[MagneticB.b]1.0000000000\r\n"), std::string::npos);

  CInclineSensor_Position b;
  ASSERT_EQ(b.ConfigRead(CString::FromUtf8(path)), 1);
  EXPECT_NEAR(b.GetMagneticCorrectPar_A().x0, 12.3456789012, 1e-12);
  EXPECT_EQ(b.GetMagneticCorrectPar_A().b, 1.02);
  EXPECT_EQ(b.GetMagneticCorrectPar_B().e, 1.0);
  EXPECT_EQ(b.GetMagneticTranslationPar().dY, -2.5);
  EXPECT_EQ(b.GetMagneticBiasAngle_B(), -3.75);

  // Only one key, written twice, the last line without CR LF.
  std::ofstream(dir / "part.cfg", std::ios::binary) << "[MagneticBiasAngle_B]4.5\r\n[MagneticBiasAngle_B]9\r\n"
                                                        "[MagneticBiasAngle_A]7.0";
  CInclineSensor_Position c;
  c.SetMagneticBiasAngle_A(1.0);
  ASSERT_EQ(c.ConfigRead(CString::FromUtf8((dir / "part.cfg").string())), 1);
  EXPECT_EQ(c.GetMagneticBiasAngle_B(), 4.5);
  EXPECT_EQ(c.GetMagneticBiasAngle_A(), 1.0);
  EXPECT_EQ(c.GetMagneticCorrectPar_A().b, 1.0);

  EXPECT_EQ(c.ConfigRead(CString::FromUtf8((dir / "missing.cfg").string())), 0);
  EXPECT_EQ(c.ConfigSave(CString::FromUtf8((dir / "no/such/folder/x.cfg").string())), 0);
}

}  // namespace
