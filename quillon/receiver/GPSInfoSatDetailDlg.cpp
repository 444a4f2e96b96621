/*
 * Provides the satellite table page and the daily satellite log it writes. kSystems fixes the
 * order GPS, SBAS, GLONASS, BeiDou for both the table and the log. RefreshSatellites sizes the
 * list to the clamped entry count of all four systems and blanks it. It then fills one row per
 * listed satellite, colouring each row by system or as unused, and appends a log record to a file
 * named from the local date. Each refresh with valid data appends one more record.
 */
#include "receiver/GPSInfoSatDetailDlg.h"

#include <algorithm>

#include "common/TextHelpers.h"
#include "platform/File.h"
#include "res/GPSInfoDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

namespace {

// group indexes data.Systems, and name and log are format strings that take the PRN first.
struct SystemRow {
  int group;
  const char16_t* name;  // column 0
  const char16_t* log;   // the log line
};
// The table's and the log's order.
const SystemRow kSystems[] = {
    {CGPSSatelliteData::GPS, u"G%02d", u"%3d,%5.2f,%5.2f,%5.2f,%3d,%3d, GPS\r\n"},
    {CGPSSatelliteData::SBAS, u"S%02d", u"%3d,%5.2f,%5.2f,%5.2f,%3d,%3d, SBAS\r\n"},
    {CGPSSatelliteData::GLONASS, u"R%02d", u"%3d,%5.2f,%5.2f,%5.2f,%3d,%3d, Glonass\r\n"},
    {CGPSSatelliteData::BEIDOU, u"B%02d", u"%3d,%5.2f,%5.2f,%5.2f,%3d,%3d, BD\r\n"},
};

// The record holds 32 entries a system whatever count the receiver gave.
int Entries(const SatelliteGroup& g) { return std::clamp(g.Count, 0, static_cast<int>(CGPSSatelliteData::MAX_SATS)); }

// Needs a nonzero PRN and either azimuth or elevation above 0, e.g. azimuth 0 with elevation 15 is
// listed, but 0 and 0 is not.
bool Listed(const SatInfo& sat) { return sat.Prn != 0 && !(sat.Azimuth <= 0 && sat.Elevation <= 0); }

// An SNR below 0.0001 is left blank, and others get one decimal, e.g. 38.46 shows as "38.5".
CString Snr(float v) {
  CString s;
  if (v >= 0.0001) s.Format(_T("%.1f"), v);
  return s;
}

}  // namespace

// The name is the local date as a four-digit year followed by month and day padded to two digits.
CString SatelliteLogName(const CGPSPositionData& fix) {
  CString name;
  name.Format(_T("Satellite_%d%02d%02d.txt"), fix.LocalDate.Year, fix.LocalDate.Month, fix.LocalDate.Day);
  return name;
}

// A record holds a local-time header line, a column line, one line per listed satellite in
// kSystems order, and a closing dash line.
CString SatelliteLogRecord(const CGPSPositionData& fix, const CGPSSatelliteData& data) {
  CString record;
  record.Format(_T("%d-%02d-%02d %02d:%02d:%02.0f--------------------\r\nPRN, SNRL1, SNRL2,SNRL5,AZI,ELE,TYPE\r\n"),
                fix.LocalDate.Year, fix.LocalDate.Month, fix.LocalDate.Day, fix.LocalTime.Hour, fix.LocalTime.Minute,
                fix.LocalTime.Second);
  for (const SystemRow& sys : kSystems) {
    const SatelliteGroup& g = data.Systems[sys.group];
    for (int i = 0; i < Entries(g); ++i) {
      const SatInfo& sat = g.Sat[i];
      if (!Listed(sat)) continue;
      CString line;
      line.Format(sys.log, sat.Prn, static_cast<double>(sat.SNR1), static_cast<double>(sat.SNR2),
                  static_cast<double>(sat.SNR3), sat.Azimuth, sat.Elevation);
      record += line;
    }
  }
  record += _T("-----------------------------\r\n");
  return record;
}

CGPSInfoSatDetailDlg::CGPSInfoSatDetailDlg(CWnd* parent) : CDialog(IDD_GPSINFO_SATELLITES, parent) {
  RegisterGPSInfoDialogs();
}

void CGPSInfoSatDetailDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1029, m_list);
}

BOOL CGPSInfoSatDetailDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  const int s = g_ScreenMetrics[1];
  m_list.InsertColumn(0, _T("卫星号"), LVCFMT_LEFT, 60 * s);
  int column = 1;
  for (const char16_t* title : {u"L1信噪比", u"L2信噪比", u"L5信噪比", u"方位角", u"高度角"})
    m_list.InsertColumn(column++, title, LVCFMT_LEFT, 65 * s);
  RefreshSatellites();
  return TRUE;
}

void CGPSInfoSatDetailDlg::RefreshSatellites() {
  // Redraw is switched off during the rebuild and turned back on at both exits.
  m_list.SetRedraw(FALSE);
  if (!g_pMainFrame || !g_pMainFrame->m_SatelliteData.Valid) {
    m_list.DeleteAllItems();
    m_list.SetRedraw(TRUE);
    return;
  }
  const CGPSSatelliteData& data = g_pMainFrame->m_SatelliteData;
  const CGPSPositionData& fix = g_pMainFrame->m_CurrentPosition;
  int n = 0;
  // n counts every clamped entry, listed or not, so the rows beyond the listed satellites stay
  // blank and white.
  for (const SystemRow& sys : kSystems) n += Entries(data.Systems[sys.group]);
  while (m_list.GetItemCount() < n) m_list.InsertItem(m_list.GetItemCount(), _T(""));
  while (m_list.GetItemCount() > n) m_list.DeleteItem(0);
  for (int row = 0; row < n; ++row) {
    for (int c = 0; c < 6; ++c) m_list.SetItemText(row, c, _T(""));
    m_list.SetItemBkColor(row, RGB(255, 255, 255));
  }

  // The colours follow kSystems order and are picked by k.
  const COLORREF colours[] = {m_clrGPS, m_clrSBAS, m_clrGLONASS, m_clrBeiDou};
  int row = 0;
  for (int k = 0; k < 4; ++k) {
    const SystemRow& sys = kSystems[k];
    const SatelliteGroup& g = data.Systems[sys.group];
    for (int i = 0; i < Entries(g); ++i) {
      const SatInfo& sat = g.Sat[i];
      if (!Listed(sat)) continue;
      CString text;
      text.Format(sys.name, sat.Prn);
      m_list.SetItemText(row, 0, text);
      m_list.SetItemText(row, 1, Snr(sat.SNR1));
      // SBAS satellites broadcast on L1 only.
      if (sys.group != CGPSSatelliteData::SBAS) {
        m_list.SetItemText(row, 2, Snr(sat.SNR2));
        m_list.SetItemText(row, 3, Snr(sat.SNR3));
      }
      text.Format(_T("%03d"), sat.Azimuth);
      m_list.SetItemText(row, 4, text);
      text.Format(_T("%02d"), sat.Elevation);
      m_list.SetItemText(row, 5, text);
      // A satellite with Used below 1 gets the unused colour whatever its system.
      m_list.SetItemBkColor(row, sat.Used < 1 ? m_clrNotUsed : colours[k]);
      ++row;
    }
  }

  const CString name = SatelliteLogName(fix);
  // The column header line is written only when the file is not found under "\Application Data\".
  if (GetFileAttributes(CString(_T("\\Application Data\\")) + name) == INVALID_FILE_ATTRIBUTES)
    AppendTextFile(name, _T("PRN,SNR1,SNR2,SNR5,AZIMUTH,ELEVATION\r\n"), TRUE);
  // The record is appended on every refresh with valid satellite data, after the table is filled.
  AppendTextFile(name, SatelliteLogRecord(fix, data), FALSE);
  m_list.SetRedraw(TRUE);
}
