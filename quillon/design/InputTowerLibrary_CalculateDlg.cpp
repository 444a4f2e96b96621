/*
 * Computes the four footing corners of one tower. OnInitDialog loads the length and width from
 * m_Tower and shows the centre point, with OK disabled. OnCalculate checks the size, computes on a
 * copy, replaces m_Tower only on success, lists the corners and enables OK. OnOK still insists
 * that m_Tower is computed before ending with IDOK.
 */
#include "design/InputTowerLibrary_CalculateDlg.h"

#include "common/Help_TowerDlg.h"
#include "design/DesignDialogHelpers.h"
#include "design/TowerCalculate.h"
#include "res/TowerDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CInputTowerLibrary_CalculateDlg, CDialog)
  ON_BN_CLICKED(1058, OnCalculate)
  ON_BN_CLICKED(1019, OnHelp)
END_MESSAGE_MAP()

CInputTowerLibrary_CalculateDlg::CInputTowerLibrary_CalculateDlg(CWnd* parent)
    : CDialog(IDD_INPUT_TOWER_LIBRARY_CALCULATE, parent) {
  RegisterTowerDialogs();
}

void CInputTowerLibrary_CalculateDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1081, m_List);
  DDX_Control(dx, 1125, m_editLength);
  DDX_Control(dx, 1158, m_editWidth);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1125, m_dLength);
  DDX_Text(dx, 1158, m_dWidth);
}

BOOL CInputTowerLibrary_CalculateDlg::OnInitDialog() {
  // These must be set before CDialog::OnInitDialog, which runs UpdateData(FALSE) and so puts them
  // into the edit boxes.
  m_dLength = m_Tower.Length;
  m_dWidth = m_Tower.Width;
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  const int s = g_ScreenMetrics[1];
  const struct {
    const char16_t* title;
    int width;
  } columns[] = {{u"塔基", 40}, {u"坐标x", 100}, {u"坐标y", 100}, {u"坐标h", 100}, {u"编码", 100}};
  for (int i = 0; i < 5; ++i) m_List.InsertColumn(i, columns[i].title, LVCFMT_CENTER, columns[i].width * s);
  m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  SetDlgItemText(1006, m_Tower.Centre.Name);
  SetDlgItemText(1156, m_Tower.Centre.Code);
  CString t;
  t.Format(u"%.3f", m_Tower.Centre.Coord.x);
  SetDlgItemText(1118, t);
  t.Format(u"%.3f", m_Tower.Centre.Coord.y);
  SetDlgItemText(1119, t);
  t.Format(u"%.3f", m_Tower.Centre.Coord.h);
  SetDlgItemText(1120, t);
  // OK stays disabled until a calculation succeeds.
  m_btnOK.EnableWindow(FALSE);
  return TRUE;
}

void CInputTowerLibrary_CalculateDlg::OnCalculate() {
  if (!UpdateData(TRUE)) return;
  const TowerFooting footing = CheckTowerFooting(m_dLength, m_dWidth);
  if (footing == TowerFooting::WiderThanLong) {
    design::Warn(this, u"长度必须大于宽度，请重新输入!");
    return;
  }
  // Working on a copy leaves m_Tower unchanged when the check or the computation fails.
  TowerLibraryItem computed = m_Tower;
  computed.Length = m_dLength;
  computed.Width = m_dWidth;
  // A length too large to compute with is refused as one that is too small.
  if (footing == TowerFooting::BadLength || !ComputeTowerCorners(computed)) {
    design::Warn(this, u"长度必须大于0，请重新输入!");
    return;
  }
  m_Tower = computed;
  m_List.DeleteAllItems();
  CString t;
  for (int i = 0; i < 4; ++i) {
    const SurveyCoord& c = m_Tower.Corner[i];
    m_List.InsertItem(i, c.Name);
    t.Format(u"%.4f", c.Coord.x);
    m_List.SetItemText(i, 1, t);
    t.Format(u"%.4f", c.Coord.y);
    m_List.SetItemText(i, 2, t);
    t.Format(u"%.4f", c.Coord.h);
    m_List.SetItemText(i, 3, t);
    m_List.SetItemText(i, 4, c.Code);
  }
  m_btnOK.EnableWindow(TRUE);
  UpdateData(FALSE);
}

void CInputTowerLibrary_CalculateDlg::OnHelp() {
  CHelp_TowerDlg help(this);
  help.DoModal();
}

void CInputTowerLibrary_CalculateDlg::OnOK() {
  // A tower that was already computed when the dialog opened also passes this check.
  if (!m_Tower.Computed) {
    design::Warn(this, u"没有计算塔基点，退出请按“取消”！");
    return;
  }
  EndDialog(IDOK);
}
