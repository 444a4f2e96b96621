/*
 * Runs the design-height dialog, whose two check boxes choose between a typed height and a
 * vertical profile from the library. The click handlers keep one box ticked and the height edit
 * enabled only in direct mode. On OK the frame's current profile is copied into the road task's
 * profile, or in direct mode both are emptied; the caller reads m_dDesignHeight. SetRoadTask and
 * SetDataPath must be called before DoModal for the profile copy and the library folder.
 */
#include "stakeout/Work_Stakeout_Road_InputHeightDlg.h"

#include "design/DesignFrameLink.h"
#include "design/InputVerCurveDlg.h"
#include "res/StakeoutDialogs.h"
#include "shell/FrameServices.h"
#include "stakeout/StakeoutTask_Road.h"

BEGIN_MESSAGE_MAP(CWork_Stakeout_Road_InputHeightDlg, CDialog)
  ON_BN_CLICKED(1042, OnUseProfile)
  ON_BN_CLICKED(1065, OnDirect)
END_MESSAGE_MAP()

CWork_Stakeout_Road_InputHeightDlg::CWork_Stakeout_Road_InputHeightDlg(CWnd* parent)
    : CDialog(IDD_WORK_STAKEOUT_ROAD_INPUTHEIGHT, parent) {
  RegisterStakeoutDialogs();
}

void CWork_Stakeout_Road_InputHeightDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1036, m_editHeight);
  DDX_Check(dx, 1042, m_bUseProfile);
  DDX_Check(dx, 1065, m_bDirect);
  // A height that is not a number stops the exchange with the framework's box.
  DDX_Text(dx, 1036, m_dDesignHeight);
}

BOOL CWork_Stakeout_Road_InputHeightDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  UpdateData(FALSE);
  return TRUE;
}

void CWork_Stakeout_Road_InputHeightDlg::OnUseProfile() {
  // Unticking the profile box ticks direct again, so one of the pair always remains ticked.
  if (IsDlgButtonChecked(1042) != BST_CHECKED) {
    CheckDlgButton(1065, BST_CHECKED);
    m_editHeight.EnableWindow(TRUE);
    return;
  }
  CheckDlgButton(1065, BST_UNCHECKED);
  m_editHeight.EnableWindow(FALSE);
  // Choosing a profile there makes it the frame's current one.
  CInputVerCurveDlg library(this);
  library.ForStakeout = TRUE;
  library.SetDataPath(m_strDataPath);
  library.DoModal();
}

void CWork_Stakeout_Road_InputHeightDlg::OnDirect() {
  // Ticking direct clears the profile box; unticking it while the profile is not ticked ticks it
  // again.
  if (IsDlgButtonChecked(1065) == BST_CHECKED) {
    CheckDlgButton(1042, BST_UNCHECKED);
    m_editHeight.EnableWindow(TRUE);
  } else if (IsDlgButtonChecked(1042) != BST_CHECKED) {
    CheckDlgButton(1065, BST_CHECKED);
  }
}

void CWork_Stakeout_Road_InputHeightDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // With a direct height, both the frame's profile and the task's are emptied, so no earlier
  // profile remains in use.
  if (!m_bUseProfile) {
    design::SetFrameVerProfile(VerCurveProfile());
    if (m_pRoadTask) m_pRoadTask->m_VerticalProfile.RemoveAll();
  } else if (m_pRoadTask) {
    // The task's profile is replaced element by element with the frame's current one; without a
    // road task the frame is left unchanged.
    const VerCurveProfile current = design::GetFrameVerProfile();
    m_pRoadTask->m_VerticalProfile.RemoveAll();
    for (INT_PTR i = 0; i < current.GetSize(); ++i) m_pRoadTask->m_VerticalProfile.Add(current[i]);
  }
  EndDialog(IDOK);
}
