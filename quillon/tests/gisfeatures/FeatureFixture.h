// The stored-feature tests' data file: the shared three-type dictionary
// with features that carry Chinese names, "&" and "<" in their values and
// photos in the data folder's "Picture", and the peers that read exports.
#pragma once

#include <string>

#include "platform/ui.h"
#include "support/EntityFixture.h"
#include "support/ViewRecorder.h"

class FeatureFileTest : public EntityTest {
 protected:
  void SetUp() override;
  // Two areas (one of 100 m² with photos, one of 1,000 m²), a line, a one-vertex line and a point of
  // two vertices; their EntityIDs are 1 to 5 in that order.
  void AddFeatures();
  std::string Ogr(const std::string& args);
  // Output of a command that must succeed.
  std::string Run(const std::string& command);
  static bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
  static int Count(const std::string& text, const std::string& what);
};

class CMainFrame;

using uitest::ViewRecorder;

// The same with the program's frame around it: an attribute-collection
// project "\Work\Site" whose data folder holds the fixture's file as F.GD,
// open in the frame. Dialogs are driven at the screen of the parameter.
class FeatureUiTest : public FeatureFileTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string Screen() const { return std::to_string(GetParam().first); }
  // Copies the fixture's file into the project and opens it in the frame.
  void OpenInFrame();

  std::unique_ptr<CMainFrame> frame_;
  std::unique_ptr<ViewRecorder> view_;
};

const std::pair<int, int> kFeatureScreens[] = {{480, 640}, {240, 320}};
