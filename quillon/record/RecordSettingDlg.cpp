/*
 * Hub for the record settings held by the frame's CRecordConfig. Each point-kind button calls
 * EditCondition with that kind's dialog class, its current condition and the matching setter, so
 * the config changes only when the sub-dialog returns IDOK. The defaults button writes the
 * built-in conditions and a step of 1. Closing reads the step from the combo and stores it.
 */
#include "record/RecordSettingDlg.h"

#include "record/RecordConfig.h"
#include "record/RecordSettingContinumDlg.h"
#include "record/RecordSettingControlDlg.h"
#include "record/RecordSettingLandFormDlg.h"
#include "record/RecordSettingQuickDlg.h"
#include "res/RecordDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CRecordSettingDlg, CDialog)
  ON_BN_CLICKED(1005, OnLandForm)
  ON_BN_CLICKED(1002, OnControl)
  ON_BN_CLICKED(1001, OnQuick)
  ON_BN_CLICKED(1004, OnContinum)
  ON_BN_CLICKED(1000, OnDefaults)
END_MESSAGE_MAP()

namespace {

// Opens a condition dialog on a copy of one condition; on IDOK the setter
// takes it (and saves the file).
template <class Dlg>
void EditCondition(CWnd* parent, StoreCondition current, BOOL (CRecordConfig::*set)(StoreCondition),
                   CRecordConfig& config) {
  Dlg dlg(parent);
  dlg.m_StoreCondition = current;
  // current is a copy, so a cancelled dialog leaves the config untouched.
  if (dlg.DoModal() == IDOK) (config.*set)(dlg.m_StoreCondition);
}

}  // namespace

CRecordSettingDlg::CRecordSettingDlg(CWnd* parent) : CDialog(IDD_RECORD_SETTING, parent) { RegisterRecordDialogs(); }

CRecordConfig& CRecordSettingDlg::Config() { return g_pMainFrame->m_RecordConfig; }

void CRecordSettingDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1060, m_comboStep);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

BOOL CRecordSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000, SWP_FRAMECHANGED);
  SHDoneButton(GetSafeHwnd(), 2);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  CString step;
  // The combo only shows the stored step; it is read back when the dialog closes.
  step.Format(u"%d", Config().GetPointNameAddStep());
  m_comboStep.SetWindowText(step);
  return TRUE;
}

void CRecordSettingDlg::OnLandForm() {
  EditCondition<CRecordSettingLandFormDlg>(this, Config().GetStoreCondition_LandForm(),
                                           &CRecordConfig::SetStoreCondition_LandForm, Config());
}

void CRecordSettingDlg::OnControl() {
  EditCondition<CRecordSettingControlDlg>(this, Config().GetStoreCondition_Control(),
                                          &CRecordConfig::SetStoreCondition_Control, Config());
}

void CRecordSettingDlg::OnQuick() {
  EditCondition<CRecordSettingQuickDlg>(this, Config().GetStoreCondition_Quick(),
                                        &CRecordConfig::SetStoreCondition_Quick, Config());
}

void CRecordSettingDlg::OnContinum() {
  EditCondition<CRecordSettingContinumDlg>(this, Config().GetStoreCondition_Continum(),
                                           &CRecordConfig::SetStoreCondition_Continum, Config());
}

// The four point kinds and the step go back to the built-in values; the GIS
// condition keeps its own.
void CRecordSettingDlg::OnDefaults() {
  if (MessageBox(u"确定使用默认记录配置?", u"Note", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  // A default-constructed CRecordConfig supplies the built-in conditions.
  const CRecordConfig builtIn;
  CRecordConfig& config = Config();
  config.SetStoreCondition_Continum(builtIn.GetStoreCondition_Continum());
  config.SetStoreCondition_LandForm(builtIn.GetStoreCondition_LandForm());
  config.SetStoreCondition_Control(builtIn.GetStoreCondition_Control());
  config.SetStoreCondition_Quick(builtIn.GetStoreCondition_Quick());
  config.SetPointNameAddStep(1);
  // The combo is reset too; otherwise closing would store whatever it showed before.
  m_comboStep.SetWindowText(u"1");
}

void CRecordSettingDlg::OnCancel() {
  CString text;
  m_comboStep.GetWindowText(text);
  // _ttoi gives 0 for empty or non-numeric text, so "abc" also gets the step-0 question; negative
  // steps pass without one.
  const int step = _ttoi(text);
  // Answering No keeps the dialog open with the focus on the step.
  if (step == 0 &&
      MessageBox(u"步长为0，将导致点名不会自动累加，是否使用？", u"Warning", MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
    m_comboStep.SetFocus();
    return;
  }
  // Only a step that got past the question above reaches the config before the dialog closes.
  Config().SetPointNameAddStep(step);
  CDialog::OnCancel();
}
