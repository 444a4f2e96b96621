/*
 * Exercises the Kalman filter, the four-parameter fit, magnetometer calibration and the sample
 * filters. Several results are checked against numpy through python3.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "tiltwise/InclineSensor_Filter.h"
#include "tiltwise/InclineSensor_MagneticAdjust.h"
#include "tiltwise/KFilter.h"
#include "tiltwise/MagneticConvert.h"

namespace {

CSZMatrix Scalar(double v) {
  CSZMatrix m(1, 1);
  m.SetData(0, 0, v);
  return m;
}

// With unit scalars, Q = 0 and R = 1: P- = 1, S = 2 and K = 0.5, so z = 2 gives x = 1 and P = 0.5.
TEST(KalmanFilter, OneDimensionalStep) {
  CKFilter f;
  f.SetMatrixOrder(1, 1);
  ASSERT_EQ(f.SetSystemMatrix(Scalar(1), Scalar(0), Scalar(1), Scalar(1), Scalar(0)), 1);
  ASSERT_EQ(f.SetNoise(Scalar(1), Scalar(0)), 1);
  ASSERT_EQ(f.SetInitialData(Scalar(0), Scalar(1)), 1);
  CSZMatrix x = f.Filter(Scalar(2), Scalar(0), 0);
  EXPECT_DOUBLE_EQ(x.GetData(0), 1.0);
  EXPECT_DOUBLE_EQ(f.GetCovariance().GetData(0, 0), 0.5);

  platform::testing::MessageBoxRecorder boxes;
  // A 2×1 measurement for a 1-measurement filter comes back unchanged, with exactly one message
  // box.
  CSZMatrix wrong(2, 1);
  wrong.SetData(0, 3.0);
  CSZMatrix back = f.Filter(wrong, Scalar(0), 0);
  EXPECT_EQ(back.GetRow(), 2u);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, CString(u"Filter Failure!"));
  EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
  // A 1×2 A is not square, so it is refused.
  EXPECT_EQ(f.SetSystemMatrix(CSZMatrix(1, 2), Scalar(0), Scalar(1), Scalar(1), Scalar(0)), 0);

  CSZMatrix v(1, 1);
  v.SetData(0, 4.0);
  EXPECT_EQ(f.SetInitialVariance(v), 1);
  EXPECT_EQ(f.GetCovariance().GetData(0, 0), 4.0);
}

// Six states against numpy's standard Kalman equations.
TEST(KalmanFilter, SixStatesAgreeWithNumpy) {
  ASSERT_TRUE(platform::testing::HaveProgram("python3")) << "python3 is missing";
  CSZMatrix M(12, 6);
  for (unsigned int r = 0; r < 12; ++r)
    for (unsigned int c = 0; c < 6; ++c) M.SetData(r, c, std::sin(r * 0.7 + c) * 100 + c * 10 + r);
  std::ostringstream rows;
  // Seventeen digits let the doubles round-trip through the text.
  rows.precision(17);
  rows << "[";
  for (unsigned int r = 0; r < 12; ++r) {
    rows << "[";
    for (unsigned int c = 0; c < 6; ++c) rows << M.GetData(r, c) << ",";
    rows << "],";
  }
  rows << "]";
  std::string cmd =
      "python3 -c \"import numpy as np\nM=np.array(" + rows.str() +
      ")\nI=np.eye(6);x=M[0].copy();P=25*I;R=16*I;Q=16*I\nout=[M[0]]\nfor z in M[1:]:\n"
      "  Pm=P+Q\n  K=Pm@np.linalg.inv(Pm+R)\n  P=(I-K)@Pm\n  x=x+K@(z-x)\n  out.append(x)\n"
      "print(' '.join(repr(v) for v in np.array(out).ravel()))\"";
  int status = 0;
  std::istringstream out(platform::testing::RunCommand(cmd, &status));
  ASSERT_EQ(status, 0);
  CInclineSensor_MagneticAdjust adjust;
  adjust.DataFilter(M);
  // i / 6 is the row and i % 6 the column, matching numpy's ravel order.
  for (unsigned int i = 0; i < 72; ++i) {
    double ref;
    out >> ref;
    EXPECT_NEAR(M.GetData(i / 6, i % 6), ref, 1e-9);
  }
}

TEST(MagneticConvert, FitAndConvert) {
  CMagneticConvert c;
  c.m_PointPairs.Add({0, 0, 10, 20});
  c.m_PointPairs.Add({1, 0, 10, 21});
  ASSERT_EQ(c.CalFourParameter(), 1);
  auto p = c.GetFourParameter();
  EXPECT_NEAR(p.Angle, M_PI / 2, 1e-12);
  EXPECT_NEAR(p.K, 1, 1e-12);
  EXPECT_NEAR(p.dX, 10, 1e-12);
  EXPECT_NEAR(p.dY, 20, 1e-12);
  EXPECT_NEAR(c.m_PointPairs[0].SourceDX, -0.5, 1e-12);

  CMagneticConvert d;
  d.SetFourParameter(10, 20, 0, 1, 0, 0);
  double x = 1, y = 2;
  d.XYtoXY(x, y);
  EXPECT_DOUBLE_EQ(x, 11);
  EXPECT_DOUBLE_EQ(y, 22);
  d.XYtoXY1(x, y);
  EXPECT_DOUBLE_EQ(x, 1);
  EXPECT_DOUBLE_EQ(y, 2);
  // The forward transform scales about (1, 1), so 3 becomes 4; XYtoXY1 ignores x0 and y0, so 4
  // returns as 2.
  d.SetFourParameter(0, 0, 0, 2, 1, 1);
  x = y = 3;
  d.XYtoXY(x, y);
  EXPECT_DOUBLE_EQ(x, 4);
  d.XYtoXY1(x, y);
  EXPECT_DOUBLE_EQ(x, 2);

  // Identical sources give sc = 0, so the fit falls back to K = 1.
  CMagneticConvert same;
  same.m_PointPairs.Add({5, 5, 1, 1});
  same.m_PointPairs.Add({5, 5, 2, 2});
  ASSERT_EQ(same.CalFourParameter(), 1);
  EXPECT_EQ(same.GetFourParameter().K, 1.0);
  CMagneticConvert empty;
  EXPECT_EQ(empty.CalFourParameter(), 0);
}

// Least squares on noisy pairs agrees with numpy.
TEST(MagneticConvert, AgreesWithNumpyLeastSquares) {
  ASSERT_TRUE(platform::testing::HaveProgram("python3")) << "python3 is missing";
  CMagneticConvert c;
  std::ostringstream src;
  src.precision(17);
  src << "[";
  // Pairs come from K = 1.7, angle 0.3 and shift (5, -8) plus noise up to 0.05. numpy solves for
  // K·cos, K·sin, dX and dY.
  for (int i = 0; i < 10; ++i) {
    double x = i * 13.0 - 40, y = (i * i) % 7 * 11.0;
    double a = 0.3, k = 1.7;
    double tx = 5 + k * (std::cos(a) * x - std::sin(a) * y) + std::sin(i * 3.1) * 0.05;
    double ty = -8 + k * (std::sin(a) * x + std::cos(a) * y) + std::cos(i * 1.7) * 0.05;
    c.m_PointPairs.Add({x, y, tx, ty});
    src << "(" << x << "," << y << "," << tx << "," << ty << "),";
  }
  src << "]";
  ASSERT_EQ(c.CalFourParameter(), 1);
  std::string cmd = "python3 -c \"import numpy as np\np=np.array(" + src.str() +
                    ")\nA=[];b=[]\nfor x,y,u,v in p:\n  A+=[[x,-y,1,0],[y,x,0,1]];b+=[u,v]\n"
                    "s=np.linalg.lstsq(np.array(A),np.array(b),rcond=None)[0]\n"
                    "print(repr(np.hypot(s[0],s[1])),repr(np.arctan2(s[1],s[0])),repr(s[2]),repr(s[3]))\"";
  int status = 0;
  std::istringstream out(platform::testing::RunCommand(cmd, &status));
  ASSERT_EQ(status, 0);
  double k, a, dx, dy;
  out >> k >> a >> dx >> dy;
  auto par = c.GetFourParameter();
  EXPECT_NEAR(par.K, k, 1e-10);
  EXPECT_NEAR(par.Angle, a, 1e-10);
  EXPECT_NEAR(par.dX, dx, 1e-8);
  EXPECT_NEAR(par.dY, dy, 1e-8);
}

// Synthetic turns of an ideal magnetometer: raw readings of a horizontal
// circle (x, y) and a vertical circle (x, z) distorted by a known scale.
struct Turns {
  CArray<PoseSensorData, PoseSensorData> h, v;
};

// The horizontal turn is centred at (100, -50) with x radius 300 and y radius 300·yScale at z =
// 40. The vertical turn is centred at (100, 70) in x-z at y = -50. B's x and y are the negated A
// values.
Turns MakeTurns(double yScale, int n = 72) {
  Turns t;
  for (int i = 0; i < n; ++i) {
    double a = 2 * M_PI * i / n;
    PoseSensorData s;
    s.MagneticX = 100 + 300 * std::cos(a);
    s.MagneticY = -50 + 300 * yScale * std::sin(a);
    s.MagneticZ = 40;
    s.Magnetic2X = -s.MagneticX;
    s.Magnetic2Y = -s.MagneticY;
    s.Magnetic2Z = s.MagneticZ;
    t.h.Add(s);
    PoseSensorData w;
    w.MagneticX = 100 + 300 * std::cos(a);
    w.MagneticY = -50;
    w.MagneticZ = 70 + 300 * std::sin(a);
    w.Magnetic2X = -w.MagneticX;
    w.Magnetic2Y = -w.MagneticY;
    w.Magnetic2Z = w.MagneticZ;
    t.v.Add(w);
  }
  return t;
}

// An undistorted turn should give the identity terms a = c = d = 0, b = e = 1, and the circle
// centres as offsets.
TEST(MagneticCalibration, IdealTurnsRecoverParameters) {
  platform::testing::MessageBoxRecorder boxes;
  Turns t = MakeTurns(1.0);
  CInclineSensor_MagneticAdjust adj;
  for (auto& s : t.h) adj.Horizontal_Add(&s);
  for (auto& s : t.v) adj.Vertical_Add(&s);
  ASSERT_EQ(adj.Adjust(), 1) << (boxes.Shown().empty() ? "" : boxes.Shown()[0].text.ToUtf8());
  auto a = adj.GetCorrectPar_A();
  EXPECT_NEAR(a.a, 0, 1e-6);
  EXPECT_NEAR(a.c, 0, 1e-6);
  EXPECT_NEAR(a.d, 0, 1e-6);
  EXPECT_NEAR(a.b, 1, 1e-6);
  EXPECT_NEAR(a.e, 1, 1e-6);
  EXPECT_NEAR(a.x0, 100, 1e-6);
  EXPECT_NEAR(a.y0, -50, 1e-6);
  EXPECT_NEAR(a.z0, 70, 1e-6);
  EXPECT_TRUE(boxes.Shown().empty());

  // A y axis stretched by scale is corrected by b = 1/scale.
  for (double scale : {2.0, 0.8}) {
    Turns s = MakeTurns(scale);
    CInclineSensor_MagneticAdjust b;
    for (auto& x : s.h) b.Horizontal_Add(&x);
    for (auto& x : s.v) b.Vertical_Add(&x);
    ASSERT_EQ(b.Adjust(), 1);
    EXPECT_NEAR(b.GetCorrectPar_A().b, 1.0 / scale, 1e-6);
  }
}

TEST(MagneticCalibration, FailurePathsSayWhy) {
  platform::testing::MessageBoxRecorder boxes;
  CInclineSensor_MagneticAdjust empty;
  // With no samples, Adjust fails and shows these three messages in this order.
  EXPECT_EQ(empty.Adjust(), 0);
  std::vector<CString> expected = {u"数据数组必须为3列!", u"椭圆拟合失败，绕Z轴数据有误!",
                                   u"计算磁力计A校正失败，请重新校正！"};
  EXPECT_EQ(boxes.Texts(), expected);

  boxes.Clear();
  // Four samples are below the minimum the fit accepts.
  Turns t = MakeTurns(1.0, 4);
  CInclineSensor_MagneticAdjust four;
  for (auto& s : t.h) four.Horizontal_Add(&s);
  for (auto& s : t.v) four.Vertical_Add(&s);
  EXPECT_EQ(four.Adjust(), 0);
  ASSERT_FALSE(boxes.Shown().empty());
  EXPECT_EQ(boxes.Shown()[0].text, CString(u"原始数据点低于5个,不能拟合!"));

  // A y amplitude below half the x amplitude needs b above 2: not a calibration.
  boxes.Clear();
  Turns flat = MakeTurns(0.4);
  CInclineSensor_MagneticAdjust f;
  for (auto& s : flat.h) f.Horizontal_Add(&s);
  for (auto& s : flat.v) f.Vertical_Add(&s);
  EXPECT_EQ(f.Adjust(), 0);
  ASSERT_FALSE(boxes.Shown().empty());
  EXPECT_EQ(boxes.Shown()[0].text, CString(u"循环存在异常退出，校准参数可能有误!"));

  // All samples on one line: the normal equations are singular, which is a
  // failure, not a conic.
  boxes.Clear();
  CInclineSensor_MagneticAdjust line;
  for (int i = 0; i < 30; ++i) {
    PoseSensorData s;
    s.MagneticX = i;
    s.MagneticY = 2 * i;
    s.MagneticZ = 3 * i;
    line.Horizontal_Add(&s);
    line.Vertical_Add(&s);
  }
  EXPECT_EQ(line.Adjust(), 0);
  PoseSensorData out;
  // With 30 samples, only indices 0 to 29 are valid.
  EXPECT_EQ(line.Horizontal_Get(-1, out), 0);
  EXPECT_EQ(line.Horizontal_Get(30, out), 0);
  EXPECT_EQ(line.Horizontal_Get(29, out), 1);
}

TEST(MagneticCalibration, MatrixFilterKeepsMonotonicRows) {
  CInclineSensor_MagneticAdjust adj;
  // Rising steadily: every smoothed row advances by 3 or more and is kept.
  CSZMatrix rising(8, 6);
  rising.Zeros();
  for (unsigned int r = 0; r < 8; ++r) rising.SetData(r, 0, 10.0 * r);
  adj.MatrixFilter(rising);
  EXPECT_EQ(rising.GetRow(), 8u);
  // Constant: maximum and minimum are row 0, only row 0 stays.
  CSZMatrix flat(6, 6);
  flat.Zeros();
  adj.MatrixFilter(flat);
  EXPECT_EQ(flat.GetRow(), 1u);
  // Up, down, up: every kept row continues the run it belongs to.
  CSZMatrix wave(30, 6);
  wave.Zeros();
  for (unsigned int r = 0; r < 30; ++r) wave.SetData(r, 0, 100 * std::sin(r * 0.3));
  CSZMatrix smoothed = wave;
  adj.DataFilter(smoothed);
  adj.MatrixFilter(wave);
  ASSERT_GE(wave.GetRow(), 3u);
  for (unsigned int r = 1; r < wave.GetRow(); ++r)
    EXPECT_GE(std::fabs(wave.GetData(r, 0) - wave.GetData(r - 1, 0)), 3.0);
}

// With xz set, v goes to MagneticZ instead of MagneticY. The sample is heap-allocated and is owned
// by whoever takes it, such as keep.
PoseSensorData* At(double x, double v, bool xz = false, int sec = 0) {
  auto* s = new PoseSensorData;
  s->MagneticX = x;
  if (xz)
    s->MagneticZ = v;
  else
    s->MagneticY = v;
  s->Second = sec;
  return s;
}

TEST(SampleFilter, CentreAzimuthsAndSectors) {
  CInclineSensor_Filter_XY f;
  // Nine samples leave the centre invalid; the tenth makes it valid.
  for (int i = 0; i < 9; ++i) f.Add(At(1000 * std::cos(i * 0.3), 1000 * std::sin(i * 0.3)));
  EXPECT_EQ(f.GetCenterPar().valid, 0);
  f.Add(At(-1000, 0));
  EXPECT_EQ(f.GetCenterPar().valid, 1);

  CInclineSensor_Filter_XY g;
  // Alternating (±10, ±10) points fix the centre at (0, 0).
  for (int i = 0; i < 10; ++i) g.Add(At(i % 2 ? 10 : -10, i % 2 ? 10 : -10));
  // Centre (0, 0): quadrant cases.
  struct {
    double x, v, az;
  } cases[] = {{0, 0, 360}, {0, 10, 360}, {10, 0, 90}, {0, -10, 180}, {-10, 0, 270},
               {10, 10, 45}, {10, -10, 135}, {-10, -10, 225}, {-10, 10, 315}};
  for (auto c : cases) {
    PoseSensorData s;
    s.MagneticX = c.x;
    s.MagneticY = c.v;
    g.Calculate_Azimuth_One(&s);
    EXPECT_NEAR(s.SampleAzimuth, c.az, 1e-9) << c.x << "," << c.v;
  }

  CInclineSensor_Filter_XY full;
  // Samples at 2.5 + 5k degrees fill 71 of the 72 five-degree sectors; 357.5 fills the last one.
  for (int k = 0; k < 71; ++k) {
    double a = (k * 5 + 2.5) * M_PI / 180;
    full.Add(At(1000 * std::sin(a), 1000 * std::cos(a)));
  }
  EXPECT_EQ(full.IsRecordOK(), 0);
  double a = 357.5 * M_PI / 180;
  full.Add(At(1000 * std::sin(a), 1000 * std::cos(a)));
  full.Filter();  // recomputes the centre and every azimuth
  EXPECT_EQ(full.IsRecordOK(), 1);
  EXPECT_EQ(full.GetRecordRate(), 100);
  full.Clear();
  EXPECT_EQ(full.GetCenterPar().valid, 0);
  // Unlike XY, XZ still reports a valid centre after Clear.
  CInclineSensor_Filter_XZ xz;
  for (int i = 0; i < 10; ++i) xz.Add(At(i % 2 ? 10 : -10, i % 2 ? 10 : -10, true));
  xz.Clear();
  EXPECT_EQ(xz.GetCenterPar().valid, 1);
}

TEST(SampleFilter, ThinningAcrossMidnight) {
  CInclineSensor_Filter_XY f;
  PoseSensorList list;
  std::vector<std::unique_ptr<PoseSensorData>> keep;
  auto add = [&](double x, int h, int m, int s) {
    keep.emplace_back(At(x, 0));
    keep.back()->Hour = h;
    keep.back()->Minute = m;
    keep.back()->Second = s;
    list.Add(keep.back().get());
  };
  add(0, 23, 59, 59);
  add(10, 0, 0, 1);   // 2 s later across midnight: dropped
  add(20, 0, 0, 2);   // 3 s later: kept
  add(50, 0, 0, 2);   // 30 away: kept at once
  auto out = f.Filter_ByTime(&list);
  ASSERT_TRUE(out);
  ASSERT_EQ(out->GetSize(), 3);
  EXPECT_EQ((*out)[1]->MagneticX, 20);
}

TEST(SampleFilter, SelectAndCompleteness) {
  CInclineSensor_Filter_XY f;
  std::vector<std::unique_ptr<PoseSensorData>> keep;
  PoseSensorList list;
  for (int i = 0; i < 180; ++i) {
    double a = 2 * M_PI * i / 180;
    keep.emplace_back(At(100 * std::cos(a), 100 * std::sin(a)));
    list.Add(keep.back().get());
  }
  // Thinning 180 samples toward 60 keeps between 60 and 64. A list already below the target comes
  // back whole, and a null list gives null.
  auto sel = f.Select(&list, 60);
  ASSERT_TRUE(sel);
  EXPECT_GE(sel->GetSize(), 60);
  EXPECT_LE(sel->GetSize(), 64);
  PoseSensorList small;
  for (int i = 0; i < 50; ++i) small.Add(keep[static_cast<size_t>(i)].get());
  EXPECT_EQ(f.Select(&small, 60)->GetSize(), 50);
  EXPECT_EQ(f.Select(nullptr, 60), nullptr);
}

}  // namespace

namespace {

TEST(SampleFilter, RingTolerances) {
  // XY: centre (0, 0, 0), radius 1000; a set of 10 samples on the circle
  // fixes that centre.
  CInclineSensor_Filter_XY xy;
  for (int i = 0; i < 10; ++i) {
    double a = 2 * M_PI * i / 10;
    xy.Add(At(1000 * std::cos(a), 1000 * std::sin(a)));
  }
  ASSERT_NEAR(xy.GetCenterPar().radius, 1000, 1e-6);
  ASSERT_NEAR(xy.GetCenterPar().x, 0, 1e-9);
  std::vector<std::unique_ptr<PoseSensorData>> keep;
  PoseSensorList list;
  auto add = [&](double x, double y, double z) {
    keep.emplace_back(new PoseSensorData);
    keep.back()->MagneticX = x;
    keep.back()->MagneticY = y;
    keep.back()->MagneticZ = z;
    list.Add(keep.back().get());
  };
  // Only the first sample survives: the second lies farther off the radius and the third farther
  // off the plane.
  add(1150, 0, 50);
  add(1250, 0, 0);
  add(1000, 0, 150);
  auto out = xy.Filter_ByDistance(&list);
  ASSERT_TRUE(out);
  ASSERT_EQ(out->GetSize(), 1);
  EXPECT_EQ((*out)[0]->MagneticX, 1150);
}

TEST(SampleFilter, AzimuthWindows) {
  CInclineSensor_Filter_XY f;
  std::vector<std::unique_ptr<PoseSensorData>> keep;
  PoseSensorList list;
  // There are 25 samples at 0 to 240 degrees, 10 apart, all marked as turning.
  for (int i = 0; i < 25; ++i) {
    keep.emplace_back(new PoseSensorData);
    keep.back()->SampleAzimuth = i * 10;
    keep.back()->TurnFlag = 1;
    list.Add(keep.back().get());
  }
  auto out = f.Filter_ByAzimuth(&list);
  ASSERT_TRUE(out);
  ASSERT_EQ(out->GetSize(), 24);  // samples 0 to 23: the last never reaches the output
  EXPECT_EQ((*out)[23], keep[23].get());

  // Clearing TurnFlag on samples 2, 5 and 7 breaks the first window.
  for (int i : {2, 5, 7}) keep[static_cast<size_t>(i)]->TurnFlag = 0;
  auto out2 = f.Filter_ByAzimuth(&list);
  ASSERT_TRUE(out2);
  EXPECT_NE((*out2)[0], keep[0].get());  // the first window is refused, the next starts at 1
}

// A densely sampled circle is complete exactly when the last of the 72
// sectors gets a sample.
TEST(SampleFilter, DenseCircleCompletesWithLastSector) {
  CInclineSensor_Filter_XY f;
  int added = 0;
  for (int i = 0; i < 720; ++i) {
    double az = i * 0.5 + 0.25;  // never on a sector boundary
    if (az > 350.0) continue;    // hold back the last two sectors
    double a = az * M_PI / 180;
    f.Add(At(1000 * std::sin(a), 1000 * std::cos(a)));
    ++added;
  }
  f.Filter();
  EXPECT_EQ(f.IsRecordOK(), 0);
  // 70 of 72 sectors is reported as an integer percent.
  EXPECT_EQ(f.GetRecordRate(), 97);  // 70 of 72 sectors
  for (double az : {352.25, 357.25}) {
    double a = az * M_PI / 180;
    f.Add(At(1000 * std::sin(a), 1000 * std::cos(a)));
  }
  f.Filter();
  EXPECT_EQ(f.IsRecordOK(), 1);
  EXPECT_EQ(f.GetRecordRate(), 100);
}

}  // namespace
