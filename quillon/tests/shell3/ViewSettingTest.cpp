// "View_Point.cfg": the display settings as xmllint reads them, read back,
// and what a partial or foreign file leaves alone.
#include <fstream>

#include "ViewTestSupport.h"
#include "cartwell/MapManage.h"
#include "platform/testing/Paths.h"

namespace viewtest {
namespace {

class ViewSettingTest : public ViewTest {
 protected:
  // The configuration file sits in the host's Prog folder.
  std::filesystem::path File() const { return Host("Prog/View_Point.cfg"); }
  void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
  // Runs xmllint's string() on the expression and returns its output without trailing newlines. If
  // xmllint is missing, a failure is recorded but the command still runs. An output of only
  // newlines leaves npos, and npos + 1 wraps to 0, giving an empty string.
  std::string XPath(const std::string& path) const {
    if (!platform::testing::HaveProgram("xmllint")) ADD_FAILURE() << "xmllint (libxml2-utils) is needed";
    int status = -1;
    const std::string out = platform::testing::RunCommand(
        "xmllint --xpath 'string(" + path + ")' '" + File().string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    return out.substr(0, out.find_last_not_of('\n') + 1);
  }
};

TEST_F(ViewSettingTest, SavedFileKeepsVerInsideViewConfigAndReadsBack) {
  MakeView(480, 400);
  view_->m_ViewSetting.Content = 1;
  view_->m_ViewSetting.Type = 2;
  view_->m_ViewSetting.Code = u"树";
  view_->m_ViewSetting.LastPtCount = 37;
  ASSERT_TRUE(view_->SaveViewSetting());
  // Ver must sit inside View_Config, and no Ver may appear directly under HEAD.
  EXPECT_EQ(XPath("/HEAD/View_Config/Ver"), "1.0.1.1");
  EXPECT_EQ(XPath("count(/HEAD/Ver)"), "0");
  EXPECT_EQ(XPath("/HEAD/View_Config/Display/Content"), "1");
  EXPECT_EQ(XPath("/HEAD/View_Config/Display/Type"), "2");
  EXPECT_EQ(XPath("/HEAD/View_Config/Display/Code"), "树");
  EXPECT_EQ(XPath("/HEAD/View_Config/Display/LastPtCount"), "37");
  // The children in the Part's order.
  EXPECT_EQ(XPath("name(/HEAD/View_Config/Display/*[1])"), "Content");
  EXPECT_EQ(XPath("name(/HEAD/View_Config/Display/*[4])"), "LastPtCount");

  // A new view reads the file when it is made.
  MakeView(480, 400);
  EXPECT_EQ(view_->m_ViewSetting.Content, 1);
  EXPECT_EQ(view_->m_ViewSetting.Type, 2);
  EXPECT_EQ(view_->m_ViewSetting.Code, CString(u"树"));
  EXPECT_EQ(view_->m_ViewSetting.LastPtCount, 37);
}

TEST_F(ViewSettingTest, PartialOrForeignFilesChangeOnlyWhatTheyHold) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  // result is what LoadViewSetting must return; the other fields are the settings expected
  // afterwards.
  struct Case {
    const char* what;
    std::string body;
    int result;
    int content, type, lastCount;
    const char16_t* code;
  };
  // "abc" reads as 0 and "7x" as 7. A missing Display still returns 1 but changes nothing. A file
  // without View_Config, with a root other than HEAD, or that is not XML at all returns 0.
  const Case cases[] = {
      // Without LastPtCount the point layer's own default count stays.
      {"no LastPtCount", "<HEAD><View_Config><Ver>9</Ver><Display><Content>1</Content><Type>2</Type>"
                         "<Code>A</Code></Display></View_Config></HEAD>", 1, 1, 2, 10, u"A"},
      {"children in another order", "<HEAD><View_Config><Display><LastPtCount>5</LastPtCount><Code>B</Code>"
                                    "<Type>1</Type></Display></View_Config></HEAD>", 1, 0, 1, 5, u"B"},
      {"text that is no number", "<HEAD><View_Config><Display><Type>abc</Type><LastPtCount>7x</LastPtCount>"
                                 "</Display></View_Config></HEAD>", 1, 0, 0, 7, u""},
      {"no Display", "<HEAD><View_Config><Ver>1.0.1.1</Ver></View_Config></HEAD>", 1, 0, 0, 10, u""},
      {"no View_Config", "<HEAD><Ver>1.0.1.1</Ver><Display><Type>2</Type></Display></HEAD>", 0, 0, 0, 10, u""},
      {"root not HEAD", "<ROOT><View_Config><Display><Type>2</Type></Display></View_Config></ROOT>", 0, 0, 0, 10,
       u""},
      {"not XML", "Type=2", 0, 0, 0, 10, u""},
  };
  MakeView(480, 400);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Resetting before each case means every expected value comes from that file alone.
    view_->m_ViewSetting = ViewSettingParameter{};
    Write(head + c.body);
    EXPECT_EQ(view_->LoadViewSetting(), c.result);
    EXPECT_EQ(view_->m_ViewSetting.Content, c.content);
    EXPECT_EQ(view_->m_ViewSetting.Type, c.type);
    EXPECT_EQ(view_->m_ViewSetting.LastPtCount, c.lastCount);
    EXPECT_EQ(view_->m_ViewSetting.Code, CString(c.code));
  }
  // With no file at all the load returns 0 and keeps the Type already set.
  std::filesystem::remove(File());
  view_->m_ViewSetting.Type = 1;
  EXPECT_EQ(view_->LoadViewSetting(), 0);
  EXPECT_EQ(view_->m_ViewSetting.Type, 1);
}

TEST_F(ViewSettingTest, FreshViewStartsWithTheDocumentedMembers) {
  MakeView(480, 400);
  EXPECT_EQ(view_->m_ViewSetting.Content, 0);
  EXPECT_EQ(view_->m_ViewSetting.Type, 0);
  EXPECT_EQ(view_->m_ViewSetting.LastPtCount, 10);
  EXPECT_EQ(view_->m_bFollowPosition, 1);
  EXPECT_EQ(view_->m_strAddStakeLastText, CString(u"90"));
  EXPECT_EQ(view_->m_bBlink, 0);
  EXPECT_EQ(view_->m_nPenMode, -1);
  EXPECT_EQ(view_->m_bMapLoadPending, 0);
  EXPECT_EQ(view_->m_bSurveyLoadPending, 0);
  EXPECT_EQ(frame_->m_hWndView, view_->GetSafeHwnd());
  // The overlays in drawing order: stakeout, features, points, on the
  // frame's converter.
  CMapManage& map = frame_->m_MapManage;
  // Exactly 3 overlays are registered, in drawing order, and the map's owner is this view.
  ASSERT_EQ(map.m_OverlayLayerArray.GetSize(), 3);
  EXPECT_EQ(map.m_OverlayLayerArray[0], &view_->m_StakeoutLayer);
  EXPECT_EQ(map.m_OverlayLayerArray[1], &view_->m_EntityLayer);
  EXPECT_EQ(map.m_OverlayLayerArray[2], &view_->m_PointLayer);
  EXPECT_EQ(map.GetOwnerView(), view_);
  // A view that goes takes its overlays with it.
  DestroyView();
  EXPECT_EQ(map.m_OverlayLayerArray.GetSize(), 0);
  EXPECT_EQ(map.GetOwnerView(), nullptr);
}

}  // namespace
}  // namespace viewtest
