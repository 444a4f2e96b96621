/*
 * Builds the shared data for the stored-feature tests. FeatureFileTest lays out a "Proj" folder
 * with two photo files, fills the entity store with five features, and runs ogrinfo or shell
 * commands, recording a failure when one exits non-zero. FeatureUiTest sizes the screen from the
 * test parameter, creates the project "Site" under "\Work", and OpenInFrame copies the fixture's
 * Proj/Data/F.GD into that project and opens it there. The tests call AddFeatures before
 * OpenInFrame.
 */
#include "FeatureFixture.h"

#include <fstream>

using namespace entitytest;

void FeatureFileTest::SetUp() {
  EntityTest::SetUp();
  std::filesystem::create_directories(Host("Proj/Out"));
  std::filesystem::create_directories(Host("Proj/Data/Picture"));
  // These two photos are the ones the first area names as "a.jpg;b.jpg;"; the KML tests read them
  // back, copied, from Proj/Out/Image.
  std::ofstream(Host("Proj/Data/Picture/a.jpg")) << "photo a";
  std::ofstream(Host("Proj/Data/Picture/b.jpg")) << "photo b";
}

void FeatureFileTest::AddFeatures() {
  // Each vertex is northing, easting, height: the pole's {3300001, 500002, 30.5} reads back from a
  // shapefile as POINT Z (500002 3300001 30.5).
  auto plot = MakeFeature(*plot_, 1, {u"集体&<林场>", u"a.jpg;b.jpg;", u"2024-03-09", u"[林地][乔木]"},
                          {{3300000, 500000, 10}, {3300000, 500010, 11}, {3300010, 500010, 12}, {3300010, 500000, 13}});
  auto bare = MakeFeature(*plot_, 2, {u"<>", u"", u"", u""},
                          {{3300020, 500000, 1}, {3300020, 500050, 2}, {3300040, 500050, 3}, {3300040, 500000, 4}});
  auto road = MakeFeature(*road_, 3, {u"环路 R&D", u"7.5"}, {{3300000, 500000, 5}, {3300100, 500000, 6}, {3300100, 500100, 7}});
  // A line of one vertex; the KML export writes nothing for it.
  auto stub = MakeFeature(*road_, 4, {u"断头", u"1"}, {{3300000, 500000, 5}});
  auto pole = MakeFeature(*pole_, 5, {u"水泥", u"12.5"}, {{3300001, 500002, 30.5}, {3300009, 500009, 1}});
  // A failed ASSERT returns only from this helper, so the calling test goes on with a fatal
  // failure recorded.
  for (auto* f : {plot.get(), bare.get(), road.get(), stub.get(), pole.get()}) ASSERT_TRUE(m_.AddEntity(f));
}

std::string FeatureFileTest::Ogr(const std::string& args) {
  int status = -1;
  // "-ro" opens the export read-only, so reading it back never changes it.
  std::string out = Peer("ogrinfo", "gdal-bin", "-ro " + args, &status);
  EXPECT_EQ(status, 0) << out;
  return out;
}

std::string FeatureFileTest::Run(const std::string& command) {
  int status = -1;
  // Merging stderr puts a failing command's messages into both the returned text and the failure
  // message.
  std::string out = platform::testing::RunCommand(command + " 2>&1", &status);
  EXPECT_EQ(status, 0) << command << "\n" << out;
  return out;
}

int FeatureFileTest::Count(const std::string& text, const std::string& what) {
  int n = 0;
  // The search resumes after each match, so overlaps are not counted: "aa" occurs once in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

#include "project/Project.h"
#include "shell/MainFrame.h"
#include "shell/FrameMessages.h"
#include "support/UiHarness.h"

void FeatureUiTest::SetUp() {
  // The application is sized to the parameter's screen before the base fixture and the frame are
  // built.
  uitest::EnsureApp(GetParam().first, GetParam().second);
  FeatureFileTest::SetUp();
  std::filesystem::create_directories(Host("Work"));
  frame_ = std::make_unique<CMainFrame>();
  ProjectInfo info;
  info.Name = u"Site";
  ASSERT_TRUE(frame_->m_Project.Create(u"\\Work", info));
  DataOption option = frame_->m_Project.GetDataOption();
  option.Mode = 2;
  ASSERT_TRUE(frame_->m_Project.SetDataOption(option));
  view_ = std::make_unique<ViewRecorder>();
  frame_->m_hWndView = view_->GetSafeHwnd();
  // Drops the messages shown while the project was created, so a test sees only its own.
  boxes_.Clear();
}

void FeatureUiTest::TearDown() {
  // The frame loses its view handle before the recorder behind it is destroyed.
  if (frame_) frame_->m_hWndView = nullptr;
  view_.reset();
  frame_.reset();
  // Restores the default screen after a 240x320 run.
  uitest::UseScreen(480, 640);
  FeatureFileTest::TearDown();
}

void FeatureUiTest::OpenInFrame() {
  std::filesystem::copy_file(Host("Proj/Data/F.GD"), Host("Work/Site/Data/F.GD"),
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::create_directories(Host("Work/Site/Data/Picture"));
  // Only a.jpg is copied into the project, so there b.jpg has no file.
  std::filesystem::copy_file(Host("Proj/Data/Picture/a.jpg"), Host("Work/Site/Data/Picture/a.jpg"));
  ASSERT_TRUE(frame_->m_PointManage.Open(u"\\Work\\Site\\Data\\F.GD"));
  boxes_.Clear();
}
