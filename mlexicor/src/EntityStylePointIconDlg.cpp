/*
 * Lets the user pick one glyph from one of nine symbol fonts. OnInitDialog picks the set whose
 * face matches m_strFontName, and FillList lists that set's glyphs in the set's own font. A click
 * on a row stores the glyph code in m_nIndex. OnOK pairs that code with the face of the set now
 * shown in the combo.
 */
#include "EntityStylePointIconDlg.h"

#include "MainFrame.h"
#include "res/LexicorResource.h"

// Each count is at most 94, the size of m_Codes, which FillList reads by position.
const SymbolSet kSymbolSets[kSymbolSetCount] = {
    {u"基本图标", u"Plexaro Default Symbol", 86},       {u"电力图标", u"Plexaro Electricity Symbol", 15},
    {u"环境图标", u"Plexaro Environment Symbol", 94},   {u"交通通讯图标", u"Plexaro Traffic Symbol", 87},
    {u"植物图标", u"Plexaro Plant Symbol", 94},         {u"普通地物图标", u"Plexaro Communication Symbol", 94},
    {u"方向箭头图标", u"Plexaro Arrowhead Symbol", 94}, {u"通用符号图标", u"Plexaro Currency Symbol", 94},
    {u"特殊符号图标", u"Plexaro Especial Symbol", 94},
};

BEGIN_MESSAGE_MAP(CEntityStylePointIconDlg, CDialog)
ON_CBN_SELCHANGE(IDC_ICON_SETS, OnSelChangeSet)
ON_NOTIFY(NM_CLICK, IDC_ICON_LIST, OnClickList)
END_MESSAGE_MAP()

namespace {
constexpr int kFirstCode = 33;
constexpr int kListPoints = 25;
}  // namespace

CEntityStylePointIconDlg::CEntityStylePointIconDlg(CWnd* parent) : CDialog(IDD_STYLE_POINT_ICON, parent) {
  // m_Codes runs from 33 to 126, so row i always shows code 33 + i.
  for (int i = 0; i < 94; ++i) m_Codes[i] = static_cast<char16_t>(kFirstCode + i);
}

void CEntityStylePointIconDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_ICON_SETS, m_cmbSets);
  DDX_Control(dx, IDC_ICON_LIST, m_lstSymbols);
  DDX_CBIndex(dx, IDC_ICON_SETS, m_nSet);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CEntityStylePointIconDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_lstSymbols.SetExtendedStyle(m_lstSymbols.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_btnOK.SetIcon(IDI_OK, g_nIconWidth, g_nIconHeight);
  m_btnCancel.SetIcon(IDI_CANCEL, g_nIconWidth, g_nIconHeight);
  int set = 0;
  for (int s = 0; s < kSymbolSetCount; ++s) {
    // A font name that matches no set falls back to set 0.
    if (m_strFontName == kSymbolSets[s].face) {
      set = s;
      break;
    }
  }
  FillList(set);
  return TRUE;
}

void CEntityStylePointIconDlg::FillList(int set) {
  if (set < 0 || set >= kSymbolSetCount) return;
  m_cmbSets.SetCurSel(set);
  m_nSet = set;
  m_lstSymbols.DeleteAllItems();
  m_ListFont.DeleteObject();
  // CreatePointFont takes tenths of a point, so 25 points becomes 250.
  m_ListFont.CreatePointFont(kListPoints * 10, kSymbolSets[set].face);
  m_lstSymbols.SetFont(&m_ListFont, TRUE);
  // Redraw stays off while up to 94 rows are inserted.
  m_lstSymbols.SetRedraw(FALSE);
  for (int i = 0; i < kSymbolSets[set].count; ++i) {
    const char16_t label[2] = {m_Codes[i], 0};
    m_lstSymbols.InsertItem(i, label);
  }
  m_lstSymbols.SetRedraw(TRUE);
  UpdateData(FALSE);
}

void CEntityStylePointIconDlg::OnSelChangeSet() {
  UpdateData(TRUE);
  FillList(m_nSet);
}

void CEntityStylePointIconDlg::OnClickList(NMHDR*, LRESULT* result) {
  POSITION pos = m_lstSymbols.GetFirstSelectedItemPosition();
  // Selecting row 4 stores 37, and a click on empty space keeps the previous code.
  if (pos) m_nIndex = kFirstCode + m_lstSymbols.GetNextSelectedItem(pos);
  *result = 0;
}

void CEntityStylePointIconDlg::OnOK() {
  const int set = m_cmbSets.GetCurSel();
  if (set < 0) {
    MessageBox(_T("请选择图标类型！"), _T("Prompt"), MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (m_nIndex == -1) {
    MessageBox(_T("请选择图标！"), _T("Prompt"), MB_OK | MB_ICONINFORMATION);
    return;
  }
  // The face comes from the set now shown, so switching sets after a click pairs the earlier code
  // with the new face.
  m_strFontName = kSymbolSets[set].face;
  EndDialog(IDOK);
}
