// A receiver that loses its solution and finds it again, on the scripted
// receiver: the epochs of a real u-blox log, the middle ones turned into what
// a receiver sends without a position ($GNGGA with quality 0, no satellites
// used and HDOP 99.99 beside the coordinates it still holds, RMC, GLL and VTG
// with status V or mode N, GSA without a fix), the others taken as RTK-fixed
// solutions, sent one at a time as the test asks. While the epochs without a
// position come in the status texts read "无效解" and every command that
// stores or measures the position refuses with its own message and stores
// nothing: topographic, quick and control point, a point in point stakeout,
// measuring a point for the point entry, a continuous run and the feature
// point's averaging. Once the fixes return, each of them stores again. The
// data file is read back with the sqlite3 shell: no row carries the time of
// an epoch without a position.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "RecordSupport.h"
#include "geodesy_support/Peers.h"
#include "coordsys/InputCoordinateDlg.h"
#include "gis/Entity_PositionReadout.h"
#include "gis/Entity_Position_PointDlg.h"
#include "platform/Notifier.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Missing.h"
#include "project/PointManage.h"
#include "record/PositionSmooth.h"
#include "record/RecordPositionDlg.h"
#include "stakeout/StakeoutTask_Point.h"
#include "support/UiHarness.h"

namespace record_no_position {

using platform::testing::MessageBoxRecorder;

std::vector<std::string> Split(const std::string& body) {
  std::vector<std::string> f;
  std::stringstream in(body + ",");
  for (std::string s; std::getline(in, s, ',');) f.push_back(s);
  return f;
}

std::string Sentence(const std::vector<std::string>& f) {
  std::string body;
  for (size_t i = 0; i < f.size(); ++i) body += (i ? "," : "") + f[i];
  unsigned char sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

// One sentence as the receiver sends it with or without a position.
std::string Turn(std::vector<std::string> f, bool position) {
  const std::string type = f[0].substr(2);
  if (type == "GGA" && f.size() > 8) {
    f[6] = position ? "4" : "0";
    if (!position) {
      f[7] = "00";
      f[8] = "99.99";
    }
  } else if (!position && type == "RMC" && f.size() > 12) {
    f[2] = "V";
    f[12] = "N";
  } else if (!position && type == "GLL" && f.size() > 7) {
    f[6] = "V";
    f[7] = "N";
  } else if (!position && type == "VTG" && f.size() > 9) {
    f[9] = "N";
  } else if (!position && type == "GSA" && f.size() > 17) {
    f[2] = "1";
    for (size_t i = 3; i <= 14; ++i) f[i].clear();
    f[15] = f[16] = f[17] = "99.99";
  }
  return Sentence(f);
}

// The shared u-blox log's epochs (each begins with its RMC), those listed in
// lost without a position, and the UTC time of each as the GPS ID writes it.
void Epochs(const std::set<size_t>& lost, std::vector<std::string>& epochs, std::vector<std::string>& times) {
  std::istringstream in(rectest::SharedLog("ublox-zed-f9p-nmea.log"));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t star = line.find('*');
    if (line.size() < 7 || line[0] != '$' || star == std::string::npos) continue;
    const std::vector<std::string> f = Split(line.substr(1, star - 1));
    if (f[0].compare(2, 3, "RMC") == 0) {
      epochs.emplace_back();
      times.push_back(f[1]);
    }
    if (epochs.empty()) continue;
    epochs.back() += Turn(f, lost.count(epochs.size() - 1) == 0);
  }
}

using rectest::NoDialog;

class RecordNoPositionTest : public rectest::RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    frame_->m_nWorkType = WORK_POINT_SURVEY;
    // A continuous point every second; a control point of one set of one
    // epoch with no waits (its averager keeps collecting until the set ends).
    frame_->m_RecordConfig.SetStoreCondition_Continum(rectest::LooseCondition(0, 1.0, 1));
    StoreCondition control = rectest::LooseCondition();
    control.PosState = 4;
    control.SmoothNumber = 30;
    control.SmoothCount = 1;
    control.SmoothInterval = 0;
    control.RepeatCount = 1;
    control.FixedDeleay = 0;
    control.LimitPlane = 1.0;
    control.LimitHight = 1.0;
    frame_->m_RecordConfig.SetStoreCondition_Control(control);
    frame_->m_RecordConfig.SetStoreCondition_GIS(rectest::LooseCondition());
    target_.NAME = u"S9";
    target_.CODE = u"PEG";
    target_.North = 1000.0;
    target_.East = 2000.0;
  }
  // The scripted receiver on the log whose epochs listed in lost have no
  // position, the others being fixed solutions.
  void Start(const std::set<size_t>& lost) {
    lost_ = lost;
    Epochs(lost_, epochs_, times_);
    ASSERT_GE(epochs_.size(), 9u) << "the shared u-blox log is needed";
    std::ofstream log(dir_ / "lost.nmea", std::ios::binary);
    for (const std::string& e : epochs_) log << e;
    log.close();
    OpenReceiver({"--replay", (dir_ / "lost.nmea").string(), "--step", "#next", "--duration", "120"});
  }
  bool WithoutPosition(size_t epoch) const { return lost_.count(epoch) != 0; }
  // The receiver's next epoch, taken in by the frame: the relayed bytes hold
  // it whole and the frame has parsed every line it holds.
  void NextEpoch() {
    const std::string& epoch = epochs_[sent_];
    const std::string last = epoch.substr(epoch.rfind('$', epoch.size() - 3));
    ++sent_;
    const size_t before = view_->received.size();
    ASSERT_EQ(frame_->m_GPSManage.m_Port.WritePort(CString(u"#next")), 1);
    ASSERT_TRUE(uitest::PumpUntil(
        [&] {
          return view_->received.find(last, before) != std::string::npos &&
                 !frame_->m_GPSManage.GetGPSParse()->HasCompleteLine();
        },
        10000))
        << receiver_->LineLog();
    ASSERT_EQ(frame_->m_CurrentPosition.PosType, WithoutPosition(sent_ - 1) ? 0 : 4) << "epoch " << sent_ - 1;
  }
  CString Solution() const { return frame_->m_StatusText[PositionStatusText::Solution]; }
  // 记录 → 地形点 or 控制点 refused before any dialog, with the message.
  void Refused(int kind, const char* what) {
    SCOPED_TRACE(what);
    MessageBoxRecorder boxes;
    NoDialog<CRecordPositionDlg> none;
    EXPECT_FALSE(frame_->RecordPoint(kind));
    EXPECT_EQ(none.Opened(), 0) << "the recording dialog opened";
    ASSERT_FALSE(boxes.Texts().empty());
    EXPECT_EQ(boxes.Texts().back(), CString(u"当前点无效，不能保存数据！"));
    EXPECT_TRUE(frame_->m_bHotkeyEnable);
  }
  // 记录 → 地形点 through the recording dialog, the name typed.
  void Topographic(const char16_t* name) {
    MessageBoxRecorder boxes;
    bool shown = false;
    uitest::OnNextDialog<CRecordPositionDlg>([&](CRecordPositionDlg& d) {
      shown = true;
      d.GetDlgItem(1006)->SetWindowText(name);
      uitest::Click(&d, IDOK);
    });
    EXPECT_TRUE(frame_->RecordPoint(0)) << (boxes.Texts().empty() ? "" : boxes.Texts()[0].ToUtf8());
    EXPECT_TRUE(shown);
  }
  // The point entry's 获取当前GPS坐标; the message boxes shown.
  std::vector<CString> Measure(CString& name) {
    MessageBoxRecorder boxes;
    CInputCoordinateDlg dlg;
    dlg.SetCoordinateType(0);
    uitest::RunModal(dlg, [&] {
      dlg.OnMeasure();
      name = dlg.m_strName;
      dlg.EndDialog(IDCANCEL);
    });
    return boxes.Texts();
  }
  std::string Rows(const char* table, const char* id) {
    return Sql(std::string("select ") + id + " from " + table + " order by rowid;");
  }

  platform::testing::TempDir dir_;
  std::set<size_t> lost_;
  std::vector<std::string> epochs_, times_;
  size_t sent_ = 0;
  PointData target_;
};

TEST_F(RecordNoPositionTest, NothingIsStoredFromEpochsWithoutAPositionAndStoringResumesAfter) {
  GEO_REQUIRE_PEER("sqlite3");
  Start({2, 3, 4});

  // Fixed: a quick point, from which the continuous run measures.
  NextEpoch();
  NextEpoch();
  EXPECT_NE(Solution(), CString(u"无效解"));
  {
    MessageBoxRecorder boxes;
    ASSERT_TRUE(frame_->RecordPoint(2));
  }

  // The receiver loses its position.
  NextEpoch();
  EXPECT_EQ(Solution(), CString(u"无效解"));
  Refused(0, "topographic point");
  Refused(1, "control point");
  {
    SCOPED_TRACE("quick point");
    MessageBoxRecorder boxes;
    EXPECT_FALSE(frame_->RecordPoint(2));
    ASSERT_FALSE(boxes.Texts().empty());
    EXPECT_EQ(boxes.Texts().back(), CString(u"当前点无效，不能保存数据！"));
  }
  {
    SCOPED_TRACE("point entry");
    CString name;
    const std::vector<CString> texts = Measure(name);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], CString(u"当前点无效，不能定位！"));
    EXPECT_TRUE(name.IsEmpty()) << name.ToUtf8();
  }
  // Point stakeout: no guidance from the epoch, and 记录 → 地形点 refused.
  frame_->m_nWorkType = WORK_POINT_STAKEOUT;
  frame_->m_PointStakeout.SetTarget(target_, 0);
  NextEpoch();
  EXPECT_EQ(Solution(), CString(u"无效解"));
  EXPECT_FALSE(frame_->m_PointStakeout.GetGuidance().Valid);
  EXPECT_EQ(frame_->m_PointStakeout.m_InfoText[0], CString(u"S9"));
  EXPECT_EQ(frame_->m_PointStakeout.m_InfoText[1], CString(u"?"));
  Refused(0, "point stakeout");
  frame_->m_nWorkType = WORK_POINT_SURVEY;

  // A continuous run and the feature point's averaging meet the last epoch
  // without a position and the first with one again.
  frame_->m_nContinuousState = 1;
  CPositionSmooth smooth;
  smooth.SetStoreCondition(frame_->m_RecordConfig.GetStoreCondition_GIS());
  CEntity_Position_PointDlg feature;
  feature.m_pSmooth = &smooth;
  size_t pointsBefore = 0, pointsWithout = 0;
  const INT_PTR result = uitest::RunModal(feature, [&] {
    pointsBefore = view_->points.size();
    NextEpoch();
    EXPECT_EQ(Solution(), CString(u"无效解"));
    EXPECT_EQ(feature.m_arrPoint.GetSize(), 0);
    EXPECT_EQ(smooth.GetCount(), 0);
    pointsWithout = view_->points.size();
    NextEpoch();  // the position is back
    EXPECT_NE(Solution(), CString(u"无效解"));
    EXPECT_EQ(feature.m_arrPoint.GetSize(), 1);
    feature.EndDialog(feature.m_arrPoint.GetSize() == 1 ? IDOK : IDCANCEL);
  });
  frame_->m_nContinuousState = 0;
  EXPECT_EQ(pointsWithout, pointsBefore) << "a continuous point from an epoch without a position";
  EXPECT_EQ(view_->points.size(), pointsWithout + 1) << "the continuous run stores again";
  ASSERT_EQ(result, IDOK);
  ASSERT_EQ(feature.m_arrPoint.GetSize(), 1);
  EXPECT_NEAR(feature.m_arrPoint[0]->North, frame_->m_CurrentPosition.Grid.x, 1e-6);
  entitypos::DeleteVertex(feature.m_arrPoint[0]);

  // Fixed again: every command stores.
  frame_->m_nWorkType = WORK_POINT_STAKEOUT;
  NextEpoch();
  EXPECT_TRUE(frame_->m_PointStakeout.GetGuidance().Valid);
  Topographic(u"S9");
  frame_->m_nWorkType = WORK_POINT_SURVEY;
  Topographic(u"T1");
  {
    MessageBoxRecorder boxes;
    EXPECT_TRUE(frame_->RecordPoint(2));
  }
  {
    CString name;
    const std::vector<CString> texts = Measure(name);
    ASSERT_EQ(texts.size(), 1u);  // the question before measuring
    EXPECT_EQ(name.Left(4), CString(u"GPS_"));
  }
  {
    // The control point: one tick starts the (empty) wait after the fixed
    // solution, the next takes the sample, a new epoch and a tick end the set.
    MessageBoxRecorder boxes;
    boxes.Answer(IDNO);  // the report is not opened
    bool shown = false;
    uitest::OnNextDialog<CRecordPositionDlg>([&](CRecordPositionDlg& d) {
      shown = true;
      d.KillTimer(kControlTimer);
      d.SendMessage(WM_TIMER, kControlTimer, 0);
      d.SendMessage(WM_TIMER, kControlTimer, 0);
      NextEpoch();
      d.SendMessage(WM_TIMER, kControlTimer, 0);
      d.GetDlgItem(1006)->SetWindowText(u"K1");
      uitest::Click(&d, IDOK);
    });
    EXPECT_TRUE(frame_->RecordPoint(1)) << (boxes.Texts().empty() ? "" : boxes.Texts()[0].ToUtf8());
    EXPECT_TRUE(shown);
  }

  frame_->m_GPSManage.Close(1, 0);
  frame_->m_PointManage.Close();
  // Quick, continuous, staked, topographic, quick and control point.
  EXPECT_EQ(Sql("select count(*) from Point;"), "6\n");
  EXPECT_EQ(Sql("select NAME from Point where ID=3;"), "S9\n");
  EXPECT_EQ(Sql("select Target from Stakeout where WorkMode=12;"), "S9\n");
  std::set<std::string> without;
  for (size_t i = 0; i < times_.size(); ++i)
    if (WithoutPosition(i)) without.insert(times_[i]);
  ASSERT_EQ(without.size(), 3u);
  for (const auto& [table, id] : {std::pair<const char*, const char*>{"Point", "GPSID"},
                                  {"GPSCoordinate", "ID"},
                                  {"Stakeout", "GPSID"},
                                  {"GPSBackup", "ID"}}) {
    std::istringstream ids(Rows(table, id));
    int rows = 0;
    for (std::string line; std::getline(ids, line); ++rows) {
      const std::string time = line.substr(line.find('_') + 1);
      EXPECT_EQ(without.count(time), 0u) << table << " row " << line << " is of an epoch without a position";
    }
    EXPECT_GE(rows, 6) << table;
  }
}

// The receiver loses its position while a question is open (its message
// loop takes the receiver's epochs in): the fix taken after the question is
// checked again, for the quick point, which takes the fix of the moment, and
// for measuring a point for the point entry.
TEST_F(RecordNoPositionTest, APositionLostWhileAQuestionIsOpenIsNotTaken) {
  GEO_REQUIRE_PEER("sqlite3");
  // The position is lost while each question is open and found again between.
  Start({2, 4});
  NextEpoch();
  NextEpoch();
  // A quick condition the fixes fail, so that the quick point asks first.
  StoreCondition strict = rectest::LooseCondition();
  strict.HRMS = 1e-6;
  frame_->m_RecordConfig.SetStoreCondition_Quick(strict);
  std::vector<CString> texts;
  const platform::MessageBoxHandler previous =
      platform::SetMessageBoxHandler([&](const platform::MessageBoxRequest& box) {
        texts.push_back(box.text);
        const bool question = box.text.Find(u"该点超过限制条件") == 0 || box.text.Find(u"请将对中杆") == 0;
        if (question) NextEpoch();  // the epoch without a position comes in meanwhile
        return box.text.Find(u"该点超过限制条件") == 0 ? IDYES : IDOK;
      });
  const size_t pointsBefore = view_->points.size();
  const BOOL quick = frame_->RecordPoint(2);
  const std::vector<CString> quickTexts = texts;
  texts.clear();
  NextEpoch();  // the position is back
  CString name;
  {
    CInputCoordinateDlg dlg;
    dlg.SetCoordinateType(0);
    uitest::RunModal(dlg, [&] {
      dlg.OnMeasure();
      name = dlg.m_strName;
      dlg.EndDialog(IDCANCEL);
    });
  }
  platform::SetMessageBoxHandler(previous);

  EXPECT_FALSE(quick);
  EXPECT_EQ(view_->points.size(), pointsBefore);
  ASSERT_EQ(quickTexts.size(), 2u);
  EXPECT_EQ(quickTexts[0].Left(8), CString(u"该点超过限制条件"));
  EXPECT_EQ(quickTexts[1], CString(u"当前点无效，不能保存数据！"));
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], CString(u"当前点无效，不能定位！"));
  EXPECT_TRUE(name.IsEmpty()) << name.ToUtf8();
  EXPECT_EQ(sent_, 5u);
  frame_->m_GPSManage.Close(1, 0);
  frame_->m_PointManage.Close();
  EXPECT_EQ(Sql("select count(*) from Point;"), "0\n");
}

}  // namespace record_no_position
