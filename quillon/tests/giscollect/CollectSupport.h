// What the feature collection tests share: the positioning tests' frame
// (device root, project folder, antenna model, grid) with an open feature
// data file made from the fixture dictionary, a spy standing in for the map
// view, and reading the data file through Python's sqlite3 and the sqlite3
// shell. The file holds its text in the controller's code page (GBK), table
// and column names included: both readers are given and give back UTF-8.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gis/Entity.h"
#include "gis/EntityDictionary.h"
#include "gisposition/PositionSupport.h"

class CEntityDlg;

namespace giscollect {

// A hidden window that keeps every WM_VIEW_COMMAND: (wParam, action).
class ViewSpy : public CWnd {
 public:
  ViewSpy();
  ~ViewSpy() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  std::vector<std::pair<WPARAM, LPARAM>> commands;
};

class CollectTest : public gispos::PositionTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The dictionary's type of that name.
  CEntity* Type(const char16_t* name) const;
  // Rows of a query through Python's sqlite3, one line each, columns
  // joined by "|", text decoded from GBK.
  std::string Rows(const std::string& sql);
  // The same through the sqlite3 shell, the statement narrowed to GBK: a
  // feature table and its columns are named in the type's own words, which
  // Python's module can only send as UTF-8.
  std::string ShellRows(const std::string& sql);
  // The host path of the data file.
  std::string DataFile() const { return Host("Proj/Data/F.GD").string(); }

  std::unique_ptr<CEntityDictionary> dict_;
  std::unique_ptr<ViewSpy> view_;
};

// A pen tap on an item of the type grid. When ends is set the dialog must
// end with it (it is ended with Cancel and the test fails otherwise).
void TapItem(CEntityDlg& d, int item, bool ends = true);

// Fixes of the shared RTK log as the frame would hand them over: grid
// coordinates filled in with the project's converter.
std::vector<CGPSPositionData> RtkFixes(CMainFrame& frame, size_t count);

}  // namespace giscollect
