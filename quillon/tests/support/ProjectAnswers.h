// Answers, as a user with no receiver at hand would, the dialogs that
// creating a project opens before its data-file form: the question about the
// current coordinate system, the receiver connection and the coordinate-system
// screen. Arm it before CMainFrame::NewProject (or the manager's "new").
#pragma once

#include <functional>

class CRecordFileNewDlg;
class CCoordinateSystemDlg;

namespace uitest {

struct ProjectCreationAnswers {
  // "是否应用当前坐标系统转换参数？": keep the current system (是) or not (否).
  bool keepSystem = true;
  // The coordinate-system screen's result (it runs when no system is kept).
  int coordinateSystemResult = 2;  // IDCANCEL
  // Or this, which must end the screen.
  std::function<void(CCoordinateSystemDlg&)> coordinateScreen;
  // Runs on the data-file form and must end it; empty: its wide OK.
  std::function<void(CRecordFileNewDlg&)> dataFileForm;
  // Counts of what was answered, for tests of the order of the steps.
  int* questions = nullptr;
  int* connections = nullptr;
  int* coordinateScreens = nullptr;
};

void AnswerProjectCreation(ProjectCreationAnswers answers = {});
// The same with only the data-file form's action given.
void AnswerProjectCreation(std::function<void(CRecordFileNewDlg&)> dataFileForm);

}  // namespace uitest
