// A stored point's heights are the receiver's less the antenna height its own
// row records, even when the fix it takes was reduced by another: a point
// stored just after a height was typed into the recording dialog (a quick
// point within the same epoch), and a continuous average whose epochs span
// a change of height. The receiver is the scripted one on a pty, sending an
// epoch each time the test asks; the rows are read with the sqlite3 shell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "RecordSupport.h"
#include "common/GeometryHelpers.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "receiver/AntennaHeights.h"
#include "receiver/GPSConfig.h"
#include "record/RecordPositionDlg.h"
#include "support/UiHarness.h"

namespace {

using rectest::LooseCondition;

// The receiver's ellipsoidal height: GGA altitude plus geoid separation.
constexpr double kReceiverHeight = 51.8;

std::string Sentence(const std::string& body) {
  unsigned char sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

// Epochs one second apart from 02:20:30 UTC, date first so that each fix
// carries its own day.
void WriteLog(const std::filesystem::path& path, int epochs) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < epochs; ++i) {
    char time[16];
    std::snprintf(time, sizeof time, "0220%02d.00", 30 + i);
    out << Sentence(std::string("GPZDA,") + time + ",13,12,2026,00,00");
    out << Sentence(std::string("GPGGA,") + time + ",3130.00000,N,12030.00000,E,4,12,0.8,41.800,M,10.000,M,1,0000");
  }
}

struct StoredRow {
  std::string gpsId, id;
  double altitude = 0, height = 0, receiverHeight = 0, antennaHeight = 0;
  int recordMode = -1, measureMode = -1;
};

class RecordAntennaHeightTest : public rectest::RecordTest {
 protected:
  void StartReceiver() {
    WriteLog(dir_ / "epochs.nmea", 16);
    OpenReceiver({"--replay", (dir_ / "epochs.nmea").string(), "--step", "#next", "--duration", "60"});
  }
  // One more epoch from the receiver, taken by the frame.
  void NextFix() {
    const size_t seen = view_->fixes.size();
    ASSERT_EQ(frame_->m_GPSManage.m_Port.WritePort(CString(u"#next")), 1);
    ASSERT_TRUE(uitest::PumpUntil([&] { return view_->fixes.size() > seen; }, 10000)) << receiver_->LineLog();
    ASSERT_TRUE(frame_->m_CurrentPosition.Valid);
  }
  // Point rows paired with the GPSCoordinate rows in the order both were
  // written (two points of one epoch share their GPS ID).
  std::vector<StoredRow> Rows() {
    std::vector<StoredRow> rows;
    std::istringstream points(Sql("select GPSID, Altitude, Height from Point order by ID;"));
    std::istringstream gps(
        Sql("select ID, WGS84Altitude, Antenna_AntennaHeight, RecordMode, Antenna_MeasureMode "
            "from GPSCoordinate order by rowid;"));
    for (std::string p, g; std::getline(points, p) && std::getline(gps, g);) {
      for (std::string* s : {&p, &g})
        for (char& c : *s)
          if (c == '|') c = ' ';
      StoredRow r;
      std::istringstream(p) >> r.gpsId >> r.altitude >> r.height;
      std::istringstream(g) >> r.id >> r.receiverHeight >> r.antennaHeight >> r.recordMode >> r.measureMode;
      rows.push_back(r);
    }
    return rows;
  }
  static void ExpectConsistent(const StoredRow& r) {
    SCOPED_TRACE("row " + r.gpsId + " record mode " + std::to_string(r.recordMode));
    EXPECT_EQ(r.gpsId, r.id);
    EXPECT_NEAR(r.receiverHeight, kReceiverHeight, 1e-6);
    // The plain projection keeps the ellipsoidal height as the grid height.
    EXPECT_NEAR(r.altitude, r.receiverHeight - r.antennaHeight, 1e-4);
    EXPECT_NEAR(r.height, r.receiverHeight - r.antennaHeight, 1e-4);
  }
  AntennaData Model() const { return ReceiverAntennaModel(&frame_->m_GPSManage); }

  platform::testing::TempDir dir_;
};

// A topographic point with a pole height typed in its dialog, then a quick
// point 200 ms later from the fix both took, reduced when the old height
// was in force; for each kind of measured height.
TEST_F(RecordAntennaHeightTest, AQuickPointRightAfterATypedHeightIsReducedByTheNewHeight) {
  frame_->m_GPSConfig.SetAntenna(Config_Antenna{});
  StartReceiver();
  struct Case {
    int measureMode;
    const char16_t* typed;
    double measured;
  } cases[] = {{0, u"1.6050", 1.605}, {2, u"1.5000", 1.5}, {1, u"2.0000", 2.0}};
  int stored = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("measure mode " + std::to_string(c.measureMode));
    NextFix();
    const double before = frame_->m_GPSConfig.GetAntenna().AntennaHeight;
    platform::testing::MessageBoxRecorder boxes;
    uitest::OnNextDialog<CRecordPositionDlg>([&](CRecordPositionDlg& d) {
      d.GetDlgItem(1006)->SetWindowText(u"P" + CString::FromUtf8(std::to_string(stored + 1)));
      uitest::ChooseCombo(&d, 1018, c.measureMode);
      d.GetDlgItem(1020)->SetWindowText(c.typed);
      uitest::Click(&d, IDOK);
    });
    ASSERT_TRUE(frame_->RecordPoint(0));
    const double typed = CalcAntennaHeight(Model(), c.measureMode, c.measured);
    ASSERT_NEAR(frame_->m_GPSConfig.GetAntenna().AntennaHeight, typed, 1e-12);
    ASSERT_GT(std::fabs(typed - before), 0.1);
    const size_t fixes = view_->fixes.size();
    uitest::Pump(200);
    ASSERT_TRUE(frame_->RecordPoint(2));
    // Both took the one fix the receiver sent.
    EXPECT_EQ(view_->fixes.size(), fixes);
    EXPECT_TRUE(boxes.Texts().empty());
    stored += 2;
  }
  frame_->m_GPSManage.Close(1, 0);
  frame_->m_PointManage.Close();
  const std::vector<StoredRow> rows = Rows();
  ASSERT_EQ(rows.size(), static_cast<size_t>(stored));
  for (size_t i = 0; i < rows.size(); ++i) {
    const Case& c = cases[i / 2];
    EXPECT_EQ(rows[i].recordMode, i % 2 == 0 ? 0 : 2);
    EXPECT_EQ(rows[i].measureMode, c.measureMode);
    EXPECT_NEAR(rows[i].antennaHeight, CalcAntennaHeight(Model(), c.measureMode, c.measured), 1e-4);
    ExpectConsistent(rows[i]);
  }
}

// A continuous point averaged over two epochs, the height changed in the
// receiver settings between them: the average is stored with the record in
// force at the store, and reduced by it.
TEST_F(RecordAntennaHeightTest, AContinuousAverageAcrossAHeightChangeIsReducedByTheStoredHeight) {
  Config_Antenna first;
  first.MeasureMode = 1;
  first.MeasureHeight = first.AntennaHeight = 1.2;
  frame_->m_GPSConfig.SetAntenna(first);
  frame_->m_RecordConfig.SetStoreCondition_Continum(LooseCondition(0, 1.0, 2));
  StartReceiver();
  NextFix();
  ASSERT_TRUE(frame_->RecordPoint(2));
  frame_->m_nContinuousState = 1;
  NextFix();
  Config_Antenna second = first;
  second.MeasureHeight = second.AntennaHeight = 1.9;
  frame_->m_GPSConfig.SetAntenna(second);
  NextFix();
  frame_->m_GPSManage.Close(1, 0);
  frame_->m_PointManage.Close();
  const std::vector<StoredRow> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].recordMode, 3);
  EXPECT_NEAR(rows[0].antennaHeight, 1.2, 1e-9);
  EXPECT_NEAR(rows[1].antennaHeight, 1.9, 1e-9);
  for (const StoredRow& r : rows) ExpectConsistent(r);
}

}  // namespace
