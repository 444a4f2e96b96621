// The project family's dialogs, run modally for the frame.
#include "project/ProjectManageDlg.h"
#include "project/ProjectNewDlg.h"
#include "project/ProjectQuestionDlg.h"
#include "project/RecordFileExportDlg.h"
#include "project/RecordFileExport_TransectDlg.h"
#include "project/RecordFileImportDlg.h"
#include "project/RecordFileNetExportDlg.h"
#include "project/RecordFileNewDlg.h"
#include "project/RecordFileOpenDlg.h"
#include "project/WorkOptionDlg.h"
#include "project/WorkRangeDlg.h"
#include "shell/DialogPorts.h"
#include "shell/MainFrame.h"

// startup is folded to 0 or 1, so any nonzero BOOL becomes 1; the dialog's result is the only
// output.
INT_PTR RunProjectManageDlg(CString workTotalPath, BOOL startup) {
  CProjectManageDlg dlg;
  dlg.SetPath(workTotalPath);
  dlg.m_bStartup = startup ? 1 : 0;
  return dlg.DoModal();
}

// The new-project dialog is reused for properties: it is seeded with the existing info and root
// folder, its check-existing flag is cleared, and info is replaced only on IDOK.
INT_PTR RunProjectPropertyDlg(ProjectInfo& info, CString workTotalPath) {
  CProjectNewDlg dlg;
  dlg.m_Info = info;
  dlg.m_strRootFolder = workTotalPath;
  dlg.m_bCheckExisting = 0;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) info = dlg.m_Info;
  return result;
}

// The question text goes in one way, and the caller reads the answer from the returned close
// result.
INT_PTR RunProjectQuestionDlg(CString question) {
  CProjectQuestionDlg dlg;
  dlg.m_strQuestion = question;
  return dlg.DoModal();
}

// The dialog is built around the caller's range by address, and this port copies nothing back, so
// any change it makes goes through that pointer.
INT_PTR RunWorkRangeDlg(CWorkRange& range) {
  CWorkRangeDlg dlg(&range);
  return dlg.DoModal();
}

// tiltSensor is folded to 0 or 1 before it becomes the tilt-enable flag; option is replaced only
// on IDOK.
INT_PTR RunWorkOptionDlg(WorkOption& option, BOOL tiltSensor) {
  CWorkOptionDlg dlg;
  dlg.m_WorkOption = option;
  dlg.m_bTiltEnable = tiltSensor ? 1 : 0;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) option = dlg.m_WorkOption;
  return result;
}

// createForm drives both the create-form flag and the mode-selectable flag. dictionary is set to
// null before the result is checked, so every non-OK close hands back null.
INT_PTR RunRecordFileNewDlg(DataOption& option, BOOL createForm, CString settingsFolder,
                            CEntityDictionary*& dictionary) {
  CRecordFileNewDlg dlg;
  dlg.m_DataOption = option;
  dlg.m_bCreateProjectForm = createForm ? 1 : 0;
  dlg.m_bModeSelectable = createForm ? 1 : 0;
  dlg.m_strSettingsFolder = settingsFolder;
  const INT_PTR result = dlg.DoModal();
  dictionary = nullptr;
  if (result == IDOK) {
    option = dlg.m_DataOption;
    // On OK, the dictionary is whatever TakeDictionary returns, and option is updated in the same
    // branch.
    dictionary = dlg.TakeDictionary();
  }
  return result;
}

// mode is passed in as given, and fileName is left as it was unless the dialog closes with IDOK.
INT_PTR RunRecordFileOpenDlg(CString dataFolder, int mode, CString& fileName) {
  CRecordFileOpenDlg dlg;
  dlg.m_strFolder = dataFolder;
  dlg.m_nMode = mode;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) fileName = dlg.m_strFileName;
  return result;
}

INT_PTR RunRecordFileExportDlg(CString dataFolder) {
  CRecordFileExportDlg dlg;
  dlg.m_strDataFolder = dataFolder;
  return dlg.DoModal();
}

INT_PTR RunRecordFileExportTransectDlg(CString dataFolder) {
  CRecordFileExport_TransectDlg dlg;
  dlg.m_strDataFolder = dataFolder;
  return dlg.DoModal();
}

// Without a main frame the dialog runs with its context as constructed; with one, the context
// points into the frame's live point manager, log, UDP client, socket and view.
INT_PTR RunRecordFileNetExportDlg(CString dataFolder) {
  CRecordFileNetExportDlg dlg;
  dlg.m_strDataFolder = dataFolder;
  if (CMainFrame* frame = g_pMainFrame) {
    NetRefreshContext& c = dlg.m_Context;
    c.points = &frame->m_PointManage;
    c.log = &frame->m_LogFile;
    c.client = &frame->m_UDPCorsClient;
    c.socket = &frame->m_UDPSocket;
    c.view = frame->m_hWndView;
    c.dataFileName = frame->m_Project.GetDataOption().DataFileName;
    c.dataMode = frame->m_Project.GetDataOption().Mode;
  }
  return dlg.DoModal();
}

// rtkFile and dataFileName are written together, and only on IDOK.
INT_PTR RunRecordFileImportDlg(CString dataFolder, CString& rtkFile, CString& dataFileName) {
  CRecordFileImportDlg dlg;
  dlg.m_strDataFolder = dataFolder;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) {
    rtkFile = dlg.m_strRTKFile;
    dataFileName = dlg.m_strDataFileName;
  }
  return result;
}
