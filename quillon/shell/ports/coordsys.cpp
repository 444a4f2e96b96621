// The coordinate-system and localisation dialogs the frame opens.
#include "cartwell/CoordinateSystem.h"
#include "coordsys/ConvertBaseChangeDlg.h"
#include "coordsys/ConvertControlLibraryDlg.h"
#include "coordsys/ConvertCorrectDlg.h"
#include "coordsys/CoordinateSystemDlg.h"
#include "coordsys/CoordinateSystemProjectDlg.h"
#include "coordsys/CoordinateSystemSetPasswordDlg.h"
#include "coordsys/InputCoordinateLibDlg.h"
#include "shell/DialogPorts.h"

// None of the three convert ports hands the dialog anything from the caller or reads anything back
// from it, so the caller learns only how the dialog closed, such as IDOK or IDCANCEL.
INT_PTR RunConvertControlLibraryDlg() {
  CConvertControlLibraryDlg dlg;
  return dlg.DoModal();
}
INT_PTR RunConvertCorrectDlg() {
  CConvertCorrectDlg dlg;
  return dlg.DoModal();
}
INT_PTR RunConvertBaseChangeDlg() {
  CConvertBaseChangeDlg dlg;
  return dlg.DoModal();
}

// The four values are read from the system before the dialog opens so that it starts from the
// current settings; nothing is written back unless it closes with IDOK.
INT_PTR RunCoordinateSystemDlg(CCoordinateSystem& system, CString& sourceFile) {
  CCoordinateSystemDlg dlg;
  dlg.m_Parameter = system.GetCoordinateSystemPar();
  dlg.m_nEncrypt = system.IsEncrypt();
  dlg.m_LimitDate = system.GetLimitDate();
  dlg.m_strPassword = system.GetPassword();
  const INT_PTR result = dlg.DoModal();
  // Returning here leaves both system and sourceFile untouched on cancel or any other result, so a
  // half-edited setup never reaches the coordinate system.
  if (result != IDOK) return result;
  system.SetCoordinateSystemPar(dlg.m_Parameter);
  system.SetEncrypt(dlg.m_nEncrypt);
  system.SetLimitDate(dlg.m_LimitDate);
  system.SetPassword(dlg.m_strPassword);
  // sourceFile is filled only on the OK path, after the four setters have run.
  sourceFile = dlg.m_strSourceFile;
  return result;
}

// points is copied whatever the result, unless it is null; index and point need both IDOK and a
// pick. For example, OK with nothing picked gives index -1 and leaves point as it was.
INT_PTR RunInputCoordinateLibDlg(BOOL selectMode, CArray<PointData, const PointData&>* points, PointData* point,
                                 int* index) {
  CInputCoordinateLibDlg dlg;
  // Picking a stakeout target lists what the stakeout filter takes.
  if (selectMode) dlg.m_Library.UseStakeoutFilter = 1;
  const INT_PTR result = dlg.DoModal();
  if (points) points->Copy(dlg.m_Library.Points);
  const CoordinateLibraryResult picked = dlg.GetResult();
  if (index) *index = result == IDOK && picked.Picked ? picked.Index : -1;
  if (point && result == IDOK && picked.Picked) *point = picked.Point;
  return result;
}

// The caller's projection seeds the dialog and is replaced only on IDOK.
INT_PTR RunCoordinateSystemProjectDlg(CoordinateSystem_ProjectParameter& projection) {
  CCoordinateSystemProjectDlg dlg;
  dlg.m_Parameter = projection;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) projection = dlg.m_Parameter;
  return result;
}

// The dialog starts without the caller's password, and password changes only on IDOK.
INT_PTR RunCoordinateSystemSetPasswordDlg(CString& password) {
  CCoordinateSystemSetPasswordDlg dlg;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) password = dlg.m_strPassword;
  return result;
}
