// The magnetometer calibration from two whole turns of a model receiver whose
// magnetometers carry known hard- and soft-iron errors
// (magnetometer_model.py): the turns recorded as the user records them, the
// fit against the model, the headings the new calibration gives, the "Yes"
// upload on the scripted receiver and the project's "Incline.cfg".
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include "ReceiverPortRig.h"
#include "common/ProgressDlg.h"
#include "platform/DevicePath.h"
#include "FreshProject.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "receiver/DeviceCalibrateDlg.h"
#include "receiver/SendSensorCalibration.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;

// The model's parameters and its level readings at known headings.
struct MagnetometerModel {
  std::map<std::string, double> par;
  std::vector<std::pair<double, PoseSensorData>> level;
  fs::path log;
  std::string error;
};

MagnetometerModel WriteModel(const fs::path& dir, double roll) {
  MagnetometerModel m;
  m.log = dir / "turns.nmea";
  const fs::path script = platform::testing::SourceDir() / "quillon/tests/receiver_status/magnetometer_model.py";
  std::ostringstream cmd;
  cmd << "/usr/bin/python3 " << script << " " << m.log << " --roll " << roll;
  int status = -1;
  std::istringstream out(platform::testing::RunCommand(cmd.str(), &status));
  if (status != 0) {
    m.error = "magnetometer_model.py failed (python3 with numpy is needed)";
    return m;
  }
  std::string name;
  while (out >> name) {
    if (name == "level") {
      double h;
      PoseSensorData s;
      out >> h >> s.MagneticX >> s.MagneticY >> s.MagneticZ >> s.Magnetic2X >> s.Magnetic2Y >> s.Magnetic2Z;
      m.level.emplace_back(h, s);
    } else {
      out >> m.par[name];
    }
  }
  return m;
}

// Fitted against modelled, each value within tol of its own size (at least 1).
void ExpectParameters(const MagnetometerModel& m, const Incline_MagneticCorrectParameter& fit, const std::string& name,
                      double tolScale, double tolOffset) {
  const std::pair<const char*, double> scales[] = {
      {"a", fit.a}, {"b", fit.b}, {"c", fit.c}, {"d", fit.d}, {"e", fit.e}};
  for (const auto& [key, value] : scales)
    EXPECT_NEAR(m.par.at(name + "." + key), value, tolScale) << name << "." << key;
  const std::pair<const char*, double> offsets[] = {{"x0", fit.x0}, {"y0", fit.y0}, {"z0", fit.z0}};
  for (const auto& [key, value] : offsets)
    EXPECT_NEAR(m.par.at(name + "." + key), value, tolOffset) << name << "." << key;
}

double AngleBetween(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

// Level readings through the calibration give the model's headings: A's x
// axis points along the heading, B (mounted half round) the opposite way.
void ExpectHeadings(const MagnetometerModel& m, CInclineSensor_Position incline, double tol) {
  ASSERT_FALSE(m.level.empty());
  for (auto [heading, sample] : m.level) {
    xyhCoordinate tip;
    ASSERT_EQ(1, incline.Position(sample, 2.0, tip));
    EXPECT_LT(AngleBetween(heading, sample.Yaw), tol) << heading << " A " << sample.Yaw;
    EXPECT_LT(AngleBetween(heading + 180, sample.Yaw2), tol) << heading << " B " << sample.Yaw2;
  }
}

void ExpectSameCalibration(const CInclineSensor_Position& want, const CInclineSensor_Position& got, double tol) {
  for (auto part :
       {&CInclineSensor_Position::GetMagneticCorrectPar_A, &CInclineSensor_Position::GetMagneticCorrectPar_B}) {
    const Incline_MagneticCorrectParameter w = (want.*part)(), g = (got.*part)();
    for (auto v : {&Incline_MagneticCorrectParameter::a, &Incline_MagneticCorrectParameter::b,
                   &Incline_MagneticCorrectParameter::c, &Incline_MagneticCorrectParameter::d,
                   &Incline_MagneticCorrectParameter::e, &Incline_MagneticCorrectParameter::x0,
                   &Incline_MagneticCorrectParameter::y0, &Incline_MagneticCorrectParameter::z0})
      EXPECT_NEAR(w.*v, g.*v, tol);
  }
  const Incline_MagneticTranslationParameter w = want.GetMagneticTranslationPar(), g = got.GetMagneticTranslationPar();
  EXPECT_NEAR(w.dX, g.dX, tol);
  EXPECT_NEAR(w.dY, g.dY, tol);
  EXPECT_NEAR(w.dZ, g.dZ, tol);
  EXPECT_EQ(want.GetMagneticBiasAngle_A(), got.GetMagneticBiasAngle_A());
  EXPECT_EQ(want.GetMagneticBiasAngle_B(), got.GetMagneticBiasAngle_B());
}

bool TurnEnded(const CDeviceCalibrateDlg& dlg, const CInclineSensor_FilterCommon& filter) {
  return filter.IsRecordOK() && !dlg.m_bRecording && dlg.m_nRecordMode == 0;
}

CString Text(CWnd& dlg, int id) {
  CString s;
  dlg.GetDlgItemText(id, s);
  return s;
}

// Both turns ended by themselves and were taken into the fit.
void ExpectTurnsTaken(CDeviceCalibrateDlg& dlg) {
  EXPECT_EQ(CString(u"水平数据赋值完成!"), Text(dlg, 1191));
  EXPECT_EQ(CString(u"竖直数据赋值完成!"), Text(dlg, 1192));
  EXPECT_EQ(CString(u"记录水平数据"), Text(dlg, 1013));
  EXPECT_EQ(CString(u"记录竖直数据"), Text(dlg, 1014));
  EXPECT_TRUE(dlg.GetDlgItem(1006)->IsWindowEnabled());
  PoseSensorData s;
  EXPECT_TRUE(dlg.m_Adjust.Horizontal_Get(19, s)) << "at least 20 samples in the horizontal fit";
  EXPECT_TRUE(dlg.m_Adjust.Vertical_Get(19, s)) << "at least 20 samples in the vertical fit";
}

// The epochs of the model's log, each the bytes the receiver writes at once.
std::vector<std::string> Epochs(const fs::path& log) {
  std::ifstream in(log, std::ios::binary);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("$GPGGA", 0) == 0) out.emplace_back();
    if (!out.empty()) out.back() += line + "\n";
  }
  return out;
}

class CalibrateTurns : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    ASSERT_TRUE(FreshProject(frame, u"MagCal"));
    // A calibration of the day before, with its declination angles.
    frame.m_InclineSensor.SetMagneticBiasAngle_A(3.2);
    frame.m_InclineSensor.SetMagneticBiasAngle_B(-1.7);
  }
  void TearDown() override { uitest::UseScreen(480, 640); }
  // The project's calibration file, empty when there is none.
  std::string ConfigText() const {
    std::ifstream in(platform::MapDevicePath(frame.m_Project.GetConfigPath() + u"\\Incline.cfg"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  platform::testing::TempDir dir;
  CMainFrame frame;
};

// The sensor on its side exactly: both turns are circles, and the fit finds
// the model to the Tiltwise tests' 1e-6. The sentences reach the dialog as
// the frame forwards them; "No" keeps the old calibration and sends nothing.
TEST_F(CalibrateTurns, ExactTurnsRecoverTheModelAtTheSmallScreen) {
  uitest::UseScreen(240, 320);
  const MagnetometerModel model = WriteModel(dir.path(), 90.0);
  ASSERT_TRUE(model.error.empty()) << model.error;
  const std::vector<std::string> epochs = Epochs(model.log);
  ASSERT_GT(epochs.size(), 200u);
  const std::string before = SensorParameterText(frame.m_InclineSensor).ToUtf8();
  const std::string configBefore = ConfigText();
  bool ran = false;
  uitest::OnNextDialog<CDeviceCalibrateDlg>([&](CDeviceCalibrateDlg& dlg) {
    ran = true;
    size_t next = 0;
    auto feedUntil = [&](const std::function<bool()>& done) {
      while (next < epochs.size() && !done()) {
        const std::string& e = epochs[next++];
        if (frame.m_hWndReceiverData)
          ::SendMessage(frame.m_hWndReceiverData, WM_RECEIVER_DATA, reinterpret_cast<WPARAM>(e.data()),
                        static_cast<LPARAM>(e.size()));
      }
      return done();
    };
    uitest::Click(&dlg, 1013);
    ASSERT_TRUE(feedUntil([&] { return TurnEnded(dlg, dlg.m_FilterXY); })) << "horizontal turn incomplete";
    uitest::SaveScreenshot(&dlg, "calibrate_133_horizontal_done_240");
    uitest::Click(&dlg, 1014);
    ASSERT_TRUE(feedUntil([&] { return TurnEnded(dlg, dlg.m_FilterXZ); })) << "vertical turn incomplete";
    uitest::SaveScreenshot(&dlg, "calibrate_133_both_done_240");
    ExpectTurnsTaken(dlg);

    platform::testing::MessageBoxRecorder boxes;
    boxes.Answer(IDNO);
    uitest::Click(&dlg, 1006);
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(CString(u"校准计算成功，确定使用该参数?"), boxes.Texts()[0]);
    EXPECT_EQ(CString(u"Note"), boxes.Shown()[0].caption);
    EXPECT_EQ(dlg.GetSafeHwnd(), frame.m_hWndReceiverData) << "registered again after the calibration";
    ExpectParameters(model, dlg.m_Adjust.GetCorrectPar_A(), "A", 1e-6, 1e-6);
    ExpectParameters(model, dlg.m_Adjust.GetCorrectPar_B(), "B", 1e-6, 1e-6);
    const Incline_MagneticTranslationParameter t = dlg.m_Adjust.GetCoorTrans();
    EXPECT_NEAR(model.par.at("dX"), t.dX, 1e-6);
    EXPECT_NEAR(model.par.at("dY"), t.dY, 1e-6);
    EXPECT_NEAR(model.par.at("dZ"), t.dZ, 1e-6);
    uitest::Click(&dlg, 2);
  });
  RunDeviceCalibrateDlg();
  ASSERT_TRUE(ran);
  EXPECT_EQ(before, SensorParameterText(frame.m_InclineSensor).ToUtf8()) << "\"No\" keeps the old calibration";
  EXPECT_EQ(configBefore, ConfigText()) << "\"No\" leaves \"Incline.cfg\" alone";
}

// The turns as a user records them, sideways at 88 degrees, from the
// scripted receiver on a pty through the receiver manager and the frame at
// five epochs a second; "Yes" puts the fit into the frame, "Incline.cfg" and
// the receiver.
TEST_F(CalibrateTurns, RecordedTurnsOnThePortCalibrateAndUpload) {
  const MagnetometerModel model = WriteModel(dir.path(), 88.0);
  ASSERT_TRUE(model.error.empty()) << model.error;
  ReceiverPortRig rig(frame, true);
  const std::string error = rig.Open();
  ASSERT_TRUE(error.empty()) << error;

  std::unique_ptr<FakeReceiver> rx;
  Incline_MagneticCorrectParameter fitA, fitB;
  Incline_MagneticTranslationParameter fitT;
  bool ran = false, progressStayedOpen = false;
  uitest::OnNextDialog<CDeviceCalibrateDlg>([&](CDeviceCalibrateDlg& dlg) {
    ran = true;
    uitest::Click(&dlg, 1013);
    rx = std::make_unique<FakeReceiver>(
        rig.PeerDevice(), std::vector<std::string>{"--replay", model.log.string(), "--rate", "5", "--duration", "120"});
    ASSERT_TRUE(rx->Ready()) << rx->Error();
    // The level turn lasts 24 s at five epochs a second.
    ASSERT_TRUE(uitest::PumpUntil([&] { return TurnEnded(dlg, dlg.m_FilterXY); }, 60000))
        << "horizontal turn: " << dlg.m_FilterXY.GetRecordRate() << "%";
    uitest::Click(&dlg, 1014);
    ASSERT_TRUE(uitest::PumpUntil([&] { return TurnEnded(dlg, dlg.m_FilterXZ); }, 60000))
        << "vertical turn: " << dlg.m_FilterXZ.GetRecordRate() << "%";
    uitest::SaveScreenshot(&dlg, "calibrate_133_both_done_480");
    ExpectTurnsTaken(dlg);

    platform::testing::MessageBoxRecorder boxes;
    boxes.Answer(IDYES);
    uitest::OnNextDialog<CProgressDlg>([&](CProgressDlg& progress) {
      uitest::PumpUntil([&] { return !progress.m_bRunning; }, 20000);
      progressStayedOpen = progress.IsWindowVisible() != FALSE;
      uitest::Click(&progress, IDOK);
    });
    uitest::Click(&dlg, 1006);
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(CString(u"校准计算成功，确定使用该参数?"), boxes.Texts()[0]);
    fitA = dlg.m_Adjust.GetCorrectPar_A();
    fitB = dlg.m_Adjust.GetCorrectPar_B();
    fitT = dlg.m_Adjust.GetCoorTrans();
    uitest::Click(&dlg, 2);
  });
  RunDeviceCalibrateDlg();
  rig.StopTicking();
  ASSERT_TRUE(ran);
  ASSERT_TRUE(rx);
  EXPECT_TRUE(progressStayedOpen);

  // Two degrees short of the side, the turn is not quite about the sensor's
  // y axis: z sees V cos 88 of the vertical field (its circle's centre moves
  // by that much) and H sin 88 of the horizontal one (e grows by 1/sin 88),
  // and y keeps H cos 88, which leaves a and y0 a little off. Measured: e
  // and z0 as predicted within 2e-6 and 0.03, a within 3e-4, y0 within
  // 0.04, the rest within 2e-5.
  const double side = 88 * std::numbers::pi / 180;
  for (const auto& [name, fit] : {std::pair{"A", fitA}, std::pair{"B", fitB}}) {
    const std::string n = name;
    EXPECT_NEAR(model.par.at(n + ".e") / std::sin(side), fit.e, 1e-5) << n;
    EXPECT_NEAR(model.par.at(n + ".z0") - model.par.at("field.V") * std::cos(side), fit.z0, 0.1) << n;
    EXPECT_NEAR(model.par.at(n + ".a"), fit.a, 1e-3) << n;
    EXPECT_NEAR(model.par.at(n + ".y0"), fit.y0, 0.1) << n;
    EXPECT_NEAR(model.par.at(n + ".b"), fit.b, 1e-4) << n;
    EXPECT_NEAR(model.par.at(n + ".c"), fit.c, 1e-4) << n;
    EXPECT_NEAR(model.par.at(n + ".d"), fit.d, 1e-4) << n;
    EXPECT_NEAR(model.par.at(n + ".x0"), fit.x0, 1e-3) << n;
  }
  EXPECT_NEAR(0, fitT.dX, 1e-3);
  EXPECT_NEAR(0, fitT.dY, 1e-3);
  EXPECT_NEAR(0, fitT.dZ, 1e-3);

  // The frame took the fit and kept its declination angles.
  CInclineSensor_Position& incline = frame.m_InclineSensor;
  EXPECT_EQ(fitA.e, incline.GetMagneticCorrectPar_A().e);
  EXPECT_EQ(fitB.x0, incline.GetMagneticCorrectPar_B().x0);
  EXPECT_EQ(3.2, incline.GetMagneticBiasAngle_A());
  EXPECT_EQ(-1.7, incline.GetMagneticBiasAngle_B());
  CInclineSensor_Position unbiased = incline;
  unbiased.SetMagneticBiasAngle_A(0);
  unbiased.SetMagneticBiasAngle_B(0);
  ExpectHeadings(model, unbiased, 0.1);

  const std::string text = SensorParameterText(incline).ToUtf8();
  ASSERT_TRUE(uitest::PumpUntil([&] { return SensorCommands(*rx).size() >= 3; }));
  const std::vector<std::string> want = {"SET,SENSOR.DISABLE", "SET,SENSOR.PARAMETER," + text, "SET,SENSOR.ENABLE"};
  EXPECT_EQ(want, SensorCommands(*rx));
  // The file keeps ten decimals.
  CInclineSensor_Position back;
  ASSERT_TRUE(back.ConfigRead(frame.m_Project.GetConfigPath() + u"\\Incline.cfg"));
  ExpectSameCalibration(incline, back, 1e-10);
}

}  // namespace
