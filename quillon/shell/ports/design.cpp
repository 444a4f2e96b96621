// The design library dialogs the frame opens.
#include "design/InputCurveDlg.h"
#include "design/InputLineLibraryDlg.h"
#include "design/InputVerCurveDlg.h"
#include "shell/DialogPorts.h"

INT_PTR RunInputLineLibraryDlg(CString dataFolder, CString configFolder) {
  CInputLineLibraryDlg dlg;
  dlg.SetDataPath(dataFolder);
  dlg.SetConfigPath(configFolder);
  return dlg.DoModal();
}

INT_PTR RunInputCurveDlg(CString dataFolder, CString configFolder) {
  CInputCurveDlg dlg;
  dlg.SetDataPath(dataFolder);
  dlg.SetConfigPath(configFolder);
  return dlg.DoModal();
}

// The road library dialogs are not built yet: answered as if cancelled.
INT_PTR RunInputRoadLibraryDlg(CString, CString) { return IDCANCEL; }

INT_PTR RunInputVerCurveDlg(CString dataFolder) {
  CInputVerCurveDlg dlg;
  dlg.SetDataPath(dataFolder);
  return dlg.DoModal();
}
