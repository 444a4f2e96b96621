/*
 * Browses a copy of a source table one stream at a time. OnInitDialog builds a two-column list and
 * clamps the current index. ShowStream rebuilds the 19 rows and the button states for that index,
 * and previous and next move the index within the table. After OK, the caller reads
 * m_SourceTable.m_nCurrentStream.
 */
#include "datalink/DeviceDataLinkExtendSourceNtripStreamDlg.h"

#include "res/DataLinkDialogs.h"
#include "shell/FrameServices.h"

// These names pair row by row with the values array that ShowStream builds, so the two must keep
// the same order and count.
const char16_t* const CDeviceDataLinkExtendSourceNtripStreamDlg::kRowNames[19] = {
    u"Index",     u"Mountpoint", u"Identifier", u"Format",      u"FormatDetails", u"Carrier",  u"NavSystem",
    u"Network",   u"Country",    u"Latitude",   u"Longitude",   u"NMEA",          u"Solution", u"Generator",
    u"Compression", u"Authentication", u"Charges", u"Bitrate", u"Miscellaneous"};

BEGIN_MESSAGE_MAP(CDeviceDataLinkExtendSourceNtripStreamDlg, CDialog)
ON_BN_CLICKED(1024, OnPrevious)
ON_BN_CLICKED(1127, OnNext)
END_MESSAGE_MAP()

CDeviceDataLinkExtendSourceNtripStreamDlg::CDeviceDataLinkExtendSourceNtripStreamDlg(CWnd* parent)
    : CDialog(IDD_DATALINK_NTRIP_STREAM, parent) {
  RegisterDataLinkDialogs();
}

void CDeviceDataLinkExtendSourceNtripStreamDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1025, m_list);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CDeviceDataLinkExtendSourceNtripStreamDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // Both column widths are multiplied by this screen metric: 100 for the names and 250 for the
  // values.
  const int scale = g_ScreenMetrics[1];
  m_list.SetExtendedStyle(0x39);  // grid lines, full-row selection
  m_list.InsertColumn(0, _T("项"), LVCFMT_LEFT, 100 * scale);
  m_list.InsertColumn(1, _T("内容"), LVCFMT_LEFT, 250 * scale);
  const int count = static_cast<int>(m_SourceTable.m_arrStream.GetSize());
  // A bad index is reset to 0. For an empty table, 0 is still out of range, so ShowStream shows no
  // rows.
  if (m_SourceTable.m_nCurrentStream < 0 || m_SourceTable.m_nCurrentStream >= count) m_SourceTable.m_nCurrentStream = 0;
  ShowStream();
  return TRUE;
}

void CDeviceDataLinkExtendSourceNtripStreamDlg::ShowStream() {
  const int count = static_cast<int>(m_SourceTable.m_arrStream.GetSize());
  const int current = m_SourceTable.m_nCurrentStream;
  // Redraw is held off while every row is deleted and reinserted, and turned back on after the
  // loop.
  m_list.SetRedraw(FALSE);
  m_list.DeleteAllItems();
  if (count > 0 && current >= 0 && current < count) {
    const StreamDetails& s = m_SourceTable.m_arrStream[current];
    CString index;
    // For example, the third stream of 12 shows "3/12".
    index.Format(_T("%d/%d"), current + 1, count);
    const CString values[19] = {index,        s.Mountpoint, s.Identifier,  s.Format,         s.FormatDetails,
                                s.Carrier,    s.NavSystem,  s.Network,     s.Country,        s.Latitude,
                                s.Longitude,  s.NMEA,       s.Solution,    s.Generator,      s.Compression,
                                s.Authentication, s.Charges, s.Bitrate,    s.Miscellaneous};
    for (int row = 0; row < 19; ++row) {
      // The last field of a table line keeps the line's end; it is not shown.
      CString value = values[row];
      value.TrimRight(u"\r\n");
      m_list.InsertItem(row, kRowNames[row]);
      m_list.SetItemText(row, 1, value);
    }
  }
  m_list.SetRedraw(TRUE);
  // For example, with one stream both arrows are disabled and OK is enabled; with no streams all
  // three are disabled.
  GetDlgItem(1024)->EnableWindow(count > 0 && current > 0);
  GetDlgItem(1127)->EnableWindow(count > 0 && current < count - 1);
  GetDlgItem(IDOK)->EnableWindow(count > 0);
}

void CDeviceDataLinkExtendSourceNtripStreamDlg::OnPrevious() {
  if (m_SourceTable.m_nCurrentStream <= 0) return;
  --m_SourceTable.m_nCurrentStream;
  ShowStream();
}

void CDeviceDataLinkExtendSourceNtripStreamDlg::OnNext() {
  if (m_SourceTable.m_nCurrentStream >= static_cast<int>(m_SourceTable.m_arrStream.GetSize()) - 1) return;
  ++m_SourceTable.m_nCurrentStream;
  ShowStream();
}
