#include "EntityStylePlaneDlg.h"

#include "ColorButtons.h"
#include "MainFrame.h"
#include "res/LexicorResource.h"

BEGIN_MESSAGE_MAP(CEntityStylePlaneDlg, CDialog)
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_BN_CLICKED(IDC_OUTLINE_COLOR, OnOutlineColor)
ON_BN_CLICKED(IDC_FILL_COLOR, OnFillColor)
ON_CBN_SELCHANGE(IDC_OUTLINE_STYLE, OnSampleChanged)
ON_CBN_SELCHANGE(IDC_FILL_STYLE, OnSampleChanged)
ON_EN_CHANGE(IDC_OUTLINE_WIDTH, OnSampleChanged)
ON_MESSAGE(WM_PREVIEW_PAINTED, OnPreviewPainted)
END_MESSAGE_MAP()

CEntityStylePlaneDlg::CEntityStylePlaneDlg(CWnd* parent) : CDialog(IDD_STYLE_PLANE, parent) {}

void CEntityStylePlaneDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_OUTLINE_STYLE, m_cmbOutlineStyle);
  DDX_Control(dx, IDC_OUTLINE_WIDTH, m_edtOutlineWidth);
  DDX_Control(dx, IDC_PLANE_SAMPLE, m_Sample);
  DDX_CBIndex(dx, IDC_OUTLINE_STYLE, m_nOutlineStyle);
  DDX_CBIndex(dx, IDC_FILL_STYLE, m_nFillStyle);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, IDC_OUTLINE_WIDTH_SPIN, m_spinWidth);
  DDX_Text(dx, IDC_OUTLINE_WIDTH, m_nOutlineWidth);
  DDV_MinMaxInt(dx, m_nOutlineWidth, 1, 20);
  DDX_Control(dx, IDC_FILL_STYLE, m_cmbFillStyle);
}

BOOL CEntityStylePlaneDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Sample.SetOwnerWnd(this);
  m_btnOK.SetIcon(IDI_OK, g_nIconWidth, g_nIconHeight);
  m_btnCancel.SetIcon(IDI_CANCEL, g_nIconWidth, g_nIconHeight);
  m_spinWidth.SetRange(1, 20);
  m_bReady = TRUE;
  UpdateData(FALSE);
  return TRUE;
}

void CEntityStylePlaneDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  CDialog::OnOK();
}

void CEntityStylePlaneDlg::OnOutlineColor() {
  PickColor(this, m_clrOutline);
  PaintColorButton(GetDlgItem(IDC_OUTLINE_COLOR), m_clrOutline);
  DrawSample();
}

void CEntityStylePlaneDlg::OnFillColor() {
  PickColor(this, m_clrFill);
  PaintColorButton(GetDlgItem(IDC_FILL_COLOR), m_clrFill);
  DrawSample();
}

void CEntityStylePlaneDlg::OnSampleChanged() { DrawSample(); }

LRESULT CEntityStylePlaneDlg::OnPreviewPainted(WPARAM, LPARAM) {
  DrawSample();
  return 0;
}

HBRUSH CEntityStylePlaneDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  const int ids[] = {IDC_OUTLINE_COLOR, IDC_FILL_COLOR};
  const COLORREF colors[] = {m_clrOutline, m_clrFill};
  if (HBRUSH brush = ColorButtonBrush(this, wnd, ids, colors, 2)) return brush;
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CEntityStylePlaneDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  if (!dis) return;
  if (id == IDC_OUTLINE_COLOR) CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, m_clrOutline);
  if (id == IDC_FILL_COLOR) CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, m_clrFill);
}

void CEntityStylePlaneDlg::DrawSample() {
  if (!GetSafeHwnd() || !m_bReady || !m_Sample.GetSafeHwnd()) return;
  m_nOutlineStyle = m_cmbOutlineStyle.GetCurSel();
  m_nFillStyle = m_cmbFillStyle.GetCurSel();
  m_nOutlineWidth = static_cast<int>(GetDlgItemInt(IDC_OUTLINE_WIDTH));
  CRect r;
  m_Sample.GetClientRect(&r);
  CDC* dc = m_Sample.GetDC();
  if (!dc) return;
  CPen white(PS_SOLID, 1, RGB(255, 255, 255));
  CBrush whiteBrush(RGB(255, 255, 255));
  CPen* oldPen = dc->SelectObject(&white);
  CBrush* oldBrush = dc->SelectObject(&whiteBrush);
  dc->Rectangle(&r);
  CPen outline(m_nOutlineStyle == 1 ? PS_DASH : PS_SOLID, m_nOutlineWidth, m_clrOutline);
  CBrush fill(m_nFillStyle == 0 ? m_clrFill : RGB(255, 255, 255));
  dc->SelectObject(&outline);
  dc->SelectObject(&fill);
  dc->Rectangle(r.left + 6, r.top + 6, r.right - 6, r.bottom - 6);
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
  m_Sample.ReleaseDC(dc);
}
