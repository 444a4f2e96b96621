/*
 * Imports a ".DC" job file into a coordinate-system record through the set dialog's job-file
 * parser. The main frame's work path is passed as the projects root, or an empty string when no
 * frame exists.
 */
#include "coordsys/DCFileImport.h"

#include "cartwell/CoordinateSystem.h"
#include "coordsys/CoordinateSystemSetDlg.h"
#include "platform/File.h"
#include "shell/MainFrame.h"

BOOL ReadDCFile(CString path, CoordinateSystem_Parameter& target) {
  const CString projectsRoot = g_pMainFrame ? g_pMainFrame->m_strWorkTotalPath : CString();
  return CCoordinateSystemSetDlg::ParseJobFile(path, target, projectsRoot);
}

BOOL ImportDCFile(CString path, CoordinateSystem_Parameter& result) {
  if (path.IsEmpty()) return FALSE;
  const DWORD attributes = GetFileAttributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
  CoordinateSystem_Parameter par;
  // The record starts from the defaults, so fields the file leaves out keep their default values;
  // result is assigned only after the read succeeds.
  CCoordinateSystem defaults;
  defaults.Initialize(par);
  if (!ReadDCFile(path, par)) return FALSE;
  result = par;
  return TRUE;
}
