// The frame's feature commands on a feature data file read back with the
// sqlite3 shell: a feature waiting on the map with its soft-key bar is
// stored from "完成" under a number of the clock that no stored feature
// has, an update is told to the map once, a store the file refuses keeps
// the feature waiting, and the new, collect, position and return commands
// open their dialogs on the right feature.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gis/EntityDlg.h"
#include "gis/Entity_AttributeDlg.h"
#include "gis/Entity_Position_PointDlg.h"
#include "gis/Entity_PromptDlg.h"
#include "platform/Time.h"
#include "record/PositionSmooth.h"
#include "res/ShellResources.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "support/EntityFixture.h"
#include "support/UiHarness.h"
#include "support/ViewRecorder.h"

namespace {

using entitytest::MakeFeature;

void SetClock(int month, int day, int hour, int minute, int second) {
  SYSTEMTIME t{};
  t.wYear = 2026;
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = static_cast<WORD>(second);
  ASSERT_TRUE(SetLocalTime(&t));
}

class FeatureCommands : public EntityTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp(GetParam().first, GetParam().second);
    RegisterShellResources(LANG_ZH_CN);
    EntityTest::SetUp();
    m_.Close();
    frame_ = new CMainFrame;
    ASSERT_TRUE(frame_->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPED));
    // The test drives the frame; no project choice on the first tick.
    frame_->KillTimer(TIMER_HEARTBEAT);
    frame_->KillTimer(TIMER_KEEP_AWAKE);
    frame_->m_nStartTicks = 11;
    frame_->ShowWindow(SW_SHOW);
    frame_->RecalcLayout();
    view_ = std::make_unique<uitest::ViewRecorder>();
    frame_->m_hWndView = view_->GetSafeHwnd();
    ASSERT_TRUE(frame_->m_PointManage.Open(u"\\Proj\\Data\\F.GD"));
    boxes_.Clear();
  }
  void TearDown() override {
    if (frame_) {
      frame_->m_pCollectEntity = nullptr;
      delete frame_->m_pCollectSmooth;
      frame_->m_pCollectSmooth = nullptr;
      frame_->m_PointManage.Close();
      if (frame_->GetSafeHwnd()) frame_->DestroyWindow();  // deletes itself
    }
    frame_ = nullptr;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ResetClockOffset();
    EntityTest::TearDown();
    uitest::UseScreen(480, 640);
  }

  // A feature as attribute entry hands it to the map: pending in the
  // frame with an averager of its own and the bar 202 on top.
  CEntity* Pend(std::unique_ptr<CEntity> feature) {
    features_.push_back(std::move(feature));
    CEntity* e = features_.back().get();
    frame_->m_pCollectEntity = e;
    frame_->m_pCollectSmooth = new CPositionSmooth;
    frame_->CreateMenuBar(IDR_MENU_FEATURE_MAP);
    return e;
  }
  std::unique_ptr<CEntity> Pole(std::initializer_list<const char16_t*> values, bool located = true) {
    if (!located) return MakeFeature(*pole_, 0, values, {});
    return MakeFeature(*pole_, 0, values, {{3300001, 500002, 30.5}});
  }
  UINT TopBar() const {
    const INT_PTR n = frame_->m_arrMenuBar.GetSize();
    return n ? frame_->m_arrMenuBar[n - 1].nMenuId : 0;
  }
  // The right soft key of the bar in front, once it is on the screen (the
  // bar's keys come up with the next turn of the loop after the bar).
  QAbstractButton* RightSoftKey() {
    QAbstractButton* key = nullptr;
    uitest::PumpUntil([&] {
      const INT_PTR n = frame_->m_arrMenuBar.GetSize();
      CWnd* bar = n ? CWnd::FromHandle(frame_->m_arrMenuBar[n - 1].hWnd) : nullptr;
      key = bar ? bar->GetWidget()->findChild<QAbstractButton*>(QStringLiteral("softkey1")) : nullptr;
      return key && key->isVisible();
    });
    return key && key->isVisible() ? key : nullptr;
  }
  // "完成" tapped as the surveyor does; waits until the frame has taken the
  // command: the feature stored or handed on, or a message shown.
  void Finish() {
    QAbstractButton* key = RightSoftKey();
    ASSERT_NE(nullptr, key) << "bar 202 with its right key";
    ASSERT_EQ(QStringLiteral("完成"), key->text());
    const CEntity* pending = frame_->m_pCollectEntity;
    const size_t shown = boxes_.Shown().size();
    uitest::Tap(key);
    EXPECT_TRUE(uitest::PumpUntil([&] {
      return frame_->m_pCollectEntity != pending || boxes_.Shown().size() != shown;
    })) << "the frame took 完成";
  }
  std::string Size() const { return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second); }

  CMainFrame* frame_ = nullptr;
  std::vector<std::unique_ptr<CEntity>> features_;
  // Made after the application exists.
  std::unique_ptr<uitest::ViewRecorder> view_;
  std::vector<std::pair<WPARAM, LPARAM>> none_;
  std::vector<std::pair<WPARAM, LPARAM>>& Commands() { return view_ ? view_->commands : none_; }
};

// At 09:05:07 on 3 December the number is 1203090507; a second feature in
// the same second takes the next free one, so deleting one feature leaves
// the other's points.
TEST_P(FeatureCommands, FinishStoresUnderTheClockNumberThatNoFeatureHas) {
  SetClock(12, 3, 9, 5, 7);
  CEntity* first = Pend(Pole({u"水泥", u"12.5"}));
  EXPECT_EQ(IDR_MENU_FEATURE_MAP, TopBar());
  uitest::SaveScreenshot(frame_, "feature_pending_" + Size());
  Finish();
  EXPECT_EQ(1203090507, first->m_Head.EntityID);
  EXPECT_EQ((std::vector<std::pair<WPARAM, LPARAM>>{{reinterpret_cast<WPARAM>(first), VIEW_ENTITY_ADD}}), Commands());
  EXPECT_EQ(nullptr, frame_->m_pCollectEntity);
  EXPECT_EQ(nullptr, frame_->m_pCollectSmooth);
  EXPECT_NE(IDR_MENU_FEATURE_MAP, TopBar()) << "bar 202 taken away";

  SetClock(12, 3, 9, 5, 7);
  CEntity* second = Pend(Pole({u"木", u"8"}));
  Finish();
  EXPECT_EQ(1203090508, second->m_Head.EntityID);
  EXPECT_EQ("1203090507|水泥\n1203090508|木\n", Rows("select EntityID, 材质 from Entity_电杆 order by EntityID"));
  EXPECT_EQ("1203090507|1\n1203090508|1\n", Rows("select EntityID, count(*) from Point group by EntityID"));
  ASSERT_TRUE(frame_->m_PointManage.DeleteEntity(u"电杆", 1203090507));
  EXPECT_EQ("1203090508|1\n", Rows("select EntityID, count(*) from Point group by EntityID"));
  EXPECT_TRUE(boxes_.Shown().empty());
}

// A store the data file refuses is told, and nothing else: the feature
// waits with its bar and no map message, and goes in once the file takes it.
struct Refusal {
  bool stored;  // changed in place, or new
  const char16_t* message;
  LPARAM told;
};

TEST_P(FeatureCommands, ARefusedStoreKeepsTheFeatureWaiting) {
  for (const Refusal& r : {Refusal{false, u"增加要素错误，请检查！", VIEW_ENTITY_ADD},
                           Refusal{true, u"更新要素错误，请检查！", VIEW_ENTITY_UPDATE}}) {
    SCOPED_TRACE(r.stored ? "update" : "add");
    Commands().clear();
    boxes_.Clear();
    auto feature = Pole({u"水泥", u"12.5"});
    if (r.stored) {
      feature->m_Head.EntityID = 77;
      ASSERT_TRUE(frame_->m_PointManage.AddEntity(feature.get()));
      feature->m_nUpdateMode = 1;
      feature->m_Attributes[0]->SetValue(u"钢");
    }
    CEntity* e = Pend(std::move(feature));
    frame_->m_PointManage.Close();
    Finish();
    ASSERT_EQ(1u, boxes_.Shown().size());
    EXPECT_EQ(CString(r.message), boxes_.Texts()[0]);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(e, frame_->m_pCollectEntity);
    EXPECT_NE(nullptr, frame_->m_pCollectSmooth);
    EXPECT_EQ(IDR_MENU_FEATURE_MAP, TopBar());

    ASSERT_TRUE(frame_->m_PointManage.Open(u"\\Proj\\Data\\F.GD"));
    Finish();
    EXPECT_EQ((std::vector<std::pair<WPARAM, LPARAM>>{{reinterpret_cast<WPARAM>(e), r.told}}), Commands());
    EXPECT_EQ(nullptr, frame_->m_pCollectEntity);
  }
  EXPECT_EQ("1\n", Rows("select count(*) from Entity_电杆 where 材质='钢'"));
}

// A stored feature changed on the map is rewritten and redrawn in place:
// the map is not asked to add it a second time.
TEST_P(FeatureCommands, AnUpdateIsToldToTheMapOnceInPlace) {
  auto feature = Pole({u"水泥", u"12.5"});
  feature->m_Head.EntityID = 4242;
  ASSERT_TRUE(frame_->m_PointManage.AddEntity(feature.get()));
  feature->m_nUpdateMode = 1;
  feature->m_Attributes[2]->SetValue(u"15");
  CEntity* e = Pend(std::move(feature));
  Finish();
  EXPECT_EQ((std::vector<std::pair<WPARAM, LPARAM>>{{reinterpret_cast<WPARAM>(e), VIEW_ENTITY_UPDATE}}), Commands());
  EXPECT_EQ(4242, e->m_Head.EntityID);
  EXPECT_EQ("4242|1\n", Rows("select EntityID, 高度 = 15 from Entity_电杆"));
  EXPECT_EQ("1\n", Rows("select count(*) from EntityIndex"));
}

TEST_P(FeatureCommands, WithoutAPositionYesWaitsAndNoStores) {
  CEntity* e = Pend(Pole({u"水泥", u"12.5"}, false));
  boxes_.Answer(IDYES);
  Finish();
  ASSERT_EQ(1u, boxes_.Shown().size());
  EXPECT_EQ(CString(u"要素位置没有采集，是否继续等待？"), boxes_.Texts()[0]);
  EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION), boxes_.Shown()[0].type);
  EXPECT_EQ(e, frame_->m_pCollectEntity);
  EXPECT_EQ("0\n", Rows("select count(*) from EntityIndex"));
  boxes_.Answer(IDNO);
  Finish();
  EXPECT_EQ(nullptr, frame_->m_pCollectEntity);
  EXPECT_EQ("1\n", Rows("select count(*) from EntityIndex"));
}

TEST_P(FeatureCommands, NothingPendingIsToldAndPositionAndReturnDoNothing) {
  frame_->SendMessage(WM_COMMAND, ID_FEATURE_FINISH);
  ASSERT_EQ(1u, boxes_.Shown().size());
  EXPECT_EQ(CString(u"要素为空，不能存储！"), boxes_.Texts()[0]);
  EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), boxes_.Shown()[0].type);
  bool opened = false;
  uitest::OnNextDialog<CEntity_AttributeDlg>([&](CEntity_AttributeDlg& a) {
    opened = true;
    a.EndDialog(IDCANCEL);
  });
  frame_->SendMessage(WM_COMMAND, ID_FEATURE_RETURN);
  EXPECT_FALSE(opened);
  // The same command with a feature waiting does open attribute entry.
  Pend(Pole({u"水泥", u"12.5"}));
  frame_->SendMessage(WM_COMMAND, ID_FEATURE_RETURN);
  EXPECT_TRUE(opened);
  EXPECT_EQ(1u, boxes_.Shown().size());
}

// Missing attribute values: "later" stores the feature as it is, "continue"
// takes it back to its attributes without the bar 202.
TEST_P(FeatureCommands, MissingValuesEitherStoreOrGoBackToTheAttributes) {
  CEntity* e = Pend(Pole({u"", u"12.5"}));
  e->m_PromptTexts.Add(u"材质 没有输入");
  bool prompted = false;
  uitest::OnNextDialog<CEntity_PromptDlg>([&](CEntity_PromptDlg& d) {
    prompted = true;
    uitest::Click(&d, IDCANCEL);
  });
  Finish();
  EXPECT_TRUE(prompted);
  EXPECT_EQ(0, e->m_PromptTexts.GetSize());
  EXPECT_EQ(nullptr, frame_->m_pCollectEntity);
  EXPECT_EQ("1\n", Rows("select count(*) from EntityIndex"));

  Commands().clear();
  CEntity* back = Pend(Pole({u"", u"9"}));
  back->m_PromptTexts.Add(u"材质 没有输入");
  bool attributes = false;
  uitest::OnNextDialog<CEntity_PromptDlg>([&](CEntity_PromptDlg& d) {
    uitest::OnNextDialog<CEntity_AttributeDlg>([&](CEntity_AttributeDlg& a) {
      attributes = true;
      EXPECT_EQ(back, a.m_pEntity);
      EXPECT_EQ(nullptr, frame_->m_pCollectEntity);
      EXPECT_NE(IDR_MENU_FEATURE_MAP, TopBar());
      a.EndDialog(IDCANCEL);
    });
    uitest::Click(&d, IDOK);
  });
  Finish();
  EXPECT_TRUE(attributes);
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ("1\n", Rows("select count(*) from EntityIndex"));
}

// "定位" lends the averager to the positioning dialog and takes it back;
// "返回" hands feature and averager to attribute entry.
TEST_P(FeatureCommands, PositionLendsTheAveragerAndReturnHandsTheFeatureBack) {
  CEntity* e = Pend(Pole({u"水泥", u"12.5"}));
  CPositionSmooth* smooth = frame_->m_pCollectSmooth;
  PointGPSData* vertex = e->m_Vertices[0];
  bool positioned = false;
  uitest::OnNextDialog<CEntity_Position_PointDlg>([&](CEntity_Position_PointDlg& d) {
    positioned = true;
    EXPECT_EQ(smooth, d.m_pSmooth);
    EXPECT_EQ(nullptr, frame_->m_pCollectSmooth) << "the frame pauses while the dialog averages";
    d.EndDialog(IDCANCEL);
  });
  frame_->SendMessage(WM_COMMAND, ID_FEATURE_POSITION);
  EXPECT_TRUE(positioned);
  EXPECT_EQ(smooth, frame_->m_pCollectSmooth);
  ASSERT_EQ(1, e->m_Vertices.GetSize());
  EXPECT_EQ(vertex, e->m_Vertices[0]);

  bool returned = false;
  uitest::OnNextDialog<CEntity_AttributeDlg>([&](CEntity_AttributeDlg& a) {
    returned = true;
    EXPECT_EQ(e, a.m_pEntity);
    EXPECT_EQ(0, a.m_nMode);
    EXPECT_EQ(nullptr, frame_->m_pCollectEntity);
    EXPECT_EQ(nullptr, frame_->m_pCollectSmooth);
    EXPECT_NE(IDR_MENU_FEATURE_MAP, TopBar());
    a.EndDialog(IDCANCEL);
  });
  frame_->SendMessage(WM_COMMAND, ID_FEATURE_RETURN);
  EXPECT_TRUE(returned);
}

// The collect commands take the dictionary's point, line or area type; a
// dictionary with fewer types does nothing for the missing ones, and no
// dictionary is told.
TEST_P(FeatureCommands, CollectTakesTheDictionarysTypeOrNothing) {
  CEntityDictionary* dictionary = frame_->m_PointManage.GetDictionary();
  ASSERT_NE(nullptr, dictionary);
  ASSERT_EQ(3, dictionary->m_Entities.GetSize());
  while (dictionary->m_Entities.GetSize() > 1) {
    delete dictionary->m_Entities[1];
    dictionary->m_Entities.RemoveAt(1);
  }
  CEntity* point = dictionary->m_Entities[0];
  point->m_Vertices.Add(nullptr);
  int attributes = 0;
  uitest::OnNextDialog<CEntity_AttributeDlg>([&](CEntity_AttributeDlg& a) {
    ++attributes;
    EXPECT_EQ(point, a.m_pEntity);
    EXPECT_EQ(0, a.m_pEntity->m_Vertices.GetSize()) << "the type's vertex list emptied";
    a.EndDialog(IDCANCEL);
  });
  frame_->SendMessage(WM_COMMAND, ID_COLLECT_LINE_FEATURE);
  frame_->SendMessage(WM_COMMAND, ID_COLLECT_PLANE_FEATURE);
  EXPECT_EQ(0, attributes) << "no line or area type";
  EXPECT_TRUE(boxes_.Shown().empty());
  frame_->SendMessage(WM_COMMAND, ID_COLLECT_POINT_FEATURE);
  EXPECT_EQ(1, attributes);

  // A survey data file has no dictionary.
  {
    CPointManage survey;
    ASSERT_TRUE(survey.Create(u"\\Proj\\Data\\S.PD", nullptr));
  }
  ASSERT_TRUE(frame_->m_PointManage.Open(u"\\Proj\\Data\\S.PD"));
  ASSERT_EQ(nullptr, frame_->m_PointManage.GetDictionary());
  frame_->SendMessage(WM_COMMAND, ID_COLLECT_POINT_FEATURE);
  ASSERT_EQ(1u, boxes_.Shown().size());
  EXPECT_EQ(CString(u"数据字典为空，无法采集！"), boxes_.Texts()[0]);
  EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONSTOP), boxes_.Shown()[0].type);
}

// New: the type chosen in the type grid goes to attribute entry as a new
// feature; a cancelled choice opens nothing more.
TEST_P(FeatureCommands, NewRunsTheTypeChoiceThenAttributeEntry) {
  bool attributes = false;
  CEntity* chosen = nullptr;
  uitest::OnNextDialog<CEntityDlg>([&](CEntityDlg& d) {
    uitest::OnNextDialog<CEntity_AttributeDlg>([&](CEntity_AttributeDlg& a) {
      attributes = true;
      EXPECT_EQ(0, a.m_nMode);
      chosen = a.m_pEntity;
      a.EndDialog(IDCANCEL);
    });
    d.m_listType.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    uitest::Click(&d, IDOK);
  });
  frame_->SendMessage(WM_COMMAND, ID_FEATURE_NEW);
  EXPECT_TRUE(attributes);
  ASSERT_NE(nullptr, chosen);
  bool found = false;
  for (INT_PTR i = 0; i < frame_->m_PointManage.GetDictionary()->m_Entities.GetSize(); ++i)
    found = found || frame_->m_PointManage.GetDictionary()->m_Entities[i] == chosen;
  EXPECT_TRUE(found) << "a type of the data file's dictionary";

  attributes = false;
  uitest::OnNextDialog<CEntityDlg>([&](CEntityDlg& d) { d.EndDialog(IDCANCEL); });
  frame_->SendMessage(WM_COMMAND, ID_FEATURE_NEW);
  EXPECT_FALSE(attributes);
}

INSTANTIATE_TEST_SUITE_P(Screens, FeatureCommands,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
