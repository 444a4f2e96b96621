/*
 * Lets the user pick one of the Candidates filled in by the caller, and hands it back in Chosen
 * when OK is pressed. The combo lists each candidate's Source in vector order, so the combo's
 * selection index also serves as the index into Candidates. FillList shows the selected
 * candidate's name, x, y, h and code. OnStore copies the candidate into a PointData, lets the user
 * edit it, and adds it to the main frame's point library. Candidates must be filled before
 * DoModal, because an empty vector ends the dialog at once with IDCANCEL.
 */
#include "stakeout/Work_Stakeout_ScreenPointDlg.h"

#include "coordsys/InputCoordinateLibNewDlg.h"
#include "res/StakeoutDialogs.h"
#include "shell/FrameServices.h"
#include "project/PointManage.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CWork_Stakeout_ScreenPointDlg, CDialog)
  ON_CBN_SELCHANGE(1061, OnLayerChange)
  ON_BN_CLICKED(1013, OnStore)
END_MESSAGE_MAP()

namespace {

CString Fmt4(double v) {
  CString s;
  s.Format(u"%.4f", v);
  return s;
}

}  // namespace

CWork_Stakeout_ScreenPointDlg::CWork_Stakeout_ScreenPointDlg(CWnd* parent)
    : CDialog(IDD_WORK_STAKEOUT_SCREEN_POINT, parent) {
  RegisterStakeoutDialogs();
}

void CWork_Stakeout_ScreenPointDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1061, m_comboLayer);
  DDX_Control(dx, 1091, m_List);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CWork_Stakeout_ScreenPointDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // With nothing to choose from, the dialog closes as cancelled before any control is set up.
  if (Candidates.empty()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP);
  // The image list is 1 by 24 pixels and no images are added to it; set as the small image list,
  // it makes each row at least 24 pixels tall.
  m_RowImages.Create(1, 24, ILC_COLOR, 0, 1);
  m_List.SetImageList(&m_RowImages, LVSIL_SMALL);
  // Column widths double when g_ScreenMetrics[2] is 2 or more and stay at the base width
  // otherwise; a value of 3 still gives 160 and 250.
  const int f = g_ScreenMetrics[2] >= 2 ? 2 : 1;
  m_List.InsertColumn(0, u"标题", LVCFMT_CENTER, 80 * f);
  m_List.InsertColumn(1, u"内容", LVCFMT_LEFT, 125 * f);
  // Combo index i is candidate i only while the combo keeps insertion order; FillList, OnStore and
  // OnOK all rely on that.
  for (const CatchPointData& c : Candidates) m_comboLayer.AddString(c.Source);
  if (m_comboLayer.GetCount() > 0) m_comboLayer.SetCurSel(0);
  FillList();
  return TRUE;
}

void CWork_Stakeout_ScreenPointDlg::FillList() {
  m_List.DeleteAllItems();
  const int index = m_comboLayer.GetCurSel();
  // With no selection (-1) or an index past the vector, the list is left empty.
  if (index < 0 || index >= static_cast<int>(Candidates.size())) return;
  const SurveyCoord& p = Candidates[index].Point;
  const CString rows[5][2] = {{u"点名", p.Name},
                              {u"坐标x", Fmt4(p.Coord.x)},
                              {u"坐标y", Fmt4(p.Coord.y)},
                              {u"坐标h", Fmt4(p.Coord.h)},
                              {u"备注", p.Code}};
  // The tap position itself (the last candidate) shows on green.
  const COLORREF colour = index == static_cast<int>(Candidates.size()) - 1 ? RGB(0, 255, 0) : RGB(255, 255, 255);
  for (int i = 0; i < 5; ++i) {
    m_List.InsertItem(i, rows[i][0]);
    m_List.SetItemText(i, 1, rows[i][1]);
    m_List.SetItemBkColor(i, colour);
  }
}

void CWork_Stakeout_ScreenPointDlg::OnLayerChange() { FillList(); }

void CWork_Stakeout_ScreenPointDlg::OnStore() {
  const int index = m_comboLayer.GetCurSel();
  if (index < 0 || index >= static_cast<int>(Candidates.size())) return;
  const SurveyCoord& c = Candidates[index].Point;
  PointData point;
  point.NAME = c.Name;
  point.CODE = c.Code;
  // North takes x and East takes y, the same x, y, h order given to xyhToBLH; without a main
  // frame, latitude, longitude and altitude are not set by this method.
  point.North = c.Coord.x;
  point.East = c.Coord.y;
  point.Height = c.Coord.h;
  point.CoordinateType = 0;
  point.PointType = POINTTYPE_SCREEN;
  point.DeleteSign = 0;
  if (g_pMainFrame)
    g_pMainFrame->m_CoordinateConvert.xyhToBLH(c.Coord.x, c.Coord.y, c.Coord.h, point.Latitude, point.Longitude,
                                               point.Altitude);
  CInputCoordinateLibNewDlg entry(this);
  entry.m_Point = point;
  // The library receives the point as edited in the entry dialog, not the raw candidate;
  // cancelling stores nothing.
  if (entry.DoModal() != IDOK) return;
  // A missing main frame shows the same failure message as a refused AddPoint.
  if (g_pMainFrame && g_pMainFrame->m_PointManage.AddPoint(entry.m_Point))
    MessageBox(u"存入坐标点库成功！", u"Prompt", MB_OK | MB_ICONINFORMATION);
  else
    MessageBox(u"存入坐标点库失败！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
}

void CWork_Stakeout_ScreenPointDlg::OnOK() {
  const int index = m_comboLayer.GetCurSel();
  if (index < 0 || index >= static_cast<int>(Candidates.size())) {
    MessageBox(u"请选择坐标点！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Chosen is written only here, so after Cancel it keeps whatever it held before.
  Chosen = Candidates[index];
  EndDialog(IDOK);
}
