/*
 * Each of the three buttons picks an import kind, sets m_Parameter's format and point type for it
 * and closes with IDOK. The data-file and define buttons first run a sub-dialog on copies of
 * m_ImportTypes or m_Parameter, and take the copies back only when that dialog returns IDOK.
 */
#include "coordsys/InputCoordinateLibImportDlg.h"

#include "coordsys/InputCoordinateLibImportDefineDlg.h"
#include "coordsys/InputCoordinateLibImportOptionDlg.h"
#include "res/CoordinateLibraryDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CInputCoordinateLibImportDlg, CDialog)
  ON_BN_CLICKED(1019, OnDataFile)
  ON_BN_CLICKED(1013, OnControlFile)
  ON_BN_CLICKED(1003, OnDefineFile)
END_MESSAGE_MAP()

CInputCoordinateLibImportDlg::CInputCoordinateLibImportDlg(CWnd* parent)
    : CDialog(IDD_INPUT_COORDINATE_LIB_IMPORT, parent) {
  RegisterCoordinateLibraryDialogs();
}

void CInputCoordinateLibImportDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

BOOL CInputCoordinateLibImportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  return TRUE;
}

void CInputCoordinateLibImportDlg::OnDataFile() {
  // These are set before the option dialog runs, so they stay changed when it is cancelled and
  // this dialog stays open.
  m_Parameter.FileFormat = COORDINATELIBRARY_FORMAT_DATAFILE;
  m_Parameter.PropertyType = POINTTYPE_ASSISTANT;
  CInputCoordinateLibImportOptionDlg dlg(this);
  dlg.m_Filter = m_ImportTypes;
  // Cancelled, the user chooses again here.
  if (dlg.DoModal() != IDOK) return;
  m_ImportTypes = dlg.m_Filter;
  EndDialog(IDOK);
}

void CInputCoordinateLibImportDlg::OnControlFile() {
  m_Parameter.FileFormat = COORDINATELIBRARY_FORMAT_CONTROLFILE;
  m_Parameter.PropertyType = POINTTYPE_CONTROL;
  EndDialog(IDOK);
}

void CInputCoordinateLibImportDlg::OnDefineFile() {
  CInputCoordinateLibImportDefineDlg dlg(this);
  dlg.m_Parameter = m_Parameter;
  // Unlike the data-file choice, cancelling the layout closes this dialog as well.
  if (dlg.DoModal() != IDOK) {
    EndDialog(IDCANCEL);
    return;
  }
  m_Parameter = dlg.m_Parameter;
  EndDialog(IDOK);
}
