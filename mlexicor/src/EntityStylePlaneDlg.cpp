/*
 * Edits an area style in the same way as the line dialog, but with two colours. DoDataExchange
 * binds the outline and fill pattern combos and an outline width from 1 to 20. Each colour button
 * picks and shows its own colour. DrawSample draws a sample rectangle from the current controls.
 */
#include "EntityStylePlaneDlg.h"

#include "ColorButtons.h"
#include "res/LexicorResource.h"

BEGIN_MESSAGE_MAP(CEntityStylePlaneDlg, CStyleSampleDlg)
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_BN_CLICKED(IDC_OUTLINE_COLOR, OnOutlineColor)
ON_BN_CLICKED(IDC_FILL_COLOR, OnFillColor)
ON_CBN_SELCHANGE(IDC_OUTLINE_STYLE, OnSampleChanged)
ON_CBN_SELCHANGE(IDC_FILL_STYLE, OnSampleChanged)
ON_EN_CHANGE(IDC_OUTLINE_WIDTH, OnSampleChanged)
END_MESSAGE_MAP()

CEntityStylePlaneDlg::CEntityStylePlaneDlg(CWnd* parent)
    : CStyleSampleDlg(IDD_STYLE_PLANE, IDC_PLANE_SAMPLE, IDC_OUTLINE_WIDTH_SPIN, parent) {}

void CEntityStylePlaneDlg::DoDataExchange(CDataExchange* dx) {
  CStyleSampleDlg::DoDataExchange(dx);
  DDX_Control(dx, IDC_OUTLINE_STYLE, m_cmbOutlineStyle);
  DDX_Control(dx, IDC_OUTLINE_WIDTH, m_edtOutlineWidth);
  DDX_CBIndex(dx, IDC_OUTLINE_STYLE, m_nOutlineStyle);
  DDX_CBIndex(dx, IDC_FILL_STYLE, m_nFillStyle);
  DDX_Text(dx, IDC_OUTLINE_WIDTH, m_nOutlineWidth);
  DDV_MinMaxInt(dx, m_nOutlineWidth, 1, 20);
  DDX_Control(dx, IDC_FILL_STYLE, m_cmbFillStyle);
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

HBRUSH CEntityStylePlaneDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  // ids and colors pair by position, so both arrays must keep the same order, and the count passed
  // must match their length.
  const int ids[] = {IDC_OUTLINE_COLOR, IDC_FILL_COLOR};
  const COLORREF colors[] = {m_clrOutline, m_clrFill};
  if (HBRUSH brush = ColorButtonBrush(this, wnd, ids, colors, 2)) return brush;
  return CStyleSampleDlg::OnCtlColor(dc, wnd, ctlColor);
}

void CEntityStylePlaneDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  if (dis && id == IDC_OUTLINE_COLOR)
    CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, m_clrOutline);
  else if (dis && id == IDC_FILL_COLOR)
    CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, m_clrFill);
  else
    CStyleSampleDlg::OnDrawItem(id, dis);  // the icon buttons draw themselves
}

void CEntityStylePlaneDlg::DrawSample() {
  CRect r;
  CDC* dc = BeginSample(r);
  if (!dc) return;
  // The combos and the width edit are read directly, so no validation message appears while a
  // width is typed.
  m_nOutlineStyle = m_cmbOutlineStyle.GetCurSel();
  m_nFillStyle = m_cmbFillStyle.GetCurSel();
  m_nOutlineWidth = static_cast<int>(GetDlgItemInt(IDC_OUTLINE_WIDTH));
  CPen outline(m_nOutlineStyle == 1 ? PS_DASH : PS_SOLID, m_nOutlineWidth, m_clrOutline);
  // Fill pattern 0 fills with m_clrFill, and any other pattern shows a white fill.
  CBrush fill(m_nFillStyle == 0 ? m_clrFill : RGB(255, 255, 255));
  CPen* oldPen = dc->SelectObject(&outline);
  CBrush* oldBrush = dc->SelectObject(&fill);
  // The rectangle is inset 6 pixels from each side of the sample area.
  dc->Rectangle(r.left + 6, r.top + 6, r.right - 6, r.bottom - 6);
  // The old pen and brush are put back before the local ones are destroyed at the end of the
  // method.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
  EndSample(dc);
}
