/*
 * Arms a watch on each window that becomes active. Each creation dialog met before the data-file
 * form is counted and ended, and a false return keeps the watch going. The data-file form gets the
 * given action, or a click on control 1014, and returning true ends the watch.
 */
#include "support/ProjectAnswers.h"

#include "coordsys/CoordinateSystemDlg.h"
#include "project/ProjectQuestionDlg.h"
#include "project/RecordFileNewDlg.h"
#include "receiver/GPSSetting_CommunicateDlg.h"
#include "support/UiHarness.h"

namespace uitest {

namespace {
void Count(int* counter) {
  // Counters are optional, and a null one is left alone.
  if (counter) ++*counter;
}
}  // namespace

void AnswerProjectCreation(ProjectCreationAnswers answers) {
  OnNextActive([answers](CWnd* w) {
    // Each earlier dialog is ended and the watch goes on to the next one.
    if (auto* q = dynamic_cast<CProjectQuestionDlg*>(w)) {
      Count(answers.questions);
      q->EndDialog(answers.keepSystem ? IDOK : IDCANCEL);
      return false;
    }
    if (auto* c = dynamic_cast<CGPSSetting_CommunicateDlg*>(w)) {
      Count(answers.connections);
      c->EndDialog(IDCANCEL);
      return false;
    }
    if (auto* s = dynamic_cast<CCoordinateSystemDlg*>(w)) {
      Count(answers.coordinateScreens);
      if (answers.coordinateScreen)
        answers.coordinateScreen(*s);
      else
        s->EndDialog(answers.coordinateSystemResult);
      return false;
    }
    auto* form = dynamic_cast<CRecordFileNewDlg*>(w);
    // Any other window is passed over, and the watch keeps waiting.
    if (!form) return false;
    if (answers.dataFileForm)
      answers.dataFileForm(*form);
    else
      Click(form, 1014);
    return true;
  });
}

void AnswerProjectCreation(std::function<void(CRecordFileNewDlg&)> dataFileForm) {
  ProjectCreationAnswers answers;
  answers.dataFileForm = std::move(dataFileForm);
  AnswerProjectCreation(answers);
}

}  // namespace uitest
