// The localisation run from the screen's Calculate button: each conversion
// mode on pairs made by PROJ from known parameters, against numpy's least
// squares and cct's recomputation, and the run's questions and messages.
#include <cmath>
#include <sstream>

#include "LocalisationFixture.h"
#include "coordsys/ConvertControlLibraryDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "support/UiHarness.h"

namespace {

using loctest::Control;
using loctest::kArcSec;
using loctest::Num;
using loctest::Truth;
using platform::testing::MessageBoxRecorder;

// Rigorous-model truth (Mode 1, as SevenParametersOnlyRecoverTheHelmertStep checks). The fields
// are Use, Mode, three shifts in metres, three rotations in radians, then the scale K.
const CoordinateSystem_SevenParameter kSevenRigorous{1, 1, -112.5, 134.25, 96.0, 2.1 * kArcSec, -3.4 * kArcSec,
                                                      5.2 * kArcSec, 4.5e-6};
// Linear-model truth (Mode 0), with smaller shifts and rotations.
const CoordinateSystem_SevenParameter kSevenLinear{1, 0, 60.0, -40.0, 25.0, 1.0 * kArcSec, -1.5 * kArcSec,
                                                    2.0 * kArcSec, 3e-6};

// What the screen held after Calculate, copied before the screen closes.
struct RunResult {
  // m_bCalculated is 1 after a solve, and 0 when the run stopped, either with a message or
  // silently.
  int calculated = 0;
  CoordinateSystem_Parameter system;
  std::vector<ControlCoordinateLibraryData> pairs;
  std::vector<CString> residualTexts;  // column 8 of the rows
};

class Run : public loctest::LocalisationFrame {
 protected:
  Run() : LocalisationFrame("loc_run") {}

  // Names the pairs P1 to Pn, all with the same two use flags.
  std::vector<ControlCoordinateLibraryData> Pairs(const std::vector<Control>& controls, int useH = 1, int useV = 1) {
    std::vector<ControlCoordinateLibraryData> pairs;
    for (size_t i = 0; i < controls.size(); ++i)
      pairs.push_back(loctest::Pair(controls[i], CString::FromUtf8("P" + std::to_string(i + 1)), useH, useV));
    return pairs;
  }

  // Opens the screen on the stored pairs and options, taps Calculate and
  // closes without handing anything to the project.
  RunResult Calculate(const std::vector<ControlCoordinateLibraryData>& pairs,
                      const CoordinateSystem_ConvertCalculateParameter& option) {
    // Stored before RunModal opens the screen, which starts from the stored pairs and options.
    StorePairs(pairs);
    StoreOptions(option);
    CConvertControlLibraryDlg dlg;
    RunResult r;
    uitest::RunModal(dlg, [&] {
      // 1034 is the Calculate button.
      uitest::Click(&dlg, 1034);
      r.calculated = dlg.m_bCalculated;
      r.system = dlg.m_CalculatePar;
      for (INT_PTR i = 0; i < dlg.m_ConvertControlLibrary.m_ControlList.GetSize(); ++i)
        r.pairs.push_back(dlg.m_ConvertControlLibrary.m_ControlList[i]);
      for (int row = 0; row < dlg.m_List.GetItemCount(); ++row) r.residualTexts.push_back(dlg.m_List.GetItemText(row, 8));
      dlg.EndDialog(IDCANCEL);
    });
    return r;
  }

  // Modes as the tests use them: 0 is plane and height with no datum step, 1 is seven parameters
  // then plane, and 2 is seven parameters only. The other arguments pick the seven- and
  // four-parameter models and the height fitting mode.
  static CoordinateSystem_ConvertCalculateParameter Option(int mode, int sevenModel = 0, int fourModel = 0,
                                                           int fit = 3) {
    CoordinateSystem_ConvertCalculateParameter p;
    p.ConvertMode = mode;
    p.Mode_SevenPar = sevenModel;
    p.Mode_FourPar = fourModel;
    p.HeightFittingMode = fit;
    return p;
  }
};

TEST_F(Run, SevenParametersOnlyRecoverTheHelmertStep) {
  if (!loctest::RequirePeer("cct")) return;
  Truth truth;
  truth.Seven = kSevenRigorous;
  for (int n : {3, 5, 10}) {
    // A fresh recorder for each count, so Texts holds only this run's boxes.
    MessageBoxRecorder boxes;
    boxes.Answer(IDCANCEL);  // no report
    const RunResult r = Calculate(Pairs(loctest::Synthesise(truth, n, 100 + n)), Option(2, 1));
    ASSERT_EQ(r.calculated, 1) << n;
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], CString(u"是否查看当前计算参数报告?"));
    const CoordinateSystem_SevenParameter& s = r.system.SevenPar;
    EXPECT_EQ(s.Use, 1);
    EXPECT_EQ(s.Mode, 1);
    // Over 40 km a shift trades for a rotation times the earth's radius
    // (1e-12 rad is 6e-6 m). The solve itself gives the shifts to 1e-6 m
    // from exact pairs (cartwell's tests); here the pairs' local points come
    // back through the grid's inverse, which puts latitudes 33 um north of
    // PROJ's at 36 N, and that alone moves the shifts by up to 5e-5 m.
    EXPECT_NEAR(s.DX, kSevenRigorous.DX, 1e-4) << n;
    EXPECT_NEAR(s.DY, kSevenRigorous.DY, 1e-4) << n;
    EXPECT_NEAR(s.DZ, kSevenRigorous.DZ, 1e-4) << n;
    // 1e-11 rad over the earth's radius is about 6e-5 m, the same order as the 1e-4 m allowed on
    // the shifts.
    EXPECT_NEAR(s.RX, kSevenRigorous.RX, 1e-11) << n;
    EXPECT_NEAR(s.RY, kSevenRigorous.RY, 1e-11) << n;
    EXPECT_NEAR(s.RZ, kSevenRigorous.RZ, 1e-11) << n;
    EXPECT_NEAR(s.K, kSevenRigorous.K, 1e-9) << n;
    // The seven-only mode leaves the plane step unused.
    EXPECT_EQ(r.system.FourPar.Use, 0);
    for (const auto& p : r.pairs) EXPECT_LT(p.ResidualH, 1e-4) << n;
  }
}

TEST_F(Run, LinearSevenParametersEqualNumpyLeastSquares) {
  if (!loctest::RequirePeer("cct") || !loctest::RequirePeer("python3")) return;
  Truth truth;
  truth.Seven = kSevenLinear;
  const auto controls = loctest::Synthesise(truth, 8, 7, 0.005);
  MessageBoxRecorder boxes;
  boxes.Answer(IDCANCEL);
  const RunResult r = Calculate(Pairs(controls), Option(2, 0));
  ASSERT_EQ(r.calculated, 1);
  // Source: WGS 84 earth-centred; target: the local grid point taken back
  // to Krassovsky geodetic by cct (inverse projection), then earth-centred.
  std::vector<std::string> grid, wgs;
  // Each control gives two lines in cct's four-column form with zero time: a grid line from the
  // pair's stored East, North and Height strings, and a WGS 84 line.
  for (const Control& c : controls) {
    const ControlCoordinateLibraryData d = loctest::Pair(c, u"P");
    grid.push_back(CString(d.East).ToUtf8() + " " + CString(d.North).ToUtf8() + " " + CString(d.Height).ToUtf8() + " 0");
    wgs.push_back(Num(c.lon) + " " + Num(c.lat) + " " + Num(c.H) + " 0");
  }
  const auto target = loctest::RunPeer(
      "cct -d 10 +proj=pipeline +step +inv +proj=tmerc +lon_0=117 +k_0=1 +x_0=500000 +a=6378245 +rf=298.3 "
      "+step +proj=cart +a=6378245 +rf=298.3",
      grid);
  const auto source = loctest::RunPeer("cct -d 10 +proj=cart +ellps=WGS84", wgs);
  ASSERT_EQ(target.size(), controls.size());
  ASSERT_EQ(source.size(), controls.size());
  std::ostringstream py;
  // Three rows per point, for unknowns dx, dy, dz, k, rx, ry, rz. They read dx + kX − Z·ry + Y·rz
  // = tx − X, dy + kY + Z·rx − X·rz = ty − Y, and dz + kZ − Y·rx + X·ry = tz − Z.
  py << "import numpy as np\nrows=[];L=[]\n";
  for (size_t i = 0; i < controls.size(); ++i) {
    py << "X,Y,Z,tx,ty,tz=" << Num(source[i][0]) << "," << Num(source[i][1]) << "," << Num(source[i][2]) << ","
       << Num(target[i][0]) << "," << Num(target[i][1]) << "," << Num(target[i][2]) << "\n"
       << "rows+=[[1,0,0,X,0,-Z,Y],[0,1,0,Y,Z,0,-X],[0,0,1,Z,-Y,X,0]];L+=[tx-X,ty-Y,tz-Z]\n";
  }
  // %.17g prints each double with enough digits to read back exactly, one value per line.
  py << "p=np.linalg.lstsq(np.array(rows),np.array(L),rcond=None)[0]\nfor v in p: print('%.17g' % v)\n";
  const auto ref = loctest::RunPython(py.str());
  ASSERT_EQ(ref.size(), 7u);
  const CoordinateSystem_SevenParameter& s = r.system.SevenPar;
  EXPECT_EQ(s.Mode, 0);
  // Reordered to the unknowns' order, with K fourth, so that index i lines up with ref[i].
  const double got[7] = {s.DX, s.DY, s.DZ, s.K, s.RX, s.RY, s.RZ};
  // Shifts and rotations nearly trade for each other over 40 km: the two
  // solvers agree to the millimetre on shifts, 1e-10 on the rest.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], ref[i][0], 1e-3) << i;
  for (int i = 3; i < 7; ++i) EXPECT_NEAR(got[i], ref[i][0], 1e-10) << i;
}

TEST_F(Run, PlaneAndHeightEqualNumpyLeastSquares) {
  if (!loctest::RequirePeer("cct") || !loctest::RequirePeer("python3")) return;
  Truth truth;
  truth.Plane = true;
  truth.Rotation = 0.0012;
  truth.Scale = 1.000025;
  truth.ShiftNorth = -35.5;
  truth.ShiftEast = 12.25;
  truth.Height = true;
  truth.A = -8.5;
  truth.BNorth = 0.02;
  truth.CEast = -0.013;
  // Five and ten pairs, in plane mode 0 with height fitting mode 1.
  for (int n : {5, 10}) {
    const auto controls = loctest::Synthesise(truth, n, 50 + n, 0.005);
    MessageBoxRecorder boxes;
    boxes.Answer(IDCANCEL);
    const RunResult r = Calculate(Pairs(controls), Option(0, 0, 0, 1));
    ASSERT_EQ(r.calculated, 1) << n;
    EXPECT_EQ(boxes.Texts().size(), 1u);  // the report question alone
    // The grid the plane step starts from: WGS 84 latitude and longitude
    // projected as they are (no datum step in this mode).
    std::vector<std::string> wgs;
    // Built once per count; used here for the grid and again below for the residual check.
    for (const Control& c : controls) wgs.push_back(Num(c.lon) + " " + Num(c.lat) + " " + Num(c.H) + " 0");
    const auto grid =
        loctest::RunPeer("cct -d 10 +proj=tmerc +lon_0=117 +k_0=1 +x_0=500000 +a=6378245 +rf=298.3", wgs);
    ASSERT_EQ(grid.size(), controls.size());
    std::ostringstream py;
    py << "import numpy as np\nS=np.array([";
    // cct rows are east, north, height; S keeps north, east, height, like T.
    for (const auto& g : grid) py << "[" << Num(g[1]) << "," << Num(g[0]) << "," << Num(g[2]) << "],";
    py << "])\nT=np.array([";
    for (size_t i = 0; i < controls.size(); ++i) {
      const ControlCoordinateLibraryData d = loctest::Pair(controls[i], u"P");
      py << "[" << CString(d.North).ToUtf8() << "," << CString(d.East).ToUtf8() << "," << CString(d.Height).ToUtf8()
         << "],";
    }
    // Similarity about the sources' mean: known = org + C + k R (source - org).
    py << "])\no=S[:,:2].mean(axis=0);sx=S[:,0]-o[0];sy=S[:,1]-o[1]\n"
          "A=np.zeros((2*len(S),4));L=np.zeros(2*len(S))\n"
          "A[0::2]=np.c_[sx,-sy,np.ones_like(sx),np.zeros_like(sx)];L[0::2]=T[:,0]\n"
          "A[1::2]=np.c_[sy,sx,np.zeros_like(sx),np.ones_like(sx)];L[1::2]=T[:,1]\n"
          "c,s,tx,ty=np.linalg.lstsq(A,L,rcond=None)[0]\n"
          "print('%.17g' % np.arctan2(s,c));print('%.17g' % np.hypot(s,c))\n"
          "print('%.17g' % (tx-o[0]));print('%.17g' % (ty-o[1]));print('%.17g' % o[0]);print('%.17g' % o[1])\n"
          // The height surface the converter takes away: grid h - known h
          // over the known points' offsets from their mean.
          "x0=T[:,0].mean();y0=T[:,1].mean()\n"
          "B=np.c_[np.ones(len(T)),T[:,0]-x0,T[:,1]-y0]\n"
          "a=np.linalg.lstsq(B,S[:,2]-T[:,2],rcond=None)[0]\n"
          "for v in list(a)+[x0,y0]: print('%.17g' % v)\n";
    const auto ref = loctest::RunPython(py.str());
    // Eleven values in print order: Ca, Ck, Cx, Cy, Orgx, Orgy, a0, a1, a2, x0, y0. lstsq returns
    // an absolute offset, so Cx = tx − o0. For example, with c = 1, s = 0 and every source moved
    // 10 m north, tx = o0 + 10 and Cx = 10.
    ASSERT_EQ(ref.size(), 11u);
    const CoordinateSystem_FourParameter& f = r.system.FourPar;
    EXPECT_EQ(f.Use, 1);
    // cct's projection and ours differ by micrometres: 2e-9 rad is 40 um at 20 km.
    EXPECT_NEAR(f.Ca, ref[0][0], 2e-9) << n;
    EXPECT_NEAR(f.Ck, ref[1][0], 1e-10) << n;
    EXPECT_NEAR(f.Cx, ref[2][0], 1e-4) << n;
    EXPECT_NEAR(f.Cy, ref[3][0], 1e-4) << n;
    // Orgx and Orgy are the sources' mean, in S's north, east order.
    EXPECT_NEAR(f.Orgx, ref[4][0], 1e-6) << n;
    EXPECT_NEAR(f.Orgy, ref[5][0], 1e-6) << n;
    const CoordinateSystem_HeightFittingParameter& h = r.system.HeightFittingPar;
    EXPECT_EQ(h.Use, 1);
    // a1 multiplies the north offset from x0 and a2 the east offset from y0, as both the B columns
    // and the zoff step below have them.
    EXPECT_NEAR(h.a0, ref[6][0], 1e-8) << n;
    EXPECT_NEAR(h.a1, ref[7][0], 1e-12) << n;
    EXPECT_NEAR(h.a2, ref[8][0], 1e-12) << n;
    EXPECT_NEAR(h.x0, ref[9][0], 1e-6) << n;
    EXPECT_NEAR(h.y0, ref[10][0], 1e-6) << n;
    // Plane mode leaves the seven parameters unused.
    EXPECT_EQ(r.system.SevenPar.Use, 0);

    // The refilled list's residuals are what cct gives with these parameters.
    const double c = f.Ck * std::cos(f.Ca), s = f.Ck * std::sin(f.Ca);
    const std::string pipe =
        "+proj=pipeline +step +proj=tmerc +lon_0=117 +k_0=1 +x_0=500000 +a=6378245 +rf=298.3 +step +proj=affine +xoff=" +
        Num(f.Orgy + f.Cy - (s * f.Orgx + c * f.Orgy)) + " +yoff=" + Num(f.Orgx + f.Cx - (c * f.Orgx - s * f.Orgy)) +
        " +s11=" + Num(c) + " +s12=" + Num(s) + " +s21=" + Num(-s) + " +s22=" + Num(c) +
        " +step +proj=affine +zoff=" + Num(-h.a0 + h.a1 * h.x0 + h.a2 * h.y0) + " +s31=" + Num(-h.a2) +
        " +s32=" + Num(-h.a1);
    const auto mapped = loctest::RunPeer("cct -d 10 " + pipe, wgs);
    ASSERT_EQ(mapped.size(), r.pairs.size());
    for (size_t i = 0; i < r.pairs.size(); ++i) {
      // cct's mapped row is east, north, height. ResidualH is the horizontal distance from the
      // known point, and ResidualV is the computed height minus the known height.
      const double dx = _tstof(r.pairs[i].North) - mapped[i][1], dy = _tstof(r.pairs[i].East) - mapped[i][0];
      EXPECT_NEAR(r.pairs[i].ResidualH, std::hypot(dx, dy), 1e-6) << n << " " << i;
      EXPECT_NEAR(r.pairs[i].ResidualV, mapped[i][2] - _tstof(r.pairs[i].Height), 1e-6) << n << " " << i;
      CString shown;
      // The list shows ResidualH with four decimals.
      shown.Format(u"%.4f", r.pairs[i].ResidualH);
      EXPECT_EQ(r.residualTexts[i], shown);
    }
    // ... and what was shown is what was stored.
    CConvertControlLibrary stored;
    // Re-read through the device path of the project's Config folder; ReadControlFile gives 1 on
    // success here.
    ASSERT_EQ(stored.ReadControlFile(Device("Site\\Config\\ConvertPoint.CP")), 1);
    ASSERT_EQ(stored.m_ControlList.GetSize(), n);
    CString a, b;
    // Compared at four decimals, the list's precision.
    a.Format(u"%.4f", stored.m_ControlList[0].ResidualV);
    b.Format(u"%.4f", r.pairs[0].ResidualV);
    EXPECT_EQ(a, b);
  }
}

// The truth has both a datum step and a plane step. The same pairs go first through seven-only
// mode, then through mode 1.
TEST_F(Run, SevenThenPlaneKeepsTheNewSevenParameters) {
  if (!loctest::RequirePeer("cct")) return;
  Truth truth;
  truth.Seven = kSevenRigorous;
  truth.Plane = true;
  truth.Rotation = 0.0004;
  truth.Scale = 1.00001;
  truth.ShiftNorth = 3.0;
  const auto pairs = Pairs(loctest::Synthesise(truth, 6, 21, 0.005));
  MessageBoxRecorder boxes;
  boxes.Answer(IDCANCEL);
  const RunResult seven = Calculate(pairs, Option(2, 1));
  // Each run asks the report question, so each needs its own queued answer.
  boxes.Answer(IDCANCEL);
  const RunResult both = Calculate(pairs, Option(1, 1));
  ASSERT_EQ(both.calculated, 1);
  EXPECT_EQ(both.system.SevenPar.Use, 1);
  // DX and RZ from mode 1 must equal mode 2's exactly on the same pairs.
  EXPECT_EQ(both.system.SevenPar.DX, seven.system.SevenPar.DX);
  EXPECT_EQ(both.system.SevenPar.RZ, seven.system.SevenPar.RZ);
  EXPECT_EQ(both.system.FourPar.Use, 1);
  EXPECT_EQ(both.system.HeightFittingPar.Use, 1);
  // The plane step after the datum step leaves under 3 cm.
  for (const auto& p : both.pairs) EXPECT_LT(p.ResidualH, 0.03);
}

TEST_F(Run, OnePairShiftsAndTwoPairsAverageTheHeight) {
  if (!loctest::RequirePeer("cct")) return;
  Truth truth;
  truth.Plane = true;
  truth.ShiftNorth = 10.0;
  truth.Height = true;
  truth.A = 4.0;
  const auto controls = loctest::Synthesise(truth, 2, 3);
  MessageBoxRecorder boxes;
  boxes.Answer(IDCANCEL);
  // A single pair gives a shift correction instead of four parameters. Dx picks up the 10 m north
  // shift and Dh the 4 m height constant.
  const RunResult one = Calculate(Pairs({controls[0]}), Option(0));
  ASSERT_EQ(one.calculated, 1);
  EXPECT_EQ(one.system.CorrectPar.Use, 1);
  EXPECT_EQ(one.system.FourPar.Use, 0);
  EXPECT_NEAR(one.system.CorrectPar.Dx, 10.0, 1e-6);
  EXPECT_NEAR(one.system.CorrectPar.Dh, 4.0, 1e-6);
  boxes.Answer(IDCANCEL);
  auto two = Pairs(controls);
  two[1].UseH = 0;  // one plane pair, two height pairs
  // The second pair's height is raised by 1 m, so the mean over the two height pairs is (4 + 5) /
  // 2 = 4.5.
  two[1].Height.Format(u"%.10f", _tstof(two[1].Height) + 1.0);
  const RunResult mean = Calculate(two, Option(0));
  ASSERT_EQ(mean.calculated, 1);
  EXPECT_NEAR(mean.system.CorrectPar.Dh, 4.5, 1e-6);
  // Two height pairs give a mean, not a fitted surface.
  EXPECT_EQ(mean.system.HeightFittingPar.Use, 0);
}

TEST_F(Run, SevenParameterModesNeedThreePairsInTheList) {
  if (!loctest::RequirePeer("cct")) return;
  Truth truth;
  truth.Seven = kSevenRigorous;
  const auto controls = loctest::Synthesise(truth, 3, 5);
  // Modes 1 and 2 both solve seven parameters, so both need three pairs.
  for (int mode : {1, 2}) {
    MessageBoxRecorder boxes;
    const auto two = Pairs({controls[0], controls[1]});
    StorePairs(two);
    // Captured after storing the same pairs that Calculate stores again, so any later difference
    // comes from the run itself.
    const std::string before = loctest::ReadBytes(Config("ConvertPoint.CP"));
    const RunResult r = Calculate(two, Option(mode));
    EXPECT_EQ(r.calculated, 0);
    ASSERT_EQ(boxes.Texts().size(), 1u) << mode;
    EXPECT_EQ(boxes.Texts()[0], CString(u"计算七参数,控制点不能少于三个！"));
    EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Info"));
    // The refused run leaves the pair file as it was.
    EXPECT_EQ(loctest::ReadBytes(Config("ConvertPoint.CP")), before);
  }
  // Three in the list, one of them unused: no message; the solution decides.
  MessageBoxRecorder boxes;
  boxes.Answer(IDCANCEL);
  auto three = Pairs(controls);
  // UseV 0 on the third pair: the count is taken over list entries, not over pairs in use.
  three[2].UseV = 0;
  const RunResult r = Calculate(three, Option(2));
  EXPECT_EQ(r.calculated, 1);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"是否查看当前计算参数报告?"));
}

TEST_F(Run, PlaneModeAsksToKeepSevenParametersOnlyWhenTheSystemHasThem) {
  if (!loctest::RequirePeer("cct")) return;
  Truth truth;
  truth.Seven = kSevenRigorous;
  const auto pairs = Pairs(loctest::Synthesise(truth, 4, 8));
  {
    MessageBoxRecorder boxes;
    boxes.Answer(IDCANCEL);
    // The frame's system does not use seven parameters yet, so only the report question appears.
    const RunResult r = Calculate(pairs, Option(0));
    ASSERT_EQ(boxes.Texts().size(), 1u);  // no keep question
    EXPECT_EQ(r.system.SevenPar.Use, 0);
  }
  CoordinateSystem_Parameter withSeven = loctest::SiteSystem();
  withSeven.SevenPar = kSevenRigorous;
  // The dialog takes the frame's coordinate system as the original one, now with seven parameters
  // in use.
  frame_.m_CoordinateSystem.SetCoordinateSystemPar(withSeven);
  for (int answer : {IDOK, IDCANCEL}) {
    MessageBoxRecorder boxes;
    // Answers are consumed in order: first the keep question, then the report question.
    boxes.Answer(answer);
    boxes.Answer(IDCANCEL);
    const RunResult r = Calculate(pairs, Option(0));
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[0], CString(u"原坐标系统中已经使用七参数，是否保留使用？"));
    EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
    // IDOK keeps the system's seven parameters; IDCANCEL drops them.
    EXPECT_EQ(r.system.SevenPar.Use, answer == IDOK ? 1 : 0);
    // Kept, the true seven parameters leave only millimetres for the plane step.
    if (answer == IDOK) {
      for (const auto& p : r.pairs) EXPECT_LT(p.ResidualH, 0.01);
    }
  }
}

TEST_F(Run, NothingSolvableEndsSilentlyAndKeepsTheList) {
  if (!loctest::RequirePeer("cct")) return;
  Truth truth;
  // No truth parameters and both use flags 0 on every pair, so nothing can be solved.
  auto pairs = Pairs(loctest::Synthesise(truth, 4, 9), 0, 0);
  // A residual set beforehand must come back untouched, which shows the list was not refilled.
  pairs[0].ResidualH = 0.5;
  StorePairs(pairs);
  const std::string before = loctest::ReadBytes(Config("ConvertPoint.CP"));
  MessageBoxRecorder boxes;
  const RunResult r = Calculate(pairs, Option(0));
  EXPECT_EQ(r.calculated, 0);
  // No box at all: neither a message nor the report question.
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(r.pairs[0].ResidualH, 0.5);
  EXPECT_EQ(loctest::ReadBytes(Config("ConvertPoint.CP")), before);
}

}  // namespace
