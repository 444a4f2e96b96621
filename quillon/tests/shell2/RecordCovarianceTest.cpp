// The Covariance row of a point stored while the receiver goes on: the
// scripted receiver sends one epoch each time the test asks, each a ZDA, the
// receiver's covariance sentence "@QVVCV" and an RTK-fixed GGA, a second
// apart from 02:00:00, and every epoch's matrix differs from the others'.
// Fix A comes in, 记录 → 地形点 opens the recording dialog, and the later
// fixes arrive before its OK. The row read back by the sqlite3 shell must be
// the matrix of the epoch whose time names the point's GPS ID (the last one
// averaged), and there must be none when that epoch carried no matrix. A
// receiver that stops sending the sentence leaves its last matrix on the
// fixes of the next eight epochs, as long as the receiver library holds it
// current (it drops it at the tenth GGA counted from its own); a point
// stored after that has no row, though every fix before had one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "EpochStep.h"
#include "RecordSupport.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Nmea.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "record/RecordPositionDlg.h"
#include "support/UiHarness.h"

namespace record_covariance {

using platform::testing::NmeaSentence;

constexpr int kEpochs = 6;
constexpr int kA = 2;           // the epoch the dialog opens with, unless told
constexpr int kToTheEnd = 999;  // every epoch from the first on carries a matrix
// The epochs after the one that brought a matrix through which it stays
// current without a new one.
constexpr int kMatrixEpochs = 8;

struct Case {
  const char* name;
  int smooth;           // epochs averaged by the dialog
  int firstCovariance;  // the first epoch that carries a matrix
  int lastCovariance;   // the last one (kToTheEnd: all to the end)
  int epochs;           // epochs the receiver sends
  int open;             // the epoch the dialog opens with
  int stored;           // the epoch whose time names the GPS ID
  bool row;             // a Covariance row is expected, the matrix current at the stored epoch
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Whether the fix of an epoch carries a matrix, and the epoch that sent it.
bool MatrixCurrent(const Case& c, int epoch) {
  return epoch >= c.firstCovariance && epoch - std::min(epoch, c.lastCovariance) <= kMatrixEpochs;
}
int MatrixEpoch(const Case& c, int epoch) { return std::min(epoch, c.lastCovariance); }

// Cell k (row order xx .. zz) of epoch i's matrix.
double Cell(int epoch, int k) { return (epoch + 1) * 1e-4 + (k + 1) * 1e-6; }

class RecordCovarianceTest : public rectest::RecordTest, public ::testing::WithParamInterface<Case> {
 protected:
  // The receiver's log: epochs from first to last carry their matrix before
  // the GGA that closes the epoch.
  std::string WriteEpochs(int epochs, int first, int last) {
    std::ostringstream log;
    for (int i = 0; i < epochs; ++i) {
      char hms[16], body[160];
      std::snprintf(hms, sizeof hms, "0200%02d.00", i);
      std::snprintf(body, sizeof body, "GNZDA,%s,18,03,2020,00,00", hms);
      log << NmeaSentence(body);
      if (i >= first && i <= last) {
        std::string vcv = "QVVCV";
        for (int k = 0; k < 9; ++k) {
          char cell[32];
          std::snprintf(cell, sizeof cell, ",%.8f", Cell(i, k));
          vcv += cell;
        }
        log << NmeaSentence(vcv, '@');
      }
      std::snprintf(body, sizeof body, "GNGGA,%s,3130.%05d,N,12030.%05d,E,4,12,0.8,20.000,M,0.000,M,1.0,0000", hms,
                    10 * i, 7 * i);
      log << NmeaSentence(body);
    }
    const std::string path = (dir_ / "epochs.nmea").string();
    std::ofstream(path, std::ios::binary) << log.str();
    return path;
  }
  // The receiver's next epoch, taken in by the frame.
  void NextEpoch() {
    const int second = sent_++;
    ASSERT_TRUE(rectest::StepEpochAt(*frame_, *receiver_, second)) << "epoch " << second;
  }

  platform::testing::TempDir dir_;
  int sent_ = 0;
};

TEST_P(RecordCovarianceTest, RowIsTheMatrixOfTheEpochTheGpsIdNames) {
  const Case c = GetParam();
  frame_->m_RecordConfig.SetStoreCondition_LandForm(rectest::LooseCondition(0, 5.0, c.smooth));
  OpenReceiver({"--replay", WriteEpochs(c.epochs, c.firstCovariance, c.lastCovariance), "--step", "#next",
                "--duration", "60"});
  for (int i = 0; i <= c.open; ++i) NextEpoch();
  EXPECT_EQ(frame_->m_CurrentPosition.Covariance.Valid != 0, MatrixCurrent(c, c.open));

  bool dialog = false;
  uitest::OnNextDialog<CRecordPositionDlg>([&](CRecordPositionDlg& d) {
    dialog = true;
    // The fixes of a surveyor answering the dialog at 1 Hz: the average is
    // complete before the last of them.
    for (int i = c.open + 1; i < c.epochs; ++i) NextEpoch();
    EXPECT_FALSE(d.m_Smooth.IsCollecting());
    d.GetDlgItem(1006)->SetWindowText(u"P1");
    uitest::Click(&d, IDOK);
    if (d.GetSafeHwnd() && d.IsWindowVisible()) d.EndDialog(IDCANCEL);
  });
  platform::testing::MessageBoxRecorder boxes;
  ASSERT_TRUE(frame_->RecordPoint(0)) << (boxes.Texts().empty() ? "" : boxes.Texts()[0].ToUtf8());
  ASSERT_TRUE(dialog);
  ASSERT_EQ(sent_, c.epochs);
  EXPECT_EQ(std::lround(frame_->m_CurrentPosition.UTCTime.Second), c.epochs - 1);
  frame_->m_GPSManage.Close(1, 0);
  frame_->m_PointManage.Close();

  char gpsId[32];
  std::snprintf(gpsId, sizeof gpsId, "20200318_0200%05.2f", static_cast<double>(c.stored));
  EXPECT_EQ(Sql("select GPSID from Point;"), std::string(gpsId) + "\n");
  EXPECT_EQ(Sql("select ID from GPSCoordinate;"), std::string(gpsId) + "\n");
  const std::string count = Sql("select count(*) from Covariance;");
  ASSERT_EQ(c.row, MatrixCurrent(c, c.stored)) << "the case's own table";
  if (!c.row) {
    EXPECT_EQ(count, "0\n") << Sql("select * from Covariance;");
    return;
  }
  ASSERT_EQ(count, "1\n");
  EXPECT_EQ(Sql("select ID from Covariance;"), std::string(gpsId) + "\n");
  std::string cells =
      Sql("select printf('%.12f %.12f %.12f %.12f %.12f %.12f %.12f %.12f %.12f', Covxx, Covxy, Covxz, Covyx, Covyy, "
          "Covyz, Covzx, Covzy, Covzz) from Covariance;");
  std::istringstream in(cells);
  for (int k = 0; k < 9; ++k) {
    double v = -1.0;
    ASSERT_TRUE(in >> v) << cells;
    EXPECT_NEAR(v, Cell(MatrixEpoch(c, c.stored), k), 1e-11) << "cell " << k << " of " << cells;
  }
}

INSTANTIATE_TEST_SUITE_P(Epochs, RecordCovarianceTest,
                         ::testing::Values(Case{"OneEpoch", 1, 0, kToTheEnd, kEpochs, kA, kA, true},
                                           Case{"AveragedTwo", 2, 0, kToTheEnd, kEpochs, kA, kA + 1, true},
                                           Case{"StoredEpochWithout", 1, kA + 1, kToTheEnd, kEpochs, kA, kA, false},
                                           // The receiver stops sending the matrix after epoch A.
                                           Case{"LastMatrixStillCurrent", 1, 0, kA, kA + kMatrixEpochs + 1,
                                                kA + kMatrixEpochs, kA + kMatrixEpochs, true},
                                           Case{"LastMatrixElevenEpochsOld", 1, 0, kA, kA + 12, kA + 11, kA + 11, false}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace record_covariance
