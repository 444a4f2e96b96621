// The two save-state bars at the top of the map. Continuous recording: the
// point just stored names itself, pause and start switch the frame's state
// and the text, stop hides the bar at once. The feature being collected:
// vertex count before the smoothing text, pause and start drive the
// smoother, and the bar hides once no feature is collected. Pictures at
// both screens.
#include <QWidget>
#include <memory>
#include <utility>

#include "common/MapPointItem.h"
#include "gis/Entity.h"
#include "record/PositionSmooth.h"
#include "shell/FrameBars.h"
#include "shell4/BarToolTestSupport.h"
#include "support/UiHarness.h"

namespace bartool {
namespace {

class BarSaveTest : public BarToolTest {
 protected:
  static CString Status(CWnd& bar) {
    CString s;
    bar.GetDlgItem(1039)->GetWindowText(s);
    return s;
  }
  // A feature being collected with the given number of vertices.
  std::unique_ptr<CEntity> Feature(int vertices) {
    auto feature = std::make_unique<CEntity>();
    for (int i = 0; i < vertices; ++i) feature->m_Vertices.Add(new PointGPSData);
    return feature;
  }
  void TearDown() override {
    if (frame_) {
      frame_->m_pCollectEntity = nullptr;
      frame_->m_pCollectSmooth = nullptr;
    }
    BarToolTest::TearDown();
  }
};

TEST_F(BarSaveTest, ContinuousRecordingStatesAndStop) {
  bartest::RecordingFrame& f = Open();
  CInfoBarContinueSaveDlg& bar = f.m_wndContinueSaveBar;
  EXPECT_FALSE(bar.IsVisible());  // hidden at start
  // What the recording does when continuous points begin.
  f.m_nContinuousState = 1;
  f.ShowControlBar(&bar, TRUE, FALSE);

  // The frame tells the view and the bar of each point it stores.
  PointData stored;
  stored.NAME = u"PT12";
  f.NotifyStoredPoint(stored);
  EXPECT_EQ(Status(bar), CString(u"PT12"));
  EXPECT_EQ(view_->actions, std::vector<LPARAM>{VIEW_ADD_POINT});
  MapPointItem point;
  point.Name = u"PT13";
  EXPECT_EQ(::SendMessage(bar.GetSafeHwnd(), WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(&point), VIEW_ADD_POINT), 0);
  EXPECT_EQ(Status(bar), CString(u"PT13"));
  EXPECT_EQ(ShownOf(bar, {1006, 1047, 1010}), (std::vector<int>{1047, 1010}));

  TapButton(bar, 1047);
  EXPECT_EQ(f.m_nContinuousState, 2);
  EXPECT_EQ(Status(bar), CString(u"暂停存储"));
  EXPECT_EQ(ShownOf(bar, {1006, 1047, 1010}), (std::vector<int>{1006, 1010}));

  // Another action only brings the buttons up to date; the text stays.
  ::SendMessage(bar.GetSafeHwnd(), WM_VIEW_COMMAND, 0, 5);
  EXPECT_EQ(Status(bar), CString(u"暂停存储"));

  TapButton(bar, 1006);
  EXPECT_EQ(f.m_nContinuousState, 1);
  EXPECT_EQ(Status(bar), CString(u"继续存储"));
  EXPECT_EQ(ShownOf(bar, {1006, 1047, 1010}), (std::vector<int>{1047, 1010}));

  TapButton(bar, 1010);
  EXPECT_EQ(f.m_nContinuousState, 0);
  EXPECT_FALSE(bar.IsVisible());

  // A later start of continuous recording shows it again.
  f.m_nContinuousState = 1;
  f.ShowControlBar(&bar, TRUE, FALSE);
  ::SendMessage(bar.GetSafeHwnd(), WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(&point), VIEW_ADD_POINT);
  EXPECT_TRUE(bar.IsVisible());
  // A state the frame no longer records in hides the bar at its next update.
  f.m_nContinuousState = 7;
  ::SendMessage(bar.GetSafeHwnd(), WM_VIEW_COMMAND, 0, 5);
  EXPECT_FALSE(bar.IsVisible());
  EXPECT_TRUE(f.commands.empty());
}

TEST_F(BarSaveTest, FeatureCollectionShowsCountAndDrivesTheSmoother) {
  bartest::RecordingFrame& f = Open();
  CInfoBarEntitySaveDlg& bar = f.m_wndEntitySaveBar;
  EXPECT_FALSE(bar.IsVisible());
  std::unique_ptr<CEntity> feature = Feature(3);
  CPositionSmooth smooth;
  smooth.Start(1);
  f.m_pCollectEntity = feature.get();
  f.m_pCollectSmooth = &smooth;
  f.ShowControlBar(&bar, TRUE, FALSE);

  const CString smoothing = u"平滑...2/5";
  EXPECT_EQ(::SendMessage(bar.GetSafeHwnd(), WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(smoothing.GetString()), 60),
            0);
  EXPECT_EQ(Status(bar), CString(u"3-平滑...2/5"));
  EXPECT_EQ(ShownOf(bar, {1006, 1047}), std::vector<int>{1047});

  TapButton(bar, 1047);
  EXPECT_FALSE(smooth.IsCollecting());
  EXPECT_EQ(Status(bar), CString(u"3-暂停存储"));
  EXPECT_EQ(ShownOf(bar, {1006, 1047}), std::vector<int>{1006});

  feature->m_Vertices.Add(new PointGPSData);
  TapButton(bar, 1006);
  EXPECT_TRUE(smooth.IsCollecting());
  EXPECT_EQ(Status(bar), CString(u"4-继续存储"));
  EXPECT_EQ(ShownOf(bar, {1006, 1047}), std::vector<int>{1047});

  // Other actions are not for this bar.
  ::SendMessage(bar.GetSafeHwnd(), WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(smoothing.GetString()), 61);
  EXPECT_EQ(Status(bar), CString(u"4-继续存储"));

  // The feature is stored or dropped: the next update hides the bar.
  f.m_pCollectEntity = nullptr;
  ::SendMessage(bar.GetSafeHwnd(), WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(smoothing.GetString()), 60);
  EXPECT_FALSE(bar.IsVisible());
  EXPECT_EQ(Status(bar), CString(u"4-继续存储"));
}

TEST_F(BarSaveTest, FeatureTapsWithoutASmootherDoNothing) {
  bartest::RecordingFrame& f = Open();
  CInfoBarEntitySaveDlg& bar = f.m_wndEntitySaveBar;
  std::unique_ptr<CEntity> feature = Feature(2);
  f.m_pCollectEntity = feature.get();
  f.ShowControlBar(&bar, TRUE, FALSE);
  const CString before = Status(bar);
  for (int id : {1006, 1047}) {
    uitest::Click(&bar, id);
    EXPECT_EQ(Status(bar), before);
    EXPECT_TRUE(bar.IsVisible());
  }
}

TEST_F(BarSaveTest, BothBarsAtBothScreens) {
  for (const auto& [w, h] : {std::pair{480, 640}, {240, 320}}) {
    SCOPED_TRACE(w);
    bartest::RecordingFrame& f = Open(w, h);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    f.m_nContinuousState = 1;
    ShowOnly(&f.m_wndContinueSaveBar);
    MapPointItem point;
    point.Name = u"PT7";
    ::SendMessage(f.m_wndContinueSaveBar.GetSafeHwnd(), WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(&point),
                  VIEW_ADD_POINT);
    Shot(&f.m_wndContinueSaveBar, "continue_save_" + size);

    std::unique_ptr<CEntity> feature = Feature(3);
    CPositionSmooth smooth;
    f.m_pCollectEntity = feature.get();
    f.m_pCollectSmooth = &smooth;
    ShowOnly(&f.m_wndEntitySaveBar);
    const CString text = u"暂停存储";
    ::SendMessage(f.m_wndEntitySaveBar.GetSafeHwnd(), WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(text.GetString()),
                  60);
    Shot(&f.m_wndEntitySaveBar, "entity_save_" + size);
    for (CDialogBar* bar : {static_cast<CDialogBar*>(&f.m_wndContinueSaveBar),
                            static_cast<CDialogBar*>(&f.m_wndEntitySaveBar)}) {
      // Docked at the top, both 20-pixel icons without frame.
      for (int id : {1006, 1047}) {
        auto* b = static_cast<CIconButton*>(bar->GetDlgItem(id));
        EXPECT_EQ(b->cx, 20);
        EXPECT_FALSE(b->drawFrame);
        EXPECT_TRUE(b->buttonIcon);
      }
    }
    f.m_pCollectEntity = nullptr;
    f.m_pCollectSmooth = nullptr;
    Close();
  }
}

}  // namespace
}  // namespace bartool
