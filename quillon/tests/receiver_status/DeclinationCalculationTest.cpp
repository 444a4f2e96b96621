// The bias measurement on a synthetic recording: a mark, the pole upright
// on it, then leaning 30 degrees in four headings with its tip on the mark,
// the sensor reading a magnetic heading 3.2 degrees off the true one.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DeclinationRecording.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "receiver/DeviceMagneticDeclinationDlg.h"
#include "receiver/MagneticDeclinationMath.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
using namespace declinationtest;
constexpr double kPole = 2.0, kBiasA = 3.2;

class Declination : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    log_ = uitest::DeviceRoot() / "Application Data" / "Debug_MagneticDeclination.txt";
    fs::create_directories(log_.parent_path());
    fs::remove(log_);
    dlg.m_dAntennaHeight = kPole;
  }
  // The recording; shift moves every tilted antenna of one group sideways.
  void Record(int shiftedGroup = -1, double shift = 0) {
    const xyhCoord mark = GaussProjection(kMarkB, kMarkL, kMarkH, 114);
    for (int i = 0; i < 10; ++i) {
      CGPSPositionData fix;
      fix.Valid = 1;
      fix.Position = BLHCoord{kMarkB, kMarkL, kMarkH + kPole};
      dlg.m_arrCenter.Add(fix);
    }
    for (int i = 0; i < 40; ++i) {
      const int g = i / 10;
      SensorRecord s{};
      // About 30 degrees of lean, a little different each time.
      s.Pitch = 21 + 0.1 * (i % 10);
      s.Roll = 21.5 - 0.05 * (i % 10);
      const double field = (g * 90 + 7 * (i % 10)) * kRad;
      s.MagneticX = 400 * std::cos(field);
      s.MagneticY = 400 * std::sin(field);
      s.MagneticZ = -300;
      s.Magnetic2X = 380 * std::cos(field + 0.3);
      s.Magnetic2Y = 380 * std::sin(field + 0.3);
      s.Magnetic2Z = -310;
      // The headings as the frame computes them with no bias.
      CInclineSensor_Position fresh;
      PoseSensorData sample;
      sample.Pitch = s.Pitch, sample.Roll = s.Roll;
      sample.MagneticX = s.MagneticX, sample.MagneticY = s.MagneticY, sample.MagneticZ = s.MagneticZ;
      sample.Magnetic2X = s.Magnetic2X, sample.Magnetic2Y = s.Magnetic2Y, sample.Magnetic2Z = s.Magnetic2Z;
      xyhCoordinate tip{};
      ASSERT_TRUE(fresh.Position(sample, kPole, tip));
      s.Yaw = sample.Yaw;
      s.Yaw2 = sample.Yaw2;
      const double az = (Projection(fresh, s.Pitch, s.Roll, s.Yaw) - kBiasA) * kRad;
      const double beta = fresh.GetAngleofPoletoHorizontal(s.Pitch, s.Roll) * kRad;
      double x = mark.x + kPole * std::cos(beta) * std::cos(az), y = mark.y + kPole * std::cos(beta) * std::sin(az);
      if (g == shiftedGroup) y += shift;
      CGPSPositionData fix;
      fix.Valid = 1;
      GridToGeodetic(x, y, fix.Position.B, fix.Position.L);
      fix.Position.H = kMarkH + kPole * std::sin(beta);
      fix.Sensor = s;
      dlg.m_arrIncline.Add(fix);
    }
  }
  std::string Log() {
    std::ifstream in(log_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  CMainFrame frame;
  CDeviceMagneticDeclinationDlg dlg;
  fs::path log_;
};

TEST_F(Declination, RecoversTheBiasWithTipsBackOnTheMark) {
  Record();
  platform::testing::MessageBoxRecorder boxes;
  boxes.Answer(IDCANCEL);
  EXPECT_TRUE(dlg.CalculateDeclination());
  EXPECT_NEAR(kBiasA, dlg.m_dBiasA, 0.01);
  ASSERT_EQ(1u, boxes.Shown().size());
  EXPECT_EQ(0, boxes.Texts()[0].Find(u"投影改正角为：3.2"));
  EXPECT_EQ(0.0, frame.m_InclineSensor.GetMagneticBiasAngle_A()) << "cancelled: the frame keeps its biases";
  const std::string log = Log();
  EXPECT_EQ(0u, log.find("Center Point: BLH: 30.50000000, 114.30000000, 20.0000,"));
  EXPECT_NE(std::string::npos, log.find("East-9/10,"));
  EXPECT_NE(std::string::npos, log.find("Check:39/40,"));
  EXPECT_NE(std::string::npos, log.find("Average Error:0.000, 0.000, 0.000("));
  EXPECT_NE(std::string::npos, log.find("dMeridianCenter:114.0000"));
}

TEST_F(Declination, TakingTheBiasesSetsThemOnTheFrame) {
  Record();
  platform::testing::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  EXPECT_TRUE(dlg.CalculateDeclination());
  EXPECT_NEAR(kBiasA, frame.m_InclineSensor.GetMagneticBiasAngle_A(), 0.01);
  EXPECT_DOUBLE_EQ(dlg.m_dBiasB, frame.m_InclineSensor.GetMagneticBiasAngle_B());
}

TEST_F(Declination, FailingRecordingsStopWithTheirMessage) {
  platform::testing::MessageBoxRecorder boxes;
  EXPECT_FALSE(dlg.CalculateDeclination()) << "nothing recorded";
  EXPECT_TRUE(boxes.Shown().empty());

  // One group 10.5 m away: left out of the groups, so one is empty.
  Record(3, 10.5);
  EXPECT_FALSE(dlg.CalculateDeclination());
  ASSERT_EQ(1u, boxes.Texts().size());
  EXPECT_EQ(CString(u"数据有误，请重新采集！"), boxes.Texts()[0]);

  // One group 0.5 m sideways: its azimuths, so its mean, are off by more
  // than 3 degrees.
  boxes.Clear();
  dlg.m_arrCenter.RemoveAll();
  dlg.m_arrIncline.RemoveAll();
  Record(1, 0.5);
  EXPECT_FALSE(dlg.CalculateDeclination());
  ASSERT_EQ(1u, boxes.Texts().size());
  EXPECT_EQ(0, boxes.Texts()[0].Find(u"磁偏角("));
  EXPECT_EQ(0.0, frame.m_InclineSensor.GetMagneticBiasAngle_A());
}

}  // namespace
