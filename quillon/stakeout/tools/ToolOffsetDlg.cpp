/*
 * The common frame of the offset tools. OnInitDialog loads the diagram, sets up the caption-less
 * frame and paints red every colour point button the subclass lists. Finish keeps a computed
 * point, shows it with three decimals, and either ends the dialog in use-point mode or offers the
 * point for the library.
 */
#include "stakeout/tools/ToolOffsetDlg.h"

#include "shell/FrameServices.h"
#include "stakeout/tools/ToolDialogHelpers.h"

CToolOffsetDlg::CToolOffsetDlg(UINT templateId, CWnd* parent, UINT largeBitmap, UINT smallBitmap)
    : CDialog(templateId, parent), m_nLargeBitmap(largeBitmap), m_nSmallBitmap(smallBitmap) {}

void CToolOffsetDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1110, m_Picture);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1118, m_strResultX);
  DDX_Text(dx, 1119, m_strResultY);
  DDX_Text(dx, 1120, m_strResultH);
}

BOOL CToolOffsetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The large bitmap is used when g_ScreenMetrics[2] is 2; a zero id or a failed load leaves the
  // picture empty.
  const UINT bitmap = g_ScreenMetrics[2] == 2 ? m_nLargeBitmap : m_nSmallBitmap;
  if (bitmap && m_Bitmap.LoadBitmap(bitmap)) m_Picture.SetBitmap(static_cast<HBITMAP>(m_Bitmap.GetSafeHandle()));
  tools::SetUpToolFrame(*this, m_btnOK, m_btnCancel);
  // Room for four buttons: a ColorButtons override must report at most four.
  CColorButton* buttons[4] = {};
  int count = 0;
  ColorButtons(buttons, count);
  for (int i = 0; i < count; ++i) tools::ShowUnsetColorPoint(*buttons[i]);
  UpdateData(FALSE);
  return TRUE;
}

BOOL CToolOffsetDlg::CheckSet(BOOL set, const char16_t* letter) {
  if (set) return TRUE;
  tools::Warn(this, CString(u"没有设置坐标点") + letter + u"，请检查！");
  return FALSE;
}

void CToolOffsetDlg::Finish(double x, double y, double h, const CString& firstName, const char16_t* suffix,
                            const char16_t* code) {
  m_dResultX = x;
  m_dResultY = y;
  m_dResultH = h;
  m_strResultX.Format(u"%.3f", x);
  m_strResultY.Format(u"%.3f", y);
  m_strResultH.Format(u"%.3f", h);
  // Shown before the question so the result stands behind the message box; the doubles keep full
  // precision for a caller in use-point mode.
  UpdateData(FALSE);
  tools::UseOrOfferPoint(*this, m_bUsePointMode, x, y, h, firstName, suffix, code);
}
