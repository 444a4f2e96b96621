/*
 * Edits a line style. DoDataExchange binds the pattern combo and a width from 1 to 20. DrawSample
 * redraws a sample line from the live controls when the pattern, width or colour changes and on
 * paint. The colour is held in m_clrLine and shown by filling the owner-drawn colour button.
 */
#include "EntityStyleLineDlg.h"

#include "ColorButtons.h"
#include "res/LexicorResource.h"

BEGIN_MESSAGE_MAP(CEntityStyleLineDlg, CStyleSampleDlg)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_BN_CLICKED(IDC_LINE_COLOR, OnColor)
ON_CBN_SELCHANGE(IDC_LINE_STYLE, OnSampleChanged)
ON_EN_CHANGE(IDC_LINE_WIDTH, OnSampleChanged)
END_MESSAGE_MAP()

CEntityStyleLineDlg::CEntityStyleLineDlg(CWnd* parent)
    : CStyleSampleDlg(IDD_STYLE_LINE, IDC_LINE_SAMPLE, IDC_LINE_WIDTH_SPIN, parent) {}

void CEntityStyleLineDlg::DoDataExchange(CDataExchange* dx) {
  CStyleSampleDlg::DoDataExchange(dx);
  DDX_CBIndex(dx, IDC_LINE_STYLE, m_nStyle);
  DDX_Control(dx, IDC_LINE_WIDTH, m_edtWidth);
  DDX_Control(dx, IDC_LINE_STYLE, m_cmbStyle);
  DDX_Text(dx, IDC_LINE_WIDTH, m_nWidth);
  DDV_MinMaxInt(dx, m_nWidth, 1, 20);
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

HBRUSH CEntityStyleLineDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  const int ids[] = {IDC_LINE_COLOR};
  const COLORREF colors[] = {m_clrLine};
  if (HBRUSH brush = ColorButtonBrush(this, wnd, ids, colors, 1)) return brush;
  return CStyleSampleDlg::OnCtlColor(dc, wnd, ctlColor);
}

void CEntityStyleLineDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  if (id == IDC_LINE_COLOR && dis)
    CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, m_clrLine);
  else
    CStyleSampleDlg::OnDrawItem(id, dis);  // the icon buttons draw themselves
}

void CEntityStyleLineDlg::DrawSample() {
  CRect r;
  CDC* dc = BeginSample(r);
  if (!dc) return;
  // The controls are read directly rather than through UpdateData, so a width still being typed
  // raises no validation message here.
  m_nStyle = m_cmbStyle.GetCurSel();
  m_nWidth = static_cast<int>(GetDlgItemInt(IDC_LINE_WIDTH));
  // Pattern index 1 draws dashed, and every other index draws solid.
  CPen line(m_nStyle == 1 ? PS_DASH : PS_SOLID, m_nWidth, m_clrLine);
  CPen* old = dc->SelectObject(&line);
  const int middle = (r.top + r.bottom) / 2;
  dc->MoveTo(r.left + 10, middle);
  dc->LineTo(r.right - 10, middle);
  dc->SelectObject(old);
  EndSample(dc);
}
