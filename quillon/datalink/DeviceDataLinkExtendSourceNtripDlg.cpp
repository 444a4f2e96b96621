/*
 * Runs the NTRIP correction source on the shared source dialog, either in table mode (the refresh
 * entry selected) or in stream mode (a mount point selected). On opening it reads the cached
 * source table and fills the combo with the refresh entry followed by the table's mount points. In
 * table mode, data events carry source-table bytes, which are cut into lines and fed to
 * m_SourceTable until the table is complete or timed out; the table is then saved to the cache,
 * the combo is refilled and the source is stopped. The settings and stream dialogs edit copies of
 * m_NtripPar and m_SourceTable, and accepted changes reach the running source through
 * UpdateSourcePart.
 */
#include "datalink/DeviceDataLinkExtendSourceNtripDlg.h"

#include "datalink/DeviceDataLinkExtendSourceNtripSettingDlg.h"
#include "datalink/DeviceDataLinkExtendSourceNtripStreamDlg.h"
#include "datalink/DeviceNetFileDlg.h"
#include "res/DataLinkDialogs.h"
#include "satwire/GPSExtendSource.h"
#include "satwire/GPSManage.h"
#include "shell/FrameMessages.h"

namespace {
// The event kind that carries received bytes; the kTable values are what m_SourceTable.GetState()
// is compared with in ProcessTableBytes.
constexpr int kEventData = 3;
constexpr int kTableHeader = 1;
constexpr int kTableEntries = 2;
constexpr int kTableComplete = 3;
constexpr int kTableTimedOut = 4;
}  // namespace

BEGIN_MESSAGE_MAP(CDeviceDataLinkExtendSourceNtripDlg, CDeviceDataLinkExtendSourceDlg)
ON_BN_CLICKED(1006, OnStart)
ON_BN_CLICKED(1011, OnSetting)
ON_BN_CLICKED(1030, OnDetail)
ON_MESSAGE(WM_EXTEND_SOURCE_DATA, OnSourceEvent)
END_MESSAGE_MAP()

CDeviceDataLinkExtendSourceNtripDlg::CDeviceDataLinkExtendSourceNtripDlg(CWnd* parent)
    : CDeviceDataLinkExtendSourceNtripDlg(FrameExtendSourceContext(), parent) {}

CDeviceDataLinkExtendSourceNtripDlg::CDeviceDataLinkExtendSourceNtripDlg(const ExtendSourceContext& context,
                                                                         CWnd* parent)
    : CDeviceDataLinkExtendSourceDlg(IDD_DATALINK_NTRIP, context, parent) {}

void CDeviceDataLinkExtendSourceNtripDlg::DoDataExchange(CDataExchange* dx) {
  CDeviceDataLinkExtendSourceDlg::DoDataExchange(dx);
  DDX_Control(dx, 1023, m_comboMountPoint);
  DDX_Control(dx, 1071, m_listStatus);
  // Control 1023 is both the combo and the text bound to m_strMountPoint, so UpdateData moves
  // typed text as well as chosen rows.
  DDX_CBString(dx, 1023, m_strMountPoint);
}

CString CDeviceDataLinkExtendSourceNtripDlg::CacheFile() const { return m_Context.programFolder + _T("\\sourcetable.dat"); }

BOOL CDeviceDataLinkExtendSourceNtripDlg::OnInitDialog() {
  CDeviceDataLinkExtendSourceDlg::OnInitDialog();
  // The refresh entry shown is the refresh entry chosen: the next start
  // fetches the table.
  if (m_comboMountPoint.FindStringExact(-1, m_strMountPoint) == 0) m_comboMountPoint.SetCurSel(0);
  return TRUE;
}

// When no mount point is stored, m_strMountPoint takes row 0's text, the refresh entry, and
// OnInitDialog then selects that row, so the first start fetches the table.
void CDeviceDataLinkExtendSourceNtripDlg::PrepareOpening() {
  m_SourceTable.SetFileName(CacheFile());
  m_SourceTable.Read();
  FillMountPoints();
  m_strMountPoint = m_NtripPar.MountPoint;
  if (m_strMountPoint.IsEmpty() && m_comboMountPoint.GetCount() > 0) m_comboMountPoint.GetLBText(0, m_strMountPoint);
}

// The refresh entry goes in first, as row 0, and the table's mount points follow; OnStart,
// OnSourceEvent and ProcessTableBytes read a selection of 0 as table mode.
void CDeviceDataLinkExtendSourceNtripDlg::FillMountPoints() {
  m_comboMountPoint.ResetContent();
  m_comboMountPoint.AddString(kRefreshEntry);
  for (INT_PTR i = 0; i < m_SourceTable.m_arrStream.GetSize(); ++i)
    m_comboMountPoint.AddString(m_SourceTable.m_arrStream[i].Mountpoint);
}

void CDeviceDataLinkExtendSourceNtripDlg::SetStatus(CString text) { CDeviceNetFileDlg::AddLog(m_listStatus, text); }

// While the source runs, the mount point and the stream browser are locked, so neither the mode
// nor the table can change under a fetch.
void CDeviceDataLinkExtendSourceNtripDlg::EnableByState(BOOL started) {
  CDeviceDataLinkExtendSourceDlg::EnableByState(started);
  GetDlgItem(1023)->EnableWindow(!started);
  GetDlgItem(1030)->EnableWindow(!started);
}

// For example, "ABC/RTCM" gives "ABC", text without a slash is returned whole, and "/ABC" gives an
// empty name, which OnStart rejects.
CString CDeviceDataLinkExtendSourceNtripDlg::MountPointName() const {
  const int slash = m_strMountPoint.Find(_T('/'));
  return slash < 0 ? m_strMountPoint : m_strMountPoint.Left(slash);
}

void CDeviceDataLinkExtendSourceNtripDlg::OnStart() {
  // The mode is taken from the selection before StartSource, which hands the settings to the
  // manager.
  const BOOL tableMode = m_comboMountPoint.GetCurSel() == 0;
  CGPSExtendSource* source = StartSource(1);
  if (!source) return;
  m_listStatus.ResetContent();
  if (tableMode) {
    // A fresh fetch begins with no leftover bytes and an empty table, so lines from an earlier
    // fetch cannot mix into this one.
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
    // The name is stored first so that UpdateSourcePart sends it to the running source before
    // Start.
    m_NtripPar.MountPoint = name;
    source->SetMountPointMode(0);
    UpdateSourcePart();
  }
  ResetCounter();
  SetStatus(_T("开始连接..."));
  EnableByState(TRUE);
  SetStatus(source->Start(0) ? _T("开始连接...") : _T("连接失败!"));
}

// When lParam holds no event record, lParam itself is the byte count and the event is treated as
// data. Events of any other kind only refresh the status and the enabling. In stream mode, data
// updates only the counter and the status; in table mode, wParam points at the received bytes.
LRESULT CDeviceDataLinkExtendSourceNtripDlg::OnSourceEvent(WPARAM wParam, LPARAM lParam) {
  CGPSExtendSource* source = CurrentSource(m_Context);
  if (!source) return 0;
  const ExtendSourceEvent* event = ExtendSourceEventFromParam(lParam);
  const int kind = event ? event->kind : kEventData;
  const int length = event ? event->length : static_cast<int>(lParam);
  if (kind != kEventData) {
    SetStatus(source->GetState());
    EnableByState(source->IsStart());
    return 0;
  }
  CountBytes(length);
  if (m_comboMountPoint.GetCurSel() != 0) {
    SetStatus(source->GetState());
    return 0;
  }
  ProcessTableBytes(reinterpret_cast<const char*>(wParam), length);
  return 0;
}

// Each call takes at most kMaxLinesPerEvent lines, and each line keeps its own end. For example,
// pending "A\r\nB\rC" yields "A\r\n", then "B\r", and "C" waits for the next event. A line that
// ProcessString rejects is skipped without checking the state.
void CDeviceDataLinkExtendSourceNtripDlg::ProcessTableBytes(const char* data, int length) {
  if (data && length > 0) m_strPending.append(data, static_cast<size_t>(length));
  for (int n = 0; n < kMaxLinesPerEvent; ++n) {
    // The earliest line end of any kind: a caster that ends some lines with
    // CR alone would otherwise have them merged into the next LF line.
    size_t end = m_strPending.find_first_of("\r\n");
    if (end == std::string::npos) break;
    // A CR followed by LF is one end, so the LF does not turn into an empty line of its own.
    if (m_strPending[end] == '\r' && end + 1 < m_strPending.size() && m_strPending[end + 1] == '\n') ++end;
    const std::string line = m_strPending.substr(0, end + 1);
    m_strPending.erase(0, end + 1);
    if (!m_SourceTable.ProcessString(CString::FromAnsi(line))) continue;
    switch (m_SourceTable.GetState()) {
      case kTableHeader: SetStatus(_T("开始获取接入点...")); break;
      case kTableEntries: SetStatus(_T("接入点获取中...")); break;
      case kTableComplete:
      case kTableTimedOut: {
        SetStatus(_T("接入点获取完毕!"));
        CString text;
        text.Format(_T("获取完毕，接入点总数:%d。"), static_cast<int>(m_SourceTable.m_arrStream.GetSize()));
        MessageBox(text, u"Prompt", MB_OK | MB_ICONINFORMATION);
        UpdateData(TRUE);  // without streams the text stays as it was
        FillMountPoints();
        // With streams present, the first mount point becomes the text that UpdateData(FALSE)
        // shows.
        if (m_comboMountPoint.GetCount() > 1) m_comboMountPoint.GetLBText(1, m_strMountPoint);
        m_SourceTable.Save();
        m_strPending.clear();
        if (CGPSExtendSource* source = CurrentSource(m_Context)) {
          source->Stop();
          EnableByState(source->IsStart());
        }
        UpdateData(FALSE);
        // Selecting row 1 after the text is set takes the combo out of table mode, so the next
        // start opens that stream.
        if (m_comboMountPoint.GetCount() > 1) m_comboMountPoint.SetCurSel(1);
        return;
      }
      default: break;
    }
  }
  // A caster that never ends a line would grow the text without bound.
  if (m_strPending.size() > static_cast<size_t>(kMaxPendingText)) m_strPending.clear();
}

// The settings dialog edits a copy, which is taken back and stored into the running source only on
// OK, without a restart.
void CDeviceDataLinkExtendSourceNtripDlg::OnSetting() {
  CDeviceDataLinkExtendSourceNtripSettingDlg dlg(this);
  dlg.m_NtripPar = m_NtripPar;
  if (dlg.DoModal() != IDOK) return;
  m_NtripPar = dlg.m_NtripPar;
  UpdateSourcePart();
}

// The browser gets a copy of the table, and only the chosen stream index is taken back. An index
// outside the table leaves the mount point and settings as they were. SetMountPoint is given the
// typed name first, before the copy is made.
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
  UpdateSourcePart();
  UpdateData(FALSE);
}

void CDeviceDataLinkExtendSourceNtripDlg::OnOK() {
  UpdateData(TRUE);
  // The typed or chosen name goes into the settings before the shared OK handling runs.
  m_NtripPar.MountPoint = MountPointName();
  CDeviceDataLinkExtendSourceDlg::OnOK();
}

// 关闭 is the only way out on a touch screen, so a mount point typed or chosen
// since the dialog last showed one goes back with the caster settings as on
// OK. The refresh entry names no mount point and leaves the stored one.
void CDeviceDataLinkExtendSourceNtripDlg::OnCancel() {
  // This holds the text from the last exchange. For example, if "MP1" was shown and the user typed
  // "MP2/x", the comparison sees the change and "MP2" is stored.
  const CString shown = m_strMountPoint;
  UpdateData(TRUE);
  if (m_strMountPoint != shown && !MountPointName().IsEmpty() && m_strMountPoint != kRefreshEntry) {
    m_NtripPar.MountPoint = MountPointName();
    UpdateSourcePart();
  }
  CDeviceDataLinkExtendSourceDlg::OnCancel();
}
