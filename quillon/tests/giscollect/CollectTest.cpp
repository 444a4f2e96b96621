// Storing a collected feature: a refused value keeps the dialog open with
// nothing stored, a feature without a position is stored when the surveyor
// says so, feature numbers never repeat, and lines take a vertex per step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gis/GisSupport.h"
#include "giscollect/CollectSupport.h"
#include "platform/Time.h"
#include "gis/EntityDlg.h"
#include "gis/EntityStore.h"
#include "gis/Entity_AttributeDlg.h"
#include "gis/Entity_Attribute_PartDlg.h"
#include "platform/CppSQLite3.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "project/PointManage.h"
#include "receiver/GPSConfig.h"
#include "res/EntityDialogs.h"
#include "satwire/SocketClient.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "support/UiHarness.h"

namespace {

using giscollect::CollectTest;
using platform::testing::MessageBoxRecorder;
namespace fs = std::filesystem;

CWnd* Row(CEntityAttribute* a) { return dynamic_cast<CEntity_Attribute_RowDlg*>(a->GetEditor()); }

class CollectFeatureTest : public CollectTest {
 protected:
  void SetUp() override {
    CollectTest::SetUp();
    SetCondition(gispos::StepCondition(0, 1.0, 1));
  }
  // The point type's rows filled as a surveyor fills them.
  void FillPoleRows(CEntity& pole) {
    CWnd* material = Row(pole.m_Attributes[0]);
    material->GetDlgItem(1114)->SetWindowText(u"钢管");
    Row(pole.m_Attributes[2])->GetDlgItem(1018)->SetWindowText(u"DG-7");
    SYSTEMTIME day{2026, 12, 0, 12, 9, 30, 15, 0};
    static_cast<CDateTimeCtrl*>(Row(pole.m_Attributes[3])->GetDlgItem(1017))->SetTime(&day);
    static_cast<CDateTimeCtrl*>(Row(pole.m_Attributes[4])->GetDlgItem(1017))->SetTime(&day);
    CWnd* place = Row(pole.m_Attributes[7]);
    uitest::ChooseCombo(place, 1084, 0);
    uitest::ChooseCombo(place, 1086, 0);
    uitest::ChooseCombo(place, 1088, 0);
  }
  // Runs attribute entry on the type in new mode; act runs while it is open.
  INT_PTR Collect(CEntity& type, const std::function<void(CEntity_AttributeDlg&)>& act) {
    bool ran = false;
    uitest::OnNextDialog<CEntity_AttributeDlg>([&](CEntity_AttributeDlg& d) {
      ran = true;
      act(d);
      if (d.m_nModalResult == -1) d.EndDialog(-5);  // left open by act
    });
    const INT_PTR r = RunEntityAttributeDlg(&type, 0, nullptr);
    EXPECT_TRUE(ran);
    return r;
  }
  void Store(CEntity_AttributeDlg& d) { d.SendMessage(WM_COMMAND, ID_ENTITY_ATTRIBUTE_SAVE, 0); }
  int Stored() { return std::stoi(Rows("select count(*) from EntityIndex")); }
};

TEST_P(CollectFeatureTest, RefusedValuesKeepTheDialogOpenAndStoreNothing) {
  CEntity* pole = Type(u"电杆");
  struct Case {
    const char* what;
    int attribute;
    const char16_t* typed;
    int answer;
    const char16_t* message;
  };
  for (const Case& c : {Case{"apostrophe", 2, u"DG'7", IDOK, u"值不能含有字符(')，请检查！"},
                        Case{"number declined", 1, u"500", IDNO, u"高度的值超出允许范围(-0.500,120.250), 确定使用该值?"}}) {
    SCOPED_TRACE(c.what);
    MessageBoxRecorder boxes;
    boxes.Answer(c.answer);
    bool open = false;
    bool shownRow = false;
    Collect(*pole, [&](CEntity_AttributeDlg& d) {
      FillPoleRows(*pole);
      Send(giscollect::RtkFixes(*frame_, 1)[0]);
      Row(pole->m_Attributes[c.attribute])->GetDlgItem(1018)->SetWindowText(c.typed);
      d.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
      Store(d);
      open = d.m_nModalResult == -1;
      shownRow = Row(pole->m_Attributes[c.attribute])->IsWindowVisible() != FALSE;
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(shownRow) << "the refused row is shown";
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Texts()[0], CString(c.message));
    EXPECT_EQ(Stored(), 0);
    EXPECT_TRUE(view_->commands.empty());
  }
}

TEST_P(CollectFeatureTest, NoVertexAnsweredNoStoresAndTellsTheView) {
  MessageBoxRecorder boxes;
  boxes.Answer(IDYES);
  boxes.Answer(IDNO);
  CEntity* road = Type(u"道路");
  const INT_PTR r = Collect(*road, [&](CEntity_AttributeDlg& d) {
    Store(d);
    EXPECT_EQ(d.m_nModalResult, -1) << "Yes waits for a position";
    Store(d);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"要素位置没有采集，是否继续等待？", u"要素位置没有采集，是否继续等待？"}));
  EXPECT_EQ(Stored(), 1);
  EXPECT_EQ(Rows("select count(*) from Point"), "0\n");
  ASSERT_EQ(view_->commands.size(), 1u);
  EXPECT_EQ(view_->commands[0].second, VIEW_ENTITY_ADD);
}

TEST_P(CollectFeatureTest, FeaturesStoredWithinOneSecondGetTheirOwnNumbers) {
  const SYSTEMTIME moment{2026, 12, 0, 3, 9, 5, 7, 0};
  const long first = NewEntityID(frame_->m_PointManage, moment);
  EXPECT_EQ(first, 1203090507L);
  CEntity* road = Type(u"道路");
  road->m_Head.EntityID = static_cast<std::int32_t>(first);
  ASSERT_TRUE(frame_->m_PointManage.AddEntity(road));
  const long second = NewEntityID(frame_->m_PointManage, moment);
  EXPECT_EQ(second, first + 1);
  road->m_Head.EntityID = static_cast<std::int32_t>(second);
  ASSERT_TRUE(frame_->m_PointManage.AddEntity(road));
  SYSTEMTIME nextYear = moment;
  nextYear.wYear = 2027;
  EXPECT_EQ(NewEntityID(frame_->m_PointManage, nextYear), first + 2);
  EXPECT_EQ(Rows("select EntityID from EntityIndex order by EntityID"),
            std::to_string(first) + "\n" + std::to_string(second) + "\n");
}

TEST_P(CollectFeatureTest, LinesStepByDistanceAndRestartTheAverager) {
  SetCondition(gispos::StepCondition(1, 10.0, 1));
  CEntity* road = Type(u"道路");
  CGPSPositionData a = gispos::Fix(4, 0, 0, 10);
  a.Position = BLHCoord{30.0, 114.0, 10.0};
  // About 9.9999 m and 10.0001 m north of a (one degree of latitude is
  // about 110852 m here).
  auto north = [&](double metres) {
    CGPSPositionData f = a;
    f.Position.B += metres / 110852.4;
    f.Position.H = 99.0;  // the height plays no part
    return f;
  };
  Collect(*road, [&](CEntity_AttributeDlg& d) {
    Send(a);
    ASSERT_EQ(road->m_Vertices.GetSize(), 1);
    Send(north(9.99));
    EXPECT_EQ(road->m_Vertices.GetSize(), 1);
    Send(north(10.01));
    EXPECT_EQ(road->m_Vertices.GetSize(), 2);
    EXPECT_TRUE(d.m_pSmooth->IsCollecting()) << "restarted for the next vertex";
    d.SendMessage(WM_COMMAND, ID_ENTITY_ATTRIBUTE_CANCEL, 0);
  });
  EXPECT_EQ(road->m_Vertices.GetSize(), 0) << "取消 empties the vertex list";
}

INSTANTIATE_TEST_SUITE_P(Screens, CollectFeatureTest,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
