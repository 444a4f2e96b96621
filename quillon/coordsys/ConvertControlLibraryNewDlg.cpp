/*
 * Lets the user set both halves of one control-point pair: each point button hands m_Data, its set
 * flag and its button to an entry helper, the two check boxes travel through DDX, and OK copies
 * them into m_Data's use flags. For editing, the caller presets m_Data and sets m_nEditMode to 1
 * before DoModal.
 */
#include "coordsys/ConvertControlLibraryNewDlg.h"

#include "coordsys/ControlPairEntry.h"
#include "res/LocalisationDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CConvertControlLibraryNewDlg, CDialog)
  ON_BN_CLICKED(1063, OnKnownPoint)
  ON_BN_CLICKED(1064, OnWgs84Point)
END_MESSAGE_MAP()

CConvertControlLibraryNewDlg::CConvertControlLibraryNewDlg(CWnd* parent)
    : CDialog(IDD_CONVERT_CONTROL_LIBRARY_NEW, parent) {
  RegisterLocalisationDialogs();
}

void CConvertControlLibraryNewDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1063, m_btnKnown);
  DDX_Control(dx, 1064, m_btnWgs84);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Check(dx, 1037, m_bUseH);
  DDX_Check(dx, 1062, m_bUseV);
}

BOOL CConvertControlLibraryNewDlg::OnInitDialog() {
  // Copied before the base OnInitDialog because that call runs the data exchange that fills the
  // check boxes; an edited pair also counts as fully entered.
  if (m_nEditMode == 1) {
    m_bUseH = m_Data.UseH ? TRUE : FALSE;
    m_bUseV = m_Data.UseV ? TRUE : FALSE;
    m_bKnownSet = m_bWgs84Set = 1;
  }
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnKnown.SetIcon(IDI_POINT_UNSET, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnWgs84.SetIcon(IDI_POINT_UNSET, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  if (m_nEditMode == 1) {
    SetWindowText(u"编辑控制点");
    ShowPointButton(m_btnKnown, m_Data.Name, TRUE);
    ShowPointButton(m_btnWgs84, m_Data.Spare, TRUE);
  }
  return TRUE;
}

void CConvertControlLibraryNewDlg::OnKnownPoint() {
  // Typed or taken from the point library: a known point is never measured here.
  PairEntryOptions options;
  // Only the known point hides the receiver buttons; the WGS 84 entry below uses default options.
  options.ShowReceiverButtons = FALSE;
  EnterKnownPoint(this, m_Data, m_bKnownSet, m_btnKnown, options);
}

void CConvertControlLibraryNewDlg::OnWgs84Point() {
  EnterWgs84Point(this, m_Data, m_bWgs84Set, m_btnWgs84, PairEntryOptions{});
}

void CConvertControlLibraryNewDlg::OnOK() {
  UpdateData(TRUE);
  // Only a new pair must have both points; an edited pair was already marked set in OnInitDialog.
  if (m_nEditMode == 0) {
    if (!m_bKnownSet) {
      MessageBox(u"没有设置已知点坐标，请设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    if (!m_bWgs84Set) {
      MessageBox(u"没有设置WGS84原始坐标，请设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  }
  m_Data.UseH = m_bUseH ? 1 : 0;
  m_Data.UseV = m_bUseV ? 1 : 0;
  EndDialog(IDOK);
}
