#include "EntityStylePointDlg.h"

#include "ColorButtons.h"
#include "EntityStylePointIconDlg.h"
#include "MainFrame.h"
#include "res/LexicorResource.h"

BEGIN_MESSAGE_MAP(CEntityStylePointDlg, CDialog)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_EN_CHANGE(IDC_POINT_SIZE, OnSizeChanged)
ON_BN_CLICKED(IDC_POINT_COLOR, OnColor)
ON_BN_CLICKED(IDC_POINT_CHOOSE, OnChooseSymbol)
END_MESSAGE_MAP()

namespace {
constexpr int kMinSize = 1;
constexpr int kMaxSize = 100;
// The sample area of the client and where the glyph starts in it.
const RECT kSampleArea = {120, 240, 370, 490};
constexpr int kGlyphX = 195;
constexpr int kGlyphY = 245;
}  // namespace

CEntityStylePointDlg::CEntityStylePointDlg(CWnd* parent) : CDialog(IDD_STYLE_POINT, parent) {}

void CEntityStylePointDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_POINT_SIZE, m_edtSize);
  DDX_Text(dx, IDC_POINT_SIZE, m_nSize);
  DDV_MinMaxInt(dx, m_nSize, kMinSize, kMaxSize);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CEntityStylePointDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(IDI_OK, g_nIconWidth, g_nIconHeight);
  m_btnCancel.SetIcon(IDI_CANCEL, g_nIconWidth, g_nIconHeight);
  UpdateData(FALSE);
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_POINT_SIZE_SPIN))) spin->SetRange(kMinSize, kMaxSize);
  m_bReady = TRUE;
  return TRUE;
}

void CEntityStylePointDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  CDialog::OnOK();
}

void CEntityStylePointDlg::OnPaint() {
  { CPaintDC dc(this); }
  DrawSample();
}

void CEntityStylePointDlg::OnSizeChanged() { DrawSample(); }

void CEntityStylePointDlg::OnColor() {
  PickColor(this, m_clrPoint);
  PaintColorButton(GetDlgItem(IDC_POINT_COLOR), m_clrPoint);
  DrawSample();
}

void CEntityStylePointDlg::OnChooseSymbol() {
  CEntityStylePointIconDlg chooser(this);
  chooser.m_strFontName = m_strFontName;
  // The chooser starts from the current glyph; a cancelled chooser leaves
  // it as it was.
  chooser.m_nIndex = m_nIndex;
  if (chooser.DoModal() != IDOK) return;
  m_strFontName = chooser.m_strFontName;
  m_nIndex = chooser.m_nIndex;
  DrawSample();
}

HBRUSH CEntityStylePointDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  const int ids[] = {IDC_POINT_COLOR};
  const COLORREF colors[] = {m_clrPoint};
  if (HBRUSH brush = ColorButtonBrush(this, wnd, ids, colors, 1)) return brush;
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CEntityStylePointDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  if (id == IDC_POINT_COLOR && dis)
    CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, m_clrPoint);
  else
    CDialog::OnDrawItem(id, dis);  // the icon buttons draw themselves
}

void CEntityStylePointDlg::DrawSample() {
  if (!m_bReady || !GetSafeHwnd()) return;
  // A paint never validates (a message box raised from a paint would come
  // back with every repaint): a size being typed that is not yet valid
  // leaves the last valid one; OK checks it.
  BOOL number = FALSE;
  const int typed = static_cast<int>(GetDlgItemInt(IDC_POINT_SIZE, &number));
  if (number && typed >= kMinSize && typed <= kMaxSize) m_nSize = typed;
  PaintColorButton(GetDlgItem(IDC_POINT_COLOR), m_clrPoint);

  CClientDC dc(this);
  CFont font;
  font.CreatePointFont(m_nSize * 10, m_strFontName, &dc);
  CFont* old = dc.SelectObject(&font);
  CRect area(kSampleArea);
  dc.FillSolidRect(&area, RGB(255, 255, 255));
  dc.SetTextColor(m_clrPoint);
  dc.SetBkMode(TRANSPARENT);
  const char16_t glyph[2] = {static_cast<char16_t>(m_nIndex), 0};
  dc.ExtTextOut(kGlyphX, kGlyphY, 0, nullptr, glyph, 1, nullptr);
  dc.SelectObject(old);
}
