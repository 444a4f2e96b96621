/*
 * Serves as the base dialog for an extended correction source. It shows the source's state text, a
 * received-byte counter and Start/Stop enabling, while the subclass supplies its own part of the
 * settings through ApplyPart. The dialog puts its window into the context's sourceWindow slot on
 * init and on every start, and takes it back on OK, Cancel or close. A one-second timer refreshes
 * the state text while the source is started but not yet connected.
 */
#include "datalink/DeviceDataLinkExtendSourceDlg.h"

#include "res/DataLinkDialogs.h"
#include "satwire/GPSExtendSource.h"
#include "satwire/GPSManage.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CDeviceDataLinkExtendSourceDlg, CDialog)
ON_BN_CLICKED(1010, OnStop)
ON_WM_CLOSE()
ON_WM_TIMER()
END_MESSAGE_MAP()

CDeviceDataLinkExtendSourceDlg::CDeviceDataLinkExtendSourceDlg(UINT templateId, const ExtendSourceContext& context,
                                                               CWnd* parent)
    : CDialog(templateId, parent), m_Context(context) {
  RegisterDataLinkDialogs();
}

void CDeviceDataLinkExtendSourceDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1015, m_progress);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

BOOL CDeviceDataLinkExtendSourceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The caption style is removed and the 0x00010000 style bit is added.
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  if (m_Context.sourceWindow) *m_Context.sourceWindow = GetSafeHwnd();
  m_progress.SetRange(0, kProgressRange);
  m_progress.SetPos(0);
  m_nReceived = 0;
  PrepareOpening();
  if (CGPSExtendSource* source = CurrentSource(m_Context)) {
    SetStatus(source->GetState());
    EnableByState(source->IsStart());
  }
  SetTimer(kTimerId, 1000, nullptr);
  UpdateData(FALSE);
  return TRUE;
}

void CDeviceDataLinkExtendSourceDlg::SetStatus(CString text) {
  text.Trim();
  // Blank or whitespace-only state text leaves the previous text in place.
  if (!text.IsEmpty()) SetDlgItemText(1003, text);
}

void CDeviceDataLinkExtendSourceDlg::EnableByState(BOOL started) {
  // Button 1010 is Stop. The other two buttons are enabled only while the source is stopped, and
  // Stop only while it runs.
  GetDlgItem(1006)->EnableWindow(!started);
  GetDlgItem(1011)->EnableWindow(!started);
  GetDlgItem(1010)->EnableWindow(started);
}

void CDeviceDataLinkExtendSourceDlg::ResetCounter() {
  m_progress.SetPos(0);
  m_nReceived = 0;
  SetDlgItemText(1019, _T(""));
}

void CDeviceDataLinkExtendSourceDlg::CountBytes(int length) {
  m_nReceived += length;
  CString count;
  count.Format(_T("%d"), m_nReceived);
  SetDlgItemText(1019, count);
  // The bar wraps every kProgressRange bytes, while the text keeps the running total.
  m_progress.SetPos(m_nReceived % kProgressRange);
}

CGPSExtendSource* CDeviceDataLinkExtendSourceDlg::StartSource(int type) {
  UpdateData(TRUE);
  if (m_Context.sourceWindow) *m_Context.sourceWindow = GetSafeHwnd();
  // Settings start from the context's base settings, not from the running source. The type is
  // overridden and then the subclass's part is applied. The returned source may still be null.
  GPS_Difference_ExtendSource settings = BaseSourceSettings(m_Context);
  settings.Type = type;
  ApplyPart(settings);
  if (m_Context.manage) m_Context.manage->SetExtendSource(settings, 0);
  return CurrentSource(m_Context);
}

void CDeviceDataLinkExtendSourceDlg::UpdateSourcePart() {
  CGPSExtendSource* source = CurrentSource(m_Context);
  if (!source) return;
  // The running source's own settings are edited in place; nothing restarts it.
  GPS_Difference_ExtendSource settings = source->GetExtendSource();
  ApplyPart(settings);
  source->SetExtendSource(settings);
}

void CDeviceDataLinkExtendSourceDlg::OnStop() {
  CGPSExtendSource* source = CurrentSource(m_Context);
  if (!source) return;
  source->Stop();
  EnableByState(FALSE);
  SetStatus(_T("停止!"));
}

void CDeviceDataLinkExtendSourceDlg::OnTimer(UINT_PTR id) {
  if (id != kTimerId) return;
  CGPSExtendSource* source = CurrentSource(m_Context);
  if (source && source->IsStart() && !source->IsConnected()) SetStatus(source->GetState());
}

void CDeviceDataLinkExtendSourceDlg::LeaveSourceWindow() {
  // The slot is cleared only while it still holds this dialog, so a window that has since taken it
  // over keeps it.
  if (m_Context.sourceWindow && *m_Context.sourceWindow == GetSafeHwnd()) *m_Context.sourceWindow = nullptr;
  KillTimer(kTimerId);
}

void CDeviceDataLinkExtendSourceDlg::OnOK() {
  UpdateData(TRUE);
  UpdateSourcePart();
  LeaveSourceWindow();
  EndDialog(IDOK);
}

// Cancel and close leave the source's settings as they were.
void CDeviceDataLinkExtendSourceDlg::OnCancel() {
  LeaveSourceWindow();
  EndDialog(IDCANCEL);
}

void CDeviceDataLinkExtendSourceDlg::OnClose() { OnCancel(); }
