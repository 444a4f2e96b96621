// Tilt compensation on the fix road: a tilted pole modelled in numpy gives
// the sensor sentence and the pole-tip offsets; the frame's corrected
// position must equal PROJ's cct pipeline applied with numpy's offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/DeviceRootFixture.h"
#include "common/PromptDlg.h"
#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "tiltwise/InclineSensor_Position.h"
#include "shell/FixFields.h"
#include "shell/MainFrame.h"
#include "ShellTestSupport.h"

namespace {

using shelltest::RunCommand;

// One epoch of the recorded log (its GGA and RMC), sent after each sensor
// sentence so that the fix carries the sample.
const char* const kEpoch =
    "$GNRMC,003956.00,A,4552.65403,S,17030.00668,E,0.025,,120419,,,A,V*07\r\n"
    "$GNGGA,003956.00,4552.65403,S,17030.00668,E,1,12,0.64,14.2,M,1.8,M,,*56\r\n";

// The answer of a receiver with a tilt sensor, and a magnetometer
// calibration of unit scale for both sensors.
const char* const kSensorModel = "@GNSS,GET,SENSOR.INFO.MODEL,OK,TILT-SENSOR\r\n";
const char* const kUnitCalibration =
    "@GNSS,GET,SENSOR.PARAMETER,OK,0@1@0@0@1@0@0@0@0@1@0@0@1@0@0@0@0@0@0@0@0\r\n";

// The pole model. Pitch p and roll r tilt the sensor's x and y axes; psi is
// the heading of its x axis. The tip lies along x cross y (the model the
// tilt library's own tests use). The magnetometer reading is the one whose
// tilt-compensated horizontal field points along psi. A row either gives
// psi and the pole length, or the wanted offsets (north, east), for which
// psi and the length are solved.
const char* const kModel = R"py(
import sys, numpy as np
def tip(p, r, psi):
    P, Q, H = np.radians([p, r, psi])
    x = np.array([np.cos(P)*np.cos(H), np.cos(P)*np.sin(H), np.sin(P)])
    h1 = np.array([np.cos(H), np.sin(H), 0.0]); h2 = np.array([-np.sin(H), np.cos(H), 0.0])
    a = -np.sin(Q)*np.tan(P); b = -np.sqrt(1 - np.sin(Q)**2 - a*a)
    y = a*h1 + b*h2 + np.sin(Q)*np.array([0, 0, 1.0])
    return np.cross(x, y)
def magnetometer(p, r, psi):
    u, s, H = np.radians([p, r, psi]); k = 30000.0
    y = -np.sin(H)/np.cos(s)
    x = (np.cos(H) - y*np.sin(u)*np.sin(s))/np.cos(u)
    return k*x, -k*y, 0.0
for line in sys.stdin:
    kind, p, r, a, b = line.split(); p, r, a, b = map(float, (p, r, a, b))
    if kind == 'offset':
        t0 = tip(p, r, 0.0)
        horizontal = np.hypot(t0[0], t0[1])
        psi = (np.degrees(np.arctan2(b, a) - np.arctan2(t0[1], t0[0]))) % 360.0
        # a hair long, so that rounding never leaves the offset below what is asked
        length = np.hypot(a, b)/horizontal*(1 + 1e-13)
    else:
        psi, length = a, b
    t = tip(p, r, psi)
    mx, my, mz = magnetometer(p, r, psi)
    body = 'SENSOR,0.0,0.0,0.0,%.10f,%.10f,0.0,%.10f,%.10f,%.10f,%.10f,%.10f,%.10f,0,0,0' % (
        p, r, mx, my, mz, -mx, -my, mz)
    sum = 0
    for c in body: sum ^= ord(c)
    print('$%s*%02X %.12f %.12f %.12f %.12f' % (body, sum, length, length*t[0], length*t[1], length*t[2]))
)py";

struct PoleCase {
  std::string sentence;
  double length, north, east, up;  // numpy's offsets of the tip from the antenna
};

// The script goes in the test's own folder: ctest runs the tests of this
// program side by side, and one shared file would be truncated by one test
// while another's python reads it (no rows, or a half script).
std::vector<PoleCase> ModelCases(const std::filesystem::path& folder, const std::string& rows) {
  const std::string script = (folder / "pole_model.py").string();
  std::ofstream(script) << kModel;
  int status = -1;
  std::istringstream out(RunCommand("printf '" + rows + "' | /usr/bin/python3 " + script, &status));
  EXPECT_EQ(status, 0) << "numpy is needed (/usr/bin/python3)";
  std::vector<PoleCase> cases;
  PoleCase c;
  while (out >> c.sentence >> c.length >> c.north >> c.east >> c.up) cases.push_back(c);
  return cases;
}

std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  std::istringstream in(text);
  double v;
  while (in >> v) out.push_back(v);
  return out;
}

// The position cct gives for a plane shift at the position (the correction
// rule's local plane: transverse Mercator centred on the longitude).
BLHCoord ShiftedByCct(const BLHCoord& raw, double north, double east) {
  char command[1024];
  std::snprintf(command, sizeof command,
                "echo '%.12f %.12f %.6f 0' | cct -d 12 +proj=pipeline +step +proj=tmerc +lon_0=%.12f +x_0=500000 "
                "+ellps=WGS84 +step +proj=affine +xoff=%.9f +yoff=%.9f +step +inv +proj=tmerc +lon_0=%.12f "
                "+x_0=500000 +ellps=WGS84",
                raw.L, raw.B, raw.H, raw.L, east, north, raw.L);
  const auto v = Numbers(RunCommand(command));
  if (v.size() < 3) {
    ADD_FAILURE() << "cct failed: " << command;
    return raw;
  }
  return BLHCoord{v[1], v[0], v[2]};
}

class TiltRoadTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    shelltest::EnsureApp();
    int status = -1;
    RunCommand("command -v cct >/dev/null", &status);
    ASSERT_EQ(status, 0) << "PROJ's cct is needed (proj-bin)";
    frame = std::make_unique<CMainFrame>();
    Config_GPSParameter par;
    par.InstrumentType = 0;
    frame->m_GPSConfig.SetGPSParameter(par);
    ASSERT_EQ(frame->m_GPSManage.SetGPSPar(par), 1);
    WorkOption option = frame->m_Project.GetWorkOption();
    option.CompensationType = 2;
    frame->m_Project.SetWorkOption(option);
  }
  void TearDown() override {
    frame.reset();
    DeviceRootTest::TearDown();
  }

  void Send(const std::string& bytes) {
    frame->OnReceiverData(reinterpret_cast<WPARAM>(bytes.data()), static_cast<LPARAM>(bytes.size()));
  }
  // One sensor sample, then one epoch; the fix the position window got.
  CGPSPositionData Fix(const PoleCase& c) {
    Config_Antenna antenna = frame->m_GPSConfig.GetAntenna();
    antenna.AntennaHeight = c.length;
    frame->m_GPSConfig.SetAntenna(antenna);
    shelltest::FixRecorder position;
    frame->m_hWndPosition = position.GetSafeHwnd();
    Send(c.sentence + "\r\n");
    Send(kEpoch);
    frame->m_hWndPosition = nullptr;
    EXPECT_EQ(position.fixes.size(), 1u);
    return position.fixes.empty() ? CGPSPositionData() : position.fixes.back();
  }

  std::unique_ptr<CMainFrame> frame;
};

// 1 mm on the ground, in degrees of latitude (and of longitude at 46 S).
constexpr double kMillimetreDeg = 9e-9;

TEST_F(TiltRoadTest, PoleTipShiftEqualsThePipelineOnTheModelsOffsets) {
  Send(kSensorModel);
  Send(kUnitCalibration);
  ASSERT_TRUE(frame->m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent);
  EXPECT_TRUE(frame->m_bMagneticCalibrated);
  EXPECT_EQ(frame->m_pPromptDlg, nullptr);

  // kept: a 5-degree tilt; offsets just inside the 10 m limit. refused: 10 m
  // north. upright: 89.5 degrees above the horizon, within 0.6 of vertical.
  const auto cases = ModelCases(root_.path(),
      "angle 3 4 100 2.0\\n"
      "offset 20 15 9.99 -9.99\\n"
      "offset 30 0 10.0 0\\n"
      "angle 0.5 0 37 2.0\\n");
  ASSERT_EQ(cases.size(), 4u);
  struct Expect {
    bool kept, shifted;
  } expect[] = {{true, true}, {true, true}, {false, false}, {true, false}};
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i) + ": " + cases[i].sentence);
    const PoleCase& c = cases[i];
    const CGPSPositionData fix = Fix(c);
    CGPSPositionData& f = const_cast<CGPSPositionData&>(fix);
    ASSERT_EQ(FixTiltValid(f), expect[i].kept ? 1 : 0);
    if (expect[i].kept) {
      EXPECT_NEAR(FixTiltOffsetX(f), c.north, 1e-3);
      EXPECT_NEAR(FixTiltOffsetY(f), c.east, 1e-3);
      EXPECT_NEAR(FixTiltOffsetH(f), c.up, 1e-3);
    }
    BLHCoord want = fix.Position;
    if (expect[i].shifted) want = ShiftedByCct(fix.Position, c.north, c.east);
    EXPECT_NEAR(fix.CorrectedPosition.B, want.B, kMillimetreDeg);
    EXPECT_NEAR(fix.CorrectedPosition.L, want.L, kMillimetreDeg);
    // A believed tilt puts the tip below the antenna by the model's height
    // offset; otherwise the antenna height is taken off as usual.
    const double height = expect[i].kept ? fix.Position.H + c.up : fix.Position.H - c.length;
    EXPECT_NEAR(fix.CorrectedPosition.H, height, 1e-3);
  }
}

TEST_F(TiltRoadTest, SolutionTextTellsMovingFromStillAndTheTilt) {
  Send(kSensorModel);
  Send(kUnitCalibration);
  const auto cases = ModelCases(root_.path(), "angle 3 4 100 2.0\\nangle 3 4 100 2.0\\n");
  ASSERT_EQ(cases.size(), 2u);
  const CGPSPositionData first = Fix(cases[0]);
  const CString moving = frame->m_StatusText[PositionStatusText::Solution];
  Fix(cases[1]);  // the same sample again: the pole stands still
  const CString still = frame->m_StatusText[PositionStatusText::Solution];
  EXPECT_EQ(moving, first.PosState + CString(u"(动,5)"));
  EXPECT_EQ(still, first.PosState + CString(u"(静,5)"));
  EXPECT_FALSE(first.PosState.IsEmpty());
}

TEST_F(TiltRoadTest, UncalibratedMagnetometerRaisesThePromptAndMissingFieldsReadZero) {
  Send(kSensorModel);
  Send("@GNSS,GET,SENSOR.PARAMETER,OK,0@0@0@0@0@0@0@0@0@0@0@0@0@0@0@0@0@0@0@0@0\r\n");
  EXPECT_FALSE(frame->m_bMagneticCalibrated);
  ASSERT_NE(frame->m_pPromptDlg, nullptr);
  EXPECT_EQ(frame->m_pPromptDlg->m_strText,
            CString(u"磁北传感器没有校准，如需使用倾斜测量，请校准后使用,不使用倾斜测量，可以忽略该提示，直接使用。"));

  // Fewer than 21 fields: the rest read 0; a calibrated sensor A is enough.
  Send("@GNSS,GET,SENSOR.PARAMETER,OK,0.5@1.25@0@0@1@7@8@9@0@1\r\n");
  EXPECT_TRUE(frame->m_bMagneticCalibrated);
  const Incline_MagneticCorrectParameter a = frame->m_InclineSensor.GetMagneticCorrectPar_A();
  const Incline_MagneticCorrectParameter b = frame->m_InclineSensor.GetMagneticCorrectPar_B();
  EXPECT_DOUBLE_EQ(a.a, 0.5);
  EXPECT_DOUBLE_EQ(a.b, 1.25);
  EXPECT_DOUBLE_EQ(a.x0, 7.0);
  EXPECT_DOUBLE_EQ(a.z0, 9.0);
  EXPECT_DOUBLE_EQ(b.b, 1.0);
  EXPECT_DOUBLE_EQ(b.e, 0.0);
  EXPECT_DOUBLE_EQ(frame->m_InclineSensor.GetMagneticBiasAngle_B(), 0.0);
}

}  // namespace
