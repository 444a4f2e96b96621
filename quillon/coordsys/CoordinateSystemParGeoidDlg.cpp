/*
 * Edits a CoordinateSystem_GeoidPar. The in-use check box and the file name go through DDX, and
 * the interpolation mode goes through a list whose index is the mode. OnOpen accepts a chosen file
 * only if a CCoordinateConvert can load it as a geoid. OnOK will not close while the file name is
 * empty.
 */
#include "coordsys/CoordinateSystemParGeoidDlg.h"

#include "cartwell/CoordinateConvert.h"
#include "common/SelectFileDlg.h"
#include "coordsys/CoordinateSystemDialogSetup.h"
#include "res/CoordinateSystemEditDialogs.h"

BEGIN_MESSAGE_MAP(CCoordinateSystemParGeoidDlg, CDialog)
  ON_BN_CLICKED(1003, OnOpen)
END_MESSAGE_MAP()

namespace {
// Bilinear, biquadratic, bi-spline: the list's entries, its index the mode.
constexpr int kListedModes = 3;
}  // namespace

CCoordinateSystemParGeoidDlg::CCoordinateSystemParGeoidDlg(CWnd* parent)
    : CDialog(IDD_COORDINATE_SYSTEM_PAR_GEOID, parent) {
  RegisterCoordinateSystemEditDialogs();
}

void CCoordinateSystemParGeoidDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1131, m_listMode);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Check(dx, 1120, m_bUse);
  DDX_Text(dx, 1062, m_strGeoidFile);
}

BOOL CCoordinateSystemParGeoidDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  m_bUse = m_Parameter.Use ? TRUE : FALSE;
  m_strGeoidFile = m_Parameter.GeoidFile;
  UpdateData(FALSE);
  // A mode the list does not offer selects nothing.
  const int mode = m_Parameter.Mode;
  // Mode 2 selects the third entry, while mode 5 or -1 leaves the list blank.
  m_listMode.SetCurSel(mode >= 0 && mode < kListedModes ? mode : -1);
  return TRUE;
}

BOOL CCoordinateSystemParGeoidDlg::IsGeoidFile(const CString& path) {
  // A throwaway converter: a file is accepted when SetGeoidFile succeeds on it, and the converter
  // is dropped afterwards.
  CCoordinateConvert probe;
  return probe.SetGeoidFile(path) ? TRUE : FALSE;
}

void CCoordinateSystemParGeoidDlg::OnOpen() {
  CSelectFileDlg chooser(this);
  chooser.AddFilter(_T("*.GGF"));
  chooser.AddFilter(_T("*.SGF"));
  chooser.SetDefaultExt(_T(".GGF"));
  if (chooser.DoModal() != IDOK) return;
  const CString path = chooser.GetFilePath();
  // A cancelled, empty or unloadable choice leaves the file name as it was.
  if (path.IsEmpty() || !IsGeoidFile(path)) return;
  // Reads the controls first, so the check box state the user set survives the UpdateData(FALSE)
  // that shows the new path.
  UpdateData(TRUE);
  m_strGeoidFile = path;
  UpdateData(FALSE);
}

void CCoordinateSystemParGeoidDlg::OnOK() {
  UpdateData(TRUE);
  // With no file name the dialog stays open and nothing is written to m_Parameter.
  if (m_strGeoidFile.IsEmpty()) return;
  m_Parameter.Use = m_bUse ? 1 : 0;
  m_Parameter.GeoidFile = m_strGeoidFile;
  // Without a listed mode chosen the record keeps its own.
  const int selected = m_listMode.GetCurSel();
  if (selected >= 0) m_Parameter.Mode = selected;
  EndDialog(IDOK);
}
