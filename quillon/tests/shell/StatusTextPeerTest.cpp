// Status texts 6 and 8-19 of each fix against an independent formatter:
// pynmea2 builds the epochs and reads them back, Python formats the texts.
#include <unistd.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/DeviceRootFixture.h"
#include "platform/testing/Paths.h"
#include "receiver/GPSConfig.h"
#include "shell/MainFrame.h"
#include "ShellTestSupport.h"

namespace {

class StatusTextPeerTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    shelltest::EnsureApp();
  }
};

TEST_F(StatusTextPeerTest, TextsEqualAPynmea2Formatter) {
  // The process id in the name keeps parallel runs from sharing one stream file. The script writes
  // the epochs to it and prints one expected line per epoch.
  const std::string stream = ::testing::TempDir() + "status_epochs_" + std::to_string(::getpid()) + ".nmea";
  const std::string script = (platform::testing::SourceDir() / "quillon/tests/shell/status_texts.py").string();
  int status = -1;
  const std::string expected = shelltest::RunCommand("/usr/bin/python3 " + script + " " + stream, &status);
  ASSERT_EQ(status, 0) << "pynmea2 and numpy are needed (/usr/bin/python3): " << expected;

  CMainFrame frame;
  Config_GPSParameter par;
  par.InstrumentType = 0;
  frame.m_GPSConfig.SetGPSParameter(par);
  ASSERT_EQ(frame.m_GPSManage.SetGPSPar(par), 1);
  std::ifstream in(stream, std::ios::binary);
  std::string line, epoch;
  std::istringstream want(expected);
  int epochs = 0;
  using T = PositionStatusText;
  const int shown[] = {T::Solution,  T::SatellitesInView, T::SatellitesUsed, T::PDOP,
                       T::HDOP,      T::VDOP,             T::LocalDate,      T::LocalTime,
                       T::UtcDate,   T::UtcTime,          T::HorizontalAccuracy, T::VerticalAccuracy,
                       T::CorrectionAge};
  // Lines pile up until one with GGA, which closes an epoch. The whole epoch, GGA included, goes
  // to the frame in one call, so each GGA line gives exactly one comparison.
  while (std::getline(in, line)) {
    epoch += line + "\n";
    if (line.find("GGA") == std::string::npos) continue;
    frame.OnReceiverData(reinterpret_cast<WPARAM>(epoch.data()), static_cast<LPARAM>(epoch.size()));
    epoch.clear();
    std::string texts;
    // More epochs than expected lines ends the test here.
    ASSERT_TRUE(std::getline(want, texts));
    std::string ours;
    // Texts are joined with '|' in the order of shown. The 13 entries give 12 separators, and the
    // script's line must use the same order.
    for (size_t i = 0; i < std::size(shown); ++i) ours += (i ? "|" : "") + frame.m_StatusText[shown[i]].ToUtf8();
    EXPECT_EQ(ours, texts) << "epoch " << epochs;
    ++epochs;
  }
  // A stream with fewer than four epochs fails here even when every compared line matched.
  EXPECT_EQ(epochs, 4);
}

}  // namespace
