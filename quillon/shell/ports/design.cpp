// The design library dialogs the frame opens.
#include "design/InputCurveDlg.h"
#include "design/InputLineLibraryDlg.h"
#include "design/InputRoadLibraryDlg.h"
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

INT_PTR RunInputRoadLibraryDlg(CString dataFolder, CString configFolder) {
  CInputRoadLibraryDlg dlg;
  dlg.SetDataPath(dataFolder);
  dlg.SetConfigPath(configFolder);
  return dlg.DoModal();
}

INT_PTR RunInputVerCurveDlg(CString dataFolder) {
  CInputVerCurveDlg dlg;
  dlg.SetDataPath(dataFolder);
  return dlg.DoModal();
}
