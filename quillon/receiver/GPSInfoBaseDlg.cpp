/*
 * Shows the reference station the rover receives and lets the user store it as a point.
 * CorrectedBase takes the base from the frame's current fix and applies two adjustments: it
 * subtracts the stored base antenna height, then subtracts the frame's base-change correction.
 * RefreshBase fills column 1 of the list from that result, adding grid coordinates, the frame's
 * base-distance text and the raw values. OnSaveBase first lets the user edit the base antenna,
 * then recomputes the base with the new height. It then offers the result as a prefilled point in
 * the coordinate editor and adds the accepted point to the frame's point library.
 */
#include "receiver/GPSInfoBaseDlg.h"

#include <cmath>
#include <iterator>

#include "common/AngleText.h"
#include "coordsys/BaseChangeCorrect.h"
#include "coordsys/InputCoordinateLibNewDlg.h"
#include "coordsys/InputCoordinate_BaseAntennaDlg.h"
#include "project/PointManage.h"
#include "receiver/GPSConfig.h"
#include "receiver/GPSInfoDetailDlg.h"
#include "res/GPSInfoDialogs.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CGPSInfoBaseDlg, CDialog)
ON_BN_CLICKED(1019, OnSaveBase)
END_MESSAGE_MAP()

namespace {

// Row order is the index order RefreshBase writes: 0 to 7 hold corrected values, 9 to 11 raw ones,
// and row 8 has an empty label and is never written, so it acts as a gap.
const char16_t* const kRows[] = {u"基站ID", u"纬度",     u"经度",     u"椭球高",   u"北坐标", u"东坐标",
                                 u"高程",   u"基站距离", u"",         u"原始纬度", u"原始经度", u"原始椭球高"};

// Four decimals with a metre suffix, e.g. 12.34567 gives "12.3457m".
CString Metres(double v) {
  CString s;
  s.Format(_T("%.4fm"), v);
  return s;
}

}  // namespace

CGPSInfoBaseDlg::CGPSInfoBaseDlg(CWnd* parent) : CDialog(IDD_GPSINFO_BASE, parent) { RegisterGPSInfoDialogs(); }

void CGPSInfoBaseDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1029, m_list);
}

BOOL CGPSInfoBaseDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  InitLabelList(m_list, kRows, static_cast<int>(std::size(kRows)));
  RefreshBase();
  return TRUE;
}

// B or L within 0.000001 of zero counts as no base. Example: base H 50.000 with antenna height
// 1.800 gives groundHeight 48.200, and corrected H is 48.200 minus DAltitude.
BOOL CGPSInfoBaseDlg::CorrectedBase(BLHCoord& corrected, double& groundHeight) const {
  if (!g_pMainFrame) return FALSE;
  const CGPSPositionData& fix = g_pMainFrame->m_CurrentPosition;
  const BLHCoord& base = fix.Base.BLH;
  if (!fix.Valid || !fix.Base.Valid || std::fabs(base.B) <= 0.000001 || std::fabs(base.L) <= 0.000001) return FALSE;
  groundHeight = base.H - g_pMainFrame->m_GPSConfig.GetBaseAntenna().AntennaHeight;
  const BaseChangeCorrectParameter par = g_pMainFrame->m_BaseChangeCorrect.GetCorrectPar();
  corrected = BLHCoord{base.B - par.DLatitude, base.L - par.DLongitude, groundHeight - par.DAltitude};
  return TRUE;
}

// The save button is disabled and column 1 blanked first, so a failed CorrectedBase leaves an
// empty page that cannot be saved.
void CGPSInfoBaseDlg::RefreshBase() {
  if (CWnd* save = GetDlgItem(1019)) save->EnableWindow(FALSE);
  for (int i = 0; i < m_list.GetItemCount(); ++i) m_list.SetItemText(i, 1, _T(""));
  BLHCoord corrected;
  double groundHeight = 0;
  if (!CorrectedBase(corrected, groundHeight)) return;
  const BaseStationBlock& base = g_pMainFrame->m_CurrentPosition.Base;
  m_list.SetItemText(0, 1, base.StationID);
  m_list.SetItemText(1, 1, AngleToString(corrected.B, 0, 4));
  m_list.SetItemText(2, 1, AngleToString(corrected.L, 0, 4));
  m_list.SetItemText(3, 1, Metres(corrected.H));
  xyhCoord grid;
  g_pMainFrame->m_CoordinateConvert.BLHToxyh(corrected, grid);
  m_list.SetItemText(4, 1, Metres(grid.x));
  m_list.SetItemText(5, 1, Metres(grid.y));
  m_list.SetItemText(6, 1, Metres(grid.h));
  m_list.SetItemText(7, 1, g_pMainFrame->m_StatusText[PositionStatusText::BaseDistance]);
  // Rows 9 and 10 show the base as received, uncorrected, at six decimals. Row 11 shows the height
  // after the antenna is removed but before DAltitude.
  m_list.SetItemText(9, 1, AngleToString(base.BLH.B, 0, 6));
  m_list.SetItemText(10, 1, AngleToString(base.BLH.L, 0, 6));
  m_list.SetItemText(11, 1, Metres(groundHeight));
  if (CWnd* save = GetDlgItem(1019)) save->EnableWindow(TRUE);
}

// The antenna dialog starts from the stored base antenna. On OK, SetBaseAntenna writes both
// settings files, and its result is not checked here.
void CGPSInfoBaseDlg::OnSaveBase() {
  if (!g_pMainFrame) return;
  CInputCoordinate_BaseAntennaDlg antenna;
  antenna.m_Antenna = g_pMainFrame->m_GPSConfig.GetBaseAntenna();
  if (antenna.DoModal() != IDOK) return;
  g_pMainFrame->m_GPSConfig.SetBaseAntenna(antenna.m_Antenna);
  // The page is redrawn with the new antenna height before the point is built, and CorrectedBase
  // is called again for the same reason.
  RefreshBase();

  BLHCoord corrected;
  double groundHeight = 0;
  if (!CorrectedBase(corrected, groundHeight)) return;
  // The point carries both the corrected geodetic values and their grid conversion, under the
  // received station ID as its code.
  PointData point;
  point.NAME = _T("Base");
  point.CODE = g_pMainFrame->m_CurrentPosition.Base.StationID;
  point.CoordinateType = 1;
  point.PointType = 0;
  point.DeleteSign = 0;
  point.Latitude = corrected.B;
  point.Longitude = corrected.L;
  point.Altitude = corrected.H;
  xyhCoord grid;
  g_pMainFrame->m_CoordinateConvert.BLHToxyh(corrected, grid);
  point.North = grid.x;
  point.East = grid.y;
  point.Height = grid.h;

  CInputCoordinateLibNewDlg editor;
  editor.m_Point = point;
  editor.m_bFixedType = TRUE;
  editor.m_bAllowPlane = FALSE;
  editor.m_bAllowGeodetic = TRUE;
  if (editor.DoModal() != IDOK) return;
  // AddPoint's result decides between an information box and a warning box.
  if (g_pMainFrame->m_PointManage.AddPoint(editor.m_Point))
    MessageBox(_T("存入坐标点库成功！"), _T("Prompt"), MB_ICONINFORMATION);
  else
    MessageBox(_T("存入坐标点库失败！"), _T("Warning"), MB_ICONWARNING);
}
