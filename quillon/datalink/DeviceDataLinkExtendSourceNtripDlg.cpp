#include "datalink/DeviceDataLinkExtendSourceNtripDlg.h"

#include "datalink/DeviceDataLinkExtendSourceNtripSettingDlg.h"
#include "datalink/DeviceDataLinkExtendSourceNtripStreamDlg.h"
#include "datalink/DeviceNetFileDlg.h"
#include "res/DataLinkDialogs.h"
#include "satwire/GPSExtendSource.h"
#include "satwire/GPSManage.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"

namespace {
constexpr int kEventData = 3;
constexpr int kTableHeader = 1;
constexpr int kTableEntries = 2;
constexpr int kTableComplete = 3;
constexpr int kTableTimedOut = 4;
}  // namespace

BEGIN_MESSAGE_MAP(CDeviceDataLinkExtendSourceNtripDlg, CDialog)
ON_BN_CLICKED(1006, OnStart)
ON_BN_CLICKED(1010, OnStop)
ON_BN_CLICKED(1011, OnSetting)
ON_BN_CLICKED(1030, OnDetail)
ON_WM_CLOSE()
ON_WM_TIMER()
ON_MESSAGE(WM_EXTEND_SOURCE_DATA, OnSourceEvent)
END_MESSAGE_MAP()

CDeviceDataLinkExtendSourceNtripDlg::CDeviceDataLinkExtendSourceNtripDlg(CWnd* parent)
    : CDeviceDataLinkExtendSourceNtripDlg(FrameExtendSourceContext(), parent) {}

CDeviceDataLinkExtendSourceNtripDlg::CDeviceDataLinkExtendSourceNtripDlg(const ExtendSourceContext& context,
                                                                         CWnd* parent)
    : CDialog(IDD_DATALINK_NTRIP, parent), m_Context(context) {
  RegisterDataLinkDialogs();
}

void CDeviceDataLinkExtendSourceNtripDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1023, m_comboMountPoint);
  DDX_Control(dx, 1015, m_progress);
  DDX_Control(dx, 1071, m_listStatus);
  DDX_Control(dx, IDCANCEL, m_btnClose);
  DDX_CBString(dx, 1023, m_strMountPoint);
}

CString CDeviceDataLinkExtendSourceNtripDlg::CacheFile() const { return m_Context.programFolder + _T("\\sourcetable.dat"); }

BOOL CDeviceDataLinkExtendSourceNtripDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  if (m_Context.sourceWindow) *m_Context.sourceWindow = GetSafeHwnd();
  m_progress.SetRange(0, kProgressRange);
  m_progress.SetPos(0);
  m_nReceived = 0;
  m_SourceTable.SetFileName(CacheFile());
  m_SourceTable.Read();
  FillMountPoints();
  m_strMountPoint = m_NtripPar.MountPoint;
  if (m_strMountPoint.IsEmpty() && m_comboMountPoint.GetCount() > 0) m_comboMountPoint.GetLBText(0, m_strMountPoint);
  if (CGPSExtendSource* source = CurrentSource(m_Context)) {
    AddStatus(source->GetState());
    EnableByState(source->IsStart());
  }
  SetTimer(kTimerId, 1000, nullptr);
  UpdateData(FALSE);
  if (m_comboMountPoint.FindStringExact(-1, m_strMountPoint) == 0) m_comboMountPoint.SetCurSel(0);
  return TRUE;
}

void CDeviceDataLinkExtendSourceNtripDlg::FillMountPoints() {
  m_comboMountPoint.ResetContent();
  m_comboMountPoint.AddString(kRefreshEntry);
  for (INT_PTR i = 0; i < m_SourceTable.m_arrStream.GetSize(); ++i)
    m_comboMountPoint.AddString(m_SourceTable.m_arrStream[i].Mountpoint);
}

void CDeviceDataLinkExtendSourceNtripDlg::AddStatus(const CString& text) { CDeviceNetFileDlg::AddLog(m_listStatus, text); }

void CDeviceDataLinkExtendSourceNtripDlg::EnableByState(BOOL started) {
  for (int id : {1006, 1011, 1023, 1030}) GetDlgItem(id)->EnableWindow(!started);
  GetDlgItem(1010)->EnableWindow(started);
}

CString CDeviceDataLinkExtendSourceNtripDlg::MountPointName() const {
  const int slash = m_strMountPoint.Find(_T('/'));
  return slash < 0 ? m_strMountPoint : m_strMountPoint.Left(slash);
}

void CDeviceDataLinkExtendSourceNtripDlg::UpdateSourceParameters() {
  CGPSExtendSource* source = CurrentSource(m_Context);
  if (!source) return;
  GPS_Difference_ExtendSource settings = source->GetExtendSource();
  settings.NtripPar = m_NtripPar;
  source->SetExtendSource(settings);
}

void CDeviceDataLinkExtendSourceNtripDlg::OnStart() {
  UpdateData(TRUE);
  const BOOL tableMode = m_comboMountPoint.GetCurSel() == 0;
  if (m_Context.sourceWindow) *m_Context.sourceWindow = GetSafeHwnd();
  GPS_Difference_ExtendSource settings = BaseSourceSettings(m_Context);
  settings.Type = 1;
  settings.NtripPar = m_NtripPar;
  if (m_Context.manage) m_Context.manage->SetExtendSource(settings, 0);
  CGPSExtendSource* source = CurrentSource(m_Context);
  if (!source) return;
  m_listStatus.ResetContent();
  if (tableMode) {
    source->SetMountPointMode(1);
    m_strPending.clear();
    m_SourceTable.Clear();
  } else {
    const CString name = MountPointName();
    if (name.IsEmpty()) {
      MessageBox(u"接入点不能为空，请检查！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
      m_comboMountPoint.SetFocus();
      return;
    }
    m_NtripPar.MountPoint = name;
    source->SetMountPointMode(0);
    UpdateSourceParameters();
  }
  m_progress.SetPos(0);
  m_nReceived = 0;
  SetDlgItemText(1019, _T(""));
  AddStatus(_T("开始连接..."));
  EnableByState(TRUE);
  AddStatus(source->Start(0) ? _T("开始连接...") : _T("连接失败!"));
}

void CDeviceDataLinkExtendSourceNtripDlg::OnStop() {
  CGPSExtendSource* source = CurrentSource(m_Context);
  if (!source) return;
  source->Stop();
  EnableByState(FALSE);
  AddStatus(_T("停止!"));
}

LRESULT CDeviceDataLinkExtendSourceNtripDlg::OnSourceEvent(WPARAM wParam, LPARAM lParam) {
  CGPSExtendSource* source = CurrentSource(m_Context);
  if (!source) return 0;
  const ExtendSourceEvent* event = ExtendSourceEventFromParam(lParam);
  const int kind = event ? event->kind : kEventData;
  const int length = event ? event->length : static_cast<int>(lParam);
  if (kind != kEventData) {
    AddStatus(source->GetState());
    EnableByState(source->IsStart());
    return 0;
  }
  m_nReceived += length;
  CString count;
  count.Format(_T("%d"), m_nReceived);
  SetDlgItemText(1019, count);
  m_progress.SetPos(m_nReceived % kProgressRange);
  if (m_comboMountPoint.GetCurSel() != 0) {
    AddStatus(source->GetState());
    return 0;
  }
  ProcessTableBytes(reinterpret_cast<const char*>(wParam), length);
  return 0;
}

void CDeviceDataLinkExtendSourceNtripDlg::ProcessTableBytes(const char* data, int length) {
  if (data && length > 0) m_strPending.append(data, static_cast<size_t>(length));
  for (int n = 0; n < kMaxLinesPerEvent; ++n) {
    // The earliest line end of any kind: a caster that ends some lines with
    // CR alone would otherwise have them merged into the next LF line.
    size_t end = m_strPending.find_first_of("\r\n");
    if (end == std::string::npos) break;
    if (m_strPending[end] == '\r' && end + 1 < m_strPending.size() && m_strPending[end + 1] == '\n') ++end;
    const std::string line = m_strPending.substr(0, end + 1);
    m_strPending.erase(0, end + 1);
    if (!m_SourceTable.ProcessString(CString::FromAnsi(line))) continue;
    switch (m_SourceTable.GetState()) {
      case kTableHeader: AddStatus(_T("开始获取接入点...")); break;
      case kTableEntries: AddStatus(_T("接入点获取中...")); break;
      case kTableComplete:
      case kTableTimedOut: {
        AddStatus(_T("接入点获取完毕!"));
        CString text;
        text.Format(_T("获取完毕，接入点总数:%d。"), static_cast<int>(m_SourceTable.m_arrStream.GetSize()));
        MessageBox(text, u"Prompt", MB_OK | MB_ICONINFORMATION);
        UpdateData(TRUE);  // without streams the text stays as it was
        FillMountPoints();
        if (m_comboMountPoint.GetCount() > 1) m_comboMountPoint.GetLBText(1, m_strMountPoint);
        m_SourceTable.Save();
        m_strPending.clear();
        if (CGPSExtendSource* source = CurrentSource(m_Context)) {
          source->Stop();
          EnableByState(source->IsStart());
        }
        UpdateData(FALSE);
        if (m_comboMountPoint.GetCount() > 1) m_comboMountPoint.SetCurSel(1);
        return;
      }
      default: break;
    }
  }
  // A caster that never ends a line would grow the text without bound.
  if (m_strPending.size() > static_cast<size_t>(kMaxPendingText)) m_strPending.clear();
}

void CDeviceDataLinkExtendSourceNtripDlg::OnTimer(UINT_PTR id) {
  if (id != kTimerId) return;
  CGPSExtendSource* source = CurrentSource(m_Context);
  if (source && source->IsStart() && !source->IsConnected()) AddStatus(source->GetState());
}

void CDeviceDataLinkExtendSourceNtripDlg::OnSetting() {
  CDeviceDataLinkExtendSourceNtripSettingDlg dlg(this);
  dlg.m_NtripPar = m_NtripPar;
  if (dlg.DoModal() != IDOK) return;
  m_NtripPar = dlg.m_NtripPar;
  UpdateSourceParameters();
}

void CDeviceDataLinkExtendSourceNtripDlg::OnDetail() {
  UpdateData(TRUE);
  m_SourceTable.SetMountPoint(MountPointName());
  CDeviceDataLinkExtendSourceNtripStreamDlg dlg(this);
  dlg.m_SourceTable = m_SourceTable;
  if (dlg.DoModal() != IDOK) return;
  m_SourceTable.m_nCurrentStream = dlg.m_SourceTable.m_nCurrentStream;
  const int current = m_SourceTable.m_nCurrentStream;
  if (current < 0 || current >= static_cast<int>(m_SourceTable.m_arrStream.GetSize())) return;
  m_strMountPoint = m_SourceTable.m_arrStream[current].Mountpoint;
  m_NtripPar.MountPoint = MountPointName();
  UpdateSourceParameters();
  UpdateData(FALSE);
}

void CDeviceDataLinkExtendSourceNtripDlg::OnOK() {
  UpdateData(TRUE);
  m_NtripPar.MountPoint = MountPointName();
  UpdateSourceParameters();
  LeaveSourceWindow();
  EndDialog(IDOK);
}

void CDeviceDataLinkExtendSourceNtripDlg::LeaveSourceWindow() {
  if (m_Context.sourceWindow && *m_Context.sourceWindow == GetSafeHwnd()) *m_Context.sourceWindow = nullptr;
  KillTimer(kTimerId);
}

void CDeviceDataLinkExtendSourceNtripDlg::OnCancel() {
  LeaveSourceWindow();
  EndDialog(IDCANCEL);
}

void CDeviceDataLinkExtendSourceNtripDlg::OnClose() { OnCancel(); }
