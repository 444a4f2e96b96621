#include "CommandTestSupport.h"

#include <fstream>

#include "cartwell/MapManage.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "support/UiHarness.h"

namespace viewcmd {

void CommandTest::SetUp() {
  uitest::EnsureApp(480, 640);
  DeviceRootTest::SetUp();
  std::filesystem::create_directories(Host("Proj"));
  // Made before the frame so that boxes shown while the frame is built are caught, then dropped at
  // the end of SetUp.
  boxes_ = std::make_unique<platform::testing::MessageBoxRecorder>();
  frame_ = std::make_unique<CMainFrame>();
  ASSERT_TRUE(frame_->m_Project.SetFolders(u"\\Proj\\"));
  view_ = new CQuillonView;
  ASSERT_TRUE(view_->CreateEx(0, nullptr, u"view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 480, 400), nullptr, 0));
  frame_->m_hWndView = view_->GetSafeHwnd();
  CRect client;
  view_->GetClientRect(&client);
  frame_->m_MapManage.SetClientRect(client);
  frame_->m_MapManage.SetStartCorAndScale(xyhCoord{1000.0, 2000.0, 0.0}, 0.1, 0);
  boxes_->Clear();  // the frame's own start-up warnings
}

void CommandTest::TearDown() {
  if (frame_) frame_->m_MapManage.WaitForDrawing();
  if (view_ && view_->GetSafeHwnd()) view_->DestroyWindow();
  view_ = nullptr;
  if (frame_) frame_->m_PointManage.Close();
  frame_.reset();
  boxes_.reset();
  DeviceRootTest::TearDown();
}

xyhCoord CommandTest::Start() const { return frame_->m_MapManage.m_MapConvert.GetStartCor(); }
double CommandTest::Scale() const { return frame_->m_MapManage.m_MapConvert.GetScale(); }

// x runs with the view's height and y with its width; for the 480 x 400 view at 0.1 from (1000,
// 2000) the centre is (1020, 2024).
xyhCoord CommandTest::Centre() const {
  const CMapConvert& c = frame_->m_MapManage.m_MapConvert;
  const CRect r = c.GetClientRect();
  return xyhCoord{c.GetStartCor().x + r.Height() * c.GetScale() / 2, c.GetStartCor().y + r.Width() * c.GetScale() / 2,
                  0.0};
}

void CommandTest::OpenDataFile() { ASSERT_TRUE(frame_->m_PointManage.Create(u"\\Proj\\Data\\T.PD", nullptr)); }

std::string CommandTest::Python(const std::string& script) {
  const std::filesystem::path py = Host("check.py");
  std::ofstream(py) << script;
  int status = -1;
  // Standard error is merged into the returned text, so a failing script's trace shows in the
  // expectation's message.
  std::string out = platform::testing::RunCommand("/usr/bin/python3 '" + py.string() + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << out;
  return out;
}

PointData Pt(const char16_t* name, double x, double y, double h) {
  PointData p;
  p.NAME = name;
  p.North = x;
  p.East = y;
  p.Height = h;
  return p;
}

LineLibraryItem Line(const char16_t* name, double x1, double y1, double x2, double y2, double startMileage) {
  LineLibraryItem l;
  l.Name = name;
  l.StartMileage = startMileage;
  l.Start = xyhCoord{x1, y1, 0.0};
  l.End = xyhCoord{x2, y2, 0.0};
  // For Line(u"L2", ...) these are "L2s" and "L2e".
  l.StartPointName = CString(name) + u"s";
  l.EndPointName = CString(name) + u"e";
  return l;
}

void WriteLines(const std::filesystem::path& file, const std::vector<LineLibraryItem>& lines) {
  std::filesystem::create_directories(file.parent_path());
  CLineLibrary library;
  library.m_LineArray.RemoveAll();
  for (size_t i = 0; i < lines.size(); ++i) {
    LineLibraryItem l = lines[i];
    // Index is overwritten with the item's position in the vector.
    l.Index = static_cast<int>(i);
    library.m_LineArray.Add(l);
  }
  ASSERT_TRUE(library.SaveFile(CString::FromUtf8(file.string())));
}

}  // namespace viewcmd
