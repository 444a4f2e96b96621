/*
 * A hub dialog holding working copies of the three height parts. Each button opens that part's
 * page on a copy and stores the result only on IDOK, and RefreshIcons then redraws all three
 * buttons from their Use flags. The caller fills the three members and m_bReadOnly before DoModal
 * and takes the members back after IDOK.
 */
#include "coordsys/CoordinateSystemHgtDlg.h"

#include "coordsys/CoordinateSystemDialogSetup.h"
#include "coordsys/CoordinateSystemHeightFittingDlg.h"
#include "coordsys/CoordinateSystemParGeoidDlg.h"
#include "coordsys/CoordinateSystemVerticalDlg.h"
#include "coordsys/ParameterPage.h"
#include "res/CoordinateSystemEditDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CCoordinateSystemHgtDlg, CDialog)
  ON_BN_CLICKED(1000, OnHeightFitting)
  ON_BN_CLICKED(1001, OnVertical)
  ON_BN_CLICKED(1013, OnGeoid)
END_MESSAGE_MAP()

CCoordinateSystemHgtDlg::CCoordinateSystemHgtDlg(CWnd* parent) : CDialog(IDD_COORDINATE_SYSTEM_HGT, parent) {
  RegisterCoordinateSystemEditDialogs();
}

void CCoordinateSystemHgtDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1000, m_btnHeightFitting);
  DDX_Control(dx, 1001, m_btnVertical);
  DDX_Control(dx, 1013, m_btnGeoid);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CCoordinateSystemHgtDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  RefreshIcons();
  return TRUE;
}

void CCoordinateSystemHgtDlg::RefreshIcons() {
  // buttons, use and m_nIcon share one order: height fitting, vertical, geoid.
  CIconButton* const buttons[3] = {&m_btnHeightFitting, &m_btnVertical, &m_btnGeoid};
  const int use[3] = {m_HeightFittingPar.Use, m_VerticalPar.Use, m_GeoidPar.Use};
  for (int i = 0; i < 3; ++i) {
    m_nIcon[i] = PartIcon(use[i]);
    // Every icon is set on each call, whether or not it changed.
    buttons[i]->SetIcon(m_nIcon[i], g_ScreenMetrics[5], g_ScreenMetrics[6]);
  }
}

void CCoordinateSystemHgtDlg::OnHeightFitting() {
  CCoordinateSystemHeightFittingDlg dlg(this);
  // Passes the read-only flag on, so a read-only hub opens a read-only page.
  dlg.m_bReadOnly = m_bReadOnly;
  dlg.m_Parameter = m_HeightFittingPar;
  if (dlg.DoModal() != IDOK) return;
  m_HeightFittingPar = dlg.m_Parameter;
  RefreshIcons();
}

void CCoordinateSystemHgtDlg::OnVertical() {
  CCoordinateSystemVerticalDlg dlg(this);
  // Same hand-off as the height-fitting page: the flag and a copy go in, and the copy comes back
  // only on IDOK.
  dlg.m_bReadOnly = m_bReadOnly;
  dlg.m_Parameter = m_VerticalPar;
  if (dlg.DoModal() != IDOK) return;
  m_VerticalPar = dlg.m_Parameter;
  RefreshIcons();
}

void CCoordinateSystemHgtDlg::OnGeoid() {
  // The geoid page has no view-only form.
  CCoordinateSystemParGeoidDlg dlg(this);
  dlg.m_Parameter = m_GeoidPar;
  if (dlg.DoModal() != IDOK) return;
  m_GeoidPar = dlg.m_Parameter;
  RefreshIcons();
}
