/*
 * Shows the receiver fetching a caster source table while the command queue runs. OnInitDialog
 * registers the window for receiver bytes and command progress. OnReceiverData cuts the bytes into
 * lines, and ProcessLine feeds each line to the source table and matches it against reply
 * prefixes; OnCommandProgress moves the bar. Once the table is complete it is listed, saved to the
 * cache the caster page reads, and OK appears. Unregister, called from OnDestroy or the
 * destructor, ends both registrations once.
 */
#include "datalink/DeviceDataLinkNetworkNtripMountpointDlg.h"

#include "res/NetworkLinkDialogs.h"
#include "satwire/GPSParse_Norvo.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"

namespace {
// States reported by the source table's GetState.
constexpr int kTableHeader = 1;
constexpr int kTableEntries = 2;
constexpr int kTableComplete = 3;
}  // namespace

BEGIN_MESSAGE_MAP(CDeviceDataLinkNetworkNtripMountpointDlg, CDialog)
ON_WM_DESTROY()
ON_WM_TIMER()
ON_MESSAGE(WM_RECEIVER_DATA, OnReceiverData)
ON_MESSAGE(WM_GPS_COMMAND_PROGRESS, OnCommandProgress)
END_MESSAGE_MAP()

CDeviceDataLinkNetworkNtripMountpointDlg::CDeviceDataLinkNetworkNtripMountpointDlg(CWnd* parent)
    : CDeviceDataLinkNetworkNtripMountpointDlg(FrameReceiverLinkContext(), parent) {}

CDeviceDataLinkNetworkNtripMountpointDlg::CDeviceDataLinkNetworkNtripMountpointDlg(const ReceiverLinkContext& context,
                                                                                   CWnd* parent)
    : CDialog(IDD_NETWORK_MOUNTPOINT, parent), m_Context(context) {
  RegisterNetworkLinkDialogs();
}

// Unregister runs here too; m_bRegistered makes it do nothing if OnDestroy already ran it.
CDeviceDataLinkNetworkNtripMountpointDlg::~CDeviceDataLinkNetworkNtripMountpointDlg() { Unregister(); }

void CDeviceDataLinkNetworkNtripMountpointDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1072, m_progress);
  DDX_Control(dx, 1073, m_listStreams);
  DDX_Control(dx, 1015, m_listStatus);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CDeviceDataLinkNetworkNtripMountpointDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_listStatus.SetExtendedStyle(0x10031);
  m_listStatus.InsertColumn(0, u"状态", LVCFMT_LEFT, 210 * g_ScreenMetrics[1]);
  // The same cache path the caster page reads its mount point list from, so Save later refreshes
  // that list.
  m_SourceTable.SetFileName(SourceTableCachePath(m_Context));
  SetReceiverDataWindow(m_Context, GetSafeHwnd());
  m_bRegistered = true;
  // OK stays hidden until the table is complete.
  m_btnOK.ShowWindow(SW_HIDE);
  if (m_Context.manage) m_Context.manage->Cmd_SetMessagepar(GetSafeHwnd(), WM_GPS_COMMAND_PROGRESS);
  // A one-second tick drives the table's timeout, but only while entries are arriving.
  SetTimer(kTimerId, 1000, nullptr);
  return TRUE;
}

// Neither the frame nor the command queue may report to a window that is gone.
void CDeviceDataLinkNetworkNtripMountpointDlg::Unregister() {
  if (!m_bRegistered) return;
  m_bRegistered = false;
  // The receiver data window is cleared only if it still is this one, so a window registered later
  // keeps its feed.
  if (m_Context.receiverDataWindow && *m_Context.receiverDataWindow == GetSafeHwnd())
    SetReceiverDataWindow(m_Context, nullptr);
  if (m_Context.manage) m_Context.manage->Cmd_SetMessagepar(nullptr, 0);
}

void CDeviceDataLinkNetworkNtripMountpointDlg::OnDestroy() {
  KillTimer(kTimerId);
  Unregister();
  CDialog::OnDestroy();
}

void CDeviceDataLinkNetworkNtripMountpointDlg::OnTimer(UINT_PTR id) {
  if (id == kTimerId && m_SourceTable.GetState() == kTableEntries) m_SourceTable.ProcessTimeout();
}

LRESULT CDeviceDataLinkNetworkNtripMountpointDlg::OnCommandProgress(WPARAM wParam, LPARAM) {
  // wParam points at the sender's progress record, which is copied before use. A total of 0 or
  // less leaves the bar and the rows as they are.
  const auto* record = reinterpret_cast<const CommandProgress*>(wParam);
  if (!record) return 0;
  m_Progress = *record;
  if (m_Progress.Total <= 0) return 0;
  m_progress.SetRange32(0, m_Progress.Total);
  m_progress.SetPos(m_Progress.Done);
  CString text = m_Progress.Text;
  text.Trim();
  if (!text.IsEmpty()) AddStatus(text);
  // When the last step ends in failure, only Cancel is offered.
  if (m_Progress.Done == m_Progress.Total && m_Progress.Failed) {
    m_btnOK.ShowWindow(SW_HIDE);
    m_btnCancel.ShowWindow(SW_SHOW);
  }
  return 0;
}

LRESULT CDeviceDataLinkNetworkNtripMountpointDlg::OnReceiverData(WPARAM wParam, LPARAM lParam) {
  // lParam is the byte count. At most kMaxLinesPerBlock lines are handled per message before Cap
  // is called.
  m_Lines.Append(reinterpret_cast<const char*>(wParam), static_cast<long>(lParam));
  std::string line;
  for (int n = 0; n < kMaxLinesPerBlock && m_Lines.Next(line); ++n) {
    // The table keeps its lines as given and the cache is read back by LF:
    // every line goes in ended by CR LF, whatever the caster used.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    ProcessLine(CString::FromAnsi(line + "\r\n"));
  }
  m_Lines.Cap();
  return 0;
}

void CDeviceDataLinkNetworkNtripMountpointDlg::ProcessLine(const CString& line) {
  // When ProcessString accepts the line, the table's state picks the status row. The complete
  // state also lists the table, caches it and offers OK.
  if (m_SourceTable.ProcessString(line)) {
    switch (m_SourceTable.GetState()) {
      case kTableHeader: AddStatus(_T("开始获取接入点...")); break;
      case kTableEntries: AddStatus(_T("接入点获取中...")); break;
      case kTableComplete: {
        AddStatus(_T("接入点获取完毕!"));
        m_listStreams.ResetContent();
        // A fixed first row, then one row per stream as mount point/format/nav system/network.
        m_listStreams.AddString(_T("更新接入点"));
        for (int i = 0; i < m_SourceTable.m_arrStream.GetSize(); ++i) {
          const StreamDetails& s = m_SourceTable.m_arrStream[i];
          CString row;
          row.Format(_T("%s/%s/%s/%s"), s.Mountpoint, s.Format, s.NavSystem, s.Network);
          m_listStreams.AddString(row);
        }
        m_SourceTable.Save();
        CString total;
        total.Format(_T("获取完毕，接入点总数:%d。"), static_cast<int>(m_SourceTable.m_arrStream.GetSize()));
        AddStatus(total);
        m_btnOK.ShowWindow(SW_SHOW);
        m_btnCancel.ShowWindow(SW_HIDE);
        break;
      }
      default: break;
    }
  }
  // The reply's code becomes status text. Only the network status falls back to the bare number
  // when no text is known: a code 7 with no text shows as the label followed by 7.
  const auto withStatus = [&](const char16_t* label, BOOL codeWhenEmpty) {
    const int code = ReplyCode(line);
    CString text = CGPSParse_Norvo::GetStatus(code);
    if (text.IsEmpty() && codeWhenEmpty) text.Format(_T("%d"), code);
    AddStatus(CString(label) + text);
  };
  // Reply lines are matched even when the table has also taken them.
  if (line.Find(_T("@GNSS,SET,NETWORK.RECONNECT,ERROR")) >= 0)
    withStatus(u"重新连接错误", FALSE);
  else if (line.Find(_T("@GNSS,GET,NETWORK.STATUS,OK")) >= 0)
    withStatus(u"网络状态", TRUE);
  else if (line.Find(_T("@GNSS,GET,NETWORK.ERRORCODE,OK")) >= 0)
    withStatus(u"网络连接错误", FALSE);
}

void CDeviceDataLinkNetworkNtripMountpointDlg::AddStatus(CString text) {
  const int rows = m_listStatus.GetItemCount();
  if (rows > 0) {
    const CString last = m_listStatus.GetItemText(rows - 1, 0);
    // A repeat counts up: "A" after a last row "A" gives "A1", then "A2". The number after the
    // text's length is parsed, 0 when absent, and incremented.
    if (!last.IsEmpty() && last.Find(text) >= 0) {
      const int count = _ttoi(last.Mid(text.GetLength()));
      m_listStatus.DeleteItem(rows - 1);
      CString repeated;
      repeated.Format(_T("%s%d"), text, count + 1);
      text = repeated;
    }
  }
  const int row = m_listStatus.InsertItem(m_listStatus.GetItemCount(), text);
  // Rows containing the failure or timeout words turn red; each new row is selected and scrolled
  // into view.
  if (text.Find(_T("失败")) >= 0 || text.Find(_T("超时")) >= 0) m_listStatus.SetItemBkColor(row, RGB(255, 0, 0));
  m_listStatus.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  m_listStatus.SetSelectionMark(row);
  m_listStatus.EnsureVisible(row, FALSE);
}
