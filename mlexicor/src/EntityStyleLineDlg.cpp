#include "EntityStyleLineDlg.h"

#include "ColorButtons.h"
#include "MainFrame.h"
#include "res/LexicorResource.h"

BEGIN_MESSAGE_MAP(CEntityStyleLineDlg, CDialog)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_BN_CLICKED(IDC_LINE_COLOR, OnColor)
ON_CBN_SELCHANGE(IDC_LINE_STYLE, OnSampleChanged)
ON_EN_CHANGE(IDC_LINE_WIDTH, OnSampleChanged)
ON_MESSAGE(WM_PREVIEW_PAINTED, OnPreviewPainted)
END_MESSAGE_MAP()

CEntityStyleLineDlg::CEntityStyleLineDlg(CWnd* parent) : CDialog(IDD_STYLE_LINE, parent) {}

void CEntityStyleLineDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_CBIndex(dx, IDC_LINE_STYLE, m_nStyle);
  DDX_Control(dx, IDC_LINE_SAMPLE, m_Sample);
  DDX_Control(dx, IDC_LINE_WIDTH, m_edtWidth);
  DDX_Control(dx, IDC_LINE_STYLE, m_cmbStyle);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, IDC_LINE_WIDTH, m_nWidth);
  DDV_MinMaxInt(dx, m_nWidth, 1, 20);
  DDX_Control(dx, IDC_LINE_WIDTH_SPIN, m_spinWidth);
}

BOOL CEntityStyleLineDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Sample.SetOwnerWnd(this);
  m_btnOK.SetIcon(IDI_OK, g_nIconWidth, g_nIconHeight);
  m_btnCancel.SetIcon(IDI_CANCEL, g_nIconWidth, g_nIconHeight);
  m_spinWidth.SetRange(1, 20);
  m_bReady = TRUE;
  UpdateData(FALSE);
  return TRUE;
}

void CEntityStyleLineDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  CDialog::OnOK();
}

void CEntityStyleLineDlg::OnPaint() {
  { CPaintDC dc(this); }
  DrawSample();
}

void CEntityStyleLineDlg::OnColor() {
  PickColor(this, m_clrLine);
  PaintColorButton(GetDlgItem(IDC_LINE_COLOR), m_clrLine);
  DrawSample();
}

void CEntityStyleLineDlg::OnSampleChanged() { DrawSample(); }

LRESULT CEntityStyleLineDlg::OnPreviewPainted(WPARAM, LPARAM) {
  DrawSample();
  return 0;
}

HBRUSH CEntityStyleLineDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  const int ids[] = {IDC_LINE_COLOR};
  const COLORREF colors[] = {m_clrLine};
  if (HBRUSH brush = ColorButtonBrush(this, wnd, ids, colors, 1)) return brush;
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CEntityStyleLineDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  if (id == IDC_LINE_COLOR && dis) CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, m_clrLine);
}

void CEntityStyleLineDlg::DrawSample() {
  if (!GetSafeHwnd() || !m_bReady || !m_Sample.GetSafeHwnd()) return;
  m_nStyle = m_cmbStyle.GetCurSel();
  m_nWidth = static_cast<int>(GetDlgItemInt(IDC_LINE_WIDTH));
  CRect r;
  m_Sample.GetClientRect(&r);
  CDC* dc = m_Sample.GetDC();
  if (!dc) return;
  CPen white(PS_SOLID, 1, RGB(255, 255, 255));
  CBrush whiteBrush(RGB(255, 255, 255));
  CPen* oldPen = dc->SelectObject(&white);
  CBrush* oldBrush = dc->SelectObject(&whiteBrush);
  dc->Rectangle(&r);
  CPen line(m_nStyle == 1 ? PS_DASH : PS_SOLID, m_nWidth, m_clrLine);
  dc->SelectObject(&line);
  const int middle = (r.top + r.bottom) / 2;
  dc->MoveTo(r.left + 10, middle);
  dc->LineTo(r.right - 10, middle);
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
  m_Sample.ReleaseDC(dc);
}
