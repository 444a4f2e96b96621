// The view command message's plain actions (message box, features with
// null arguments, unknown codes) and the display settings command driven
// through its dialog at both screens.
#include <fstream>
#include <iterator>

#include "ViewTestSupport.h"
#include "cartwell/MapManage.h"
#include "cartwell/MouseListenerManage.h"
#include "common/ViewSettingDlg.h"
#include "support/UiHarness.h"

namespace viewtest {
namespace {

class ViewCommandMessageTest : public ViewTest {};

TEST_F(ViewCommandMessageTest, MessageActionWarnsAndOtherCodesDoNothing) {
  MakeView(480, 400);
  // Clears earlier boxes so Shown() holds only what this test raises.
  boxes_->Clear();
  const char16_t* text = u"放样点超出范围";
  // For VIEW_MESSAGE the WPARAM carries a pointer to the text; the handler returns 0.
  EXPECT_EQ(view_->SendMessage(WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(text), VIEW_MESSAGE), 0);
  ASSERT_EQ(boxes_->Shown().size(), 1u);
  EXPECT_EQ(boxes_->Shown()[0].text, CString(text));
  EXPECT_EQ(boxes_->Shown()[0].caption, CString(u"Warning"));
  // Only the icon bits are compared; the other MB flags are left open.
  EXPECT_EQ(boxes_->Shown()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
  // Null or non-positive arguments and codes without an entry: nothing.
  const std::pair<WPARAM, LPARAM> quiet[] = {
      {0, VIEW_MESSAGE},      {0, VIEW_ENTITY_ADD},  {0, VIEW_ENTITY_UPDATE}, {0, VIEW_ENTITY_REMOVE},
      {0, VIEW_ENTITY_SEGMENT}, {0, VIEW_ADD_POINT}, {5, 0},                   {5, 14},
      {5, 50},                {5, 78},               {5, 99},
  };
  // Each pair is a WPARAM and an action code. A zero argument with every entity and point action,
  // and codes 0, 14, 50, 78 and 99 with a non-zero argument, must all return 0 and show nothing.
  for (const auto& q : quiet) {
    SCOPED_TRACE(q.second);
    EXPECT_EQ(view_->SendMessage(WM_VIEW_COMMAND, q.first, q.second), 0);
  }
  // A negative argument cast to WPARAM with VIEW_ENTITY_REMOVE likewise does nothing.
  EXPECT_EQ(view_->SendMessage(WM_VIEW_COMMAND, static_cast<WPARAM>(-3), VIEW_ENTITY_REMOVE), 0);
  // Still only the first warning, and no point reached the point layer.
  EXPECT_EQ(boxes_->Shown().size(), 1u);
  EXPECT_EQ(view_->m_PointLayer.m_arrPoint.GetSize(), 0);
}

TEST_F(ViewCommandMessageTest, DisplaySettingsOkWritesTheFileAndTheLayerCancelKeepsThem) {
  for (auto screen : {std::pair{480, 640}, std::pair{240, 320}}) {
    uitest::UseScreen(screen.first, screen.second);
    // This view is three quarters of the screen height.
    MakeView(screen.first, screen.second * 3 / 4);
    // Removing the file first means what is read back after OK was written by this OK.
    std::filesystem::remove(Host("Prog/View_Point.cfg"));
    // The handler is registered before the command because the dialog is modal; it runs on the
    // next CViewSettingDlg shown.
    uitest::OnNextDialog<CViewSettingDlg>([&](CViewSettingDlg& dlg) {
      uitest::Tap(dlg.GetDlgItem(1134)->GetWidget());
      uitest::Tap(dlg.GetDlgItem(1062)->GetWidget());
      dlg.SetDlgItemText(1019, u"25");
      uitest::SaveScreenshot(&dlg, "view_display_setting_" + std::to_string(screen.first));
      uitest::Click(&dlg, IDOK);
    });
    view_->SendMessage(WM_COMMAND, ID_DISPLAY_SETTING, 0);
    // After OK the taps and the typed 25 land in m_ViewSetting and are copied into the point
    // layer's display option.
    EXPECT_EQ(view_->m_ViewSetting.Content, 1);
    EXPECT_EQ(view_->m_ViewSetting.Type, 2);
    EXPECT_EQ(view_->m_ViewSetting.LastPtCount, 25);
    EXPECT_EQ(view_->m_PointLayer.m_DisplayOption.Type, 2);
    EXPECT_EQ(view_->m_PointLayer.m_DisplayOption.LastPtCount, 25);
    std::ifstream in(Host("Prog/View_Point.cfg"));
    // Reads the whole file, so the element can be searched for anywhere in it.
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(file.find("<LastPtCount>25</LastPtCount>"), std::string::npos) << file;

    // The second round changes a control and cancels; Type must stay 2 in both the setting and the
    // layer.
    uitest::OnNextDialog<CViewSettingDlg>([&](CViewSettingDlg& dlg) {
      uitest::Tap(dlg.GetDlgItem(1004)->GetWidget());
      uitest::Click(&dlg, IDCANCEL);
    });
    view_->SendMessage(WM_COMMAND, ID_DISPLAY_SETTING, 0);
    EXPECT_EQ(view_->m_ViewSetting.Type, 2);
    EXPECT_EQ(view_->m_PointLayer.m_DisplayOption.Type, 2);
  }
}

TEST_F(ViewCommandMessageTest, BarActionsRunTheViewCommandsOfTheSameMeaning) {
  MakeView(480, 400);
  CMapManage& map = frame_->m_MapManage;
  CRect client;
  view_->GetClientRect(&client);
  // The map gets the view's client rectangle and a known start and scale before any zoom, so scale
  // changes can be compared.
  map.SetClientRect(client);
  map.SetStartCorAndScale(xyhCoord{1000.0, 2000.0, 0.0}, 0.1, 1);
  CMouseListenerManage* listeners = map.GetMouseListenerManage();
  struct Case {
    LPARAM action;
    int subKey;
    int scaleChange;  // -1 smaller, 0 same, 1 larger
  };
  // Each bar action must set MAP_LISTENER_KEY with its own sub-key. Zoom in must lower GetScale(),
  // zoom out must raise it, and the rest must leave it unchanged.
  const Case cases[] = {{VIEW_ZOOM_IN, 11, -1}, {VIEW_ZOOM_OUT, 12, 1}, {VIEW_PAN, 13, 0},
                        {VIEW_PERIMETER_AREA, 22, 0}, {VIEW_FEATURE_QUERY, 17, 0},
                        {VIEW_SELECT_POINT_STAKEOUT, 23, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    const double before = map.m_MapConvert.GetScale();
    view_->SendMessage(WM_VIEW_COMMAND, 0, c.action);
    EXPECT_EQ(listeners->GetMouseListenerKey(), MAP_LISTENER_KEY);
    EXPECT_EQ(listeners->GetMouseListenerSubKey(), c.subKey);
    const double after = map.m_MapConvert.GetScale();
    // The sign of the difference yields -1, 0 or 1, matching scaleChange.
    EXPECT_EQ((after > before) - (after < before), c.scaleChange);
  }
  // The last case, select-point stakeout, leaves pen mode 13.
  EXPECT_EQ(view_->m_nPenMode, 13);
  // The power-line pen tools arm themselves with their code.
  for (LPARAM tool : {VIEW_PEN_TOOL_72, VIEW_PEN_TOOL_73, VIEW_PEN_TOOL_74, VIEW_PEN_TOOL_77}) {
    // Follow-position and the sub-key are reset before each tool, so the expectations show that
    // the command itself changed them.
    view_->m_bFollowPosition = 1;
    listeners->SetMouseListenerKey(MAP_LISTENER_KEY, 0);
    view_->SendMessage(WM_VIEW_COMMAND, 0, tool);
    // Each pen tool's mode equals its action code.
    EXPECT_EQ(view_->m_nPenMode, static_cast<int>(tool));
    EXPECT_EQ(view_->m_bFollowPosition, 0);
    EXPECT_EQ(listeners->GetMouseListenerSubKey(), MAP_OPERATE_PICK);
  }
}

}  // namespace
}  // namespace viewtest
