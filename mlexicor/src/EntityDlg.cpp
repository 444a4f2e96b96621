/*
 * Edits one feature in a modal dialog. OnInitDialog copies the working CEntity m_Entity into the
 * name, note and type fields and fills both label combos from its attributes. OnStyle hands the
 * style block of the checked type to the point, line or area style dialog and writes it back when
 * that dialog returns OK. OnOK checks the fields before writing them into m_Entity. Style changes
 * reach m_Entity at once, so a caller that drops m_Entity after Cancel drops them as well.
 */
#include "EntityDlg.h"

#include "EntityStyleLineDlg.h"
#include "EntityStylePlaneDlg.h"
#include "EntityStylePointDlg.h"
#include "MainFrame.h"
#include "res/LexicorResource.h"

BEGIN_MESSAGE_MAP(CEntityDlg, CDialog)
ON_BN_CLICKED(IDC_STYLE, OnStyle)
END_MESSAGE_MAP()

CEntityDlg::CEntityDlg(CWnd* parent) : CDialog(IDD_ENTITY, parent) {}

void CEntityDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_ENTITY_NAME, m_strName);
  DDX_Text(dx, IDC_ENTITY_NOTE, m_strNote);
  // m_nType is the index of the checked radio in the group that starts at IDC_TYPE_POINT, and
  // OnStyle reads 0 as point, 1 as line and 2 as area.
  DDX_Radio(dx, IDC_TYPE_POINT, m_nType);
  DDX_Control(dx, IDC_LABEL1, m_cmbLabel1);
  DDX_Control(dx, IDC_LABEL2, m_cmbLabel2);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CEntityDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_strName = m_Entity.strName;
  m_strNote = m_Entity.strNote;
  m_nType = m_Entity.nType;
  m_btnOK.SetIcon(IDI_OK, g_nIconWidth, g_nIconHeight);
  m_btnCancel.SetIcon(IDI_CANCEL, g_nIconWidth, g_nIconHeight);
  UpdateData(FALSE);

  m_cmbLabel1.ResetContent();
  m_cmbLabel2.ResetContent();
  // Entry 0 of each combo stands for no label, so attribute i sits at entry i + 1.
  m_cmbLabel1.AddString(_T("无"));
  m_cmbLabel2.AddString(_T("无"));
  int label1 = 0;
  int label2 = 0;
  for (int i = 0; i < m_Entity.GetAttributeCount(); ++i) {
    const CString name = m_Entity.GetAttribute(i)->strName;
    m_cmbLabel1.AddString(name);
    m_cmbLabel2.AddString(name);
    // The last attribute of the label's name wins.
    if (name == m_Entity.strLabel1) label1 = i + 1;
    if (name == m_Entity.strLabel2) label2 = i + 1;
  }
  m_cmbLabel1.SetCurSel(label1);
  m_cmbLabel2.SetCurSel(label2);
  UpdateData(FALSE);
  return TRUE;
}

void CEntityDlg::OnStyle() {
  // The type checked now, not the one stored, chooses the style.
  UpdateData(TRUE);
  switch (m_nType) {
    case 0: {
      CEntityStylePointDlg dlg(this);
      dlg.m_strFontName = m_Entity.StylePoint.strFontName;
      dlg.m_nIndex = m_Entity.StylePoint.nIndex;
      dlg.m_clrPoint = m_Entity.StylePoint.clrPoint;
      dlg.m_nSize = m_Entity.StylePoint.nSize;
      // A cancelled style dialog leaves the stored style untouched.
      if (dlg.DoModal() != IDOK) return;
      m_Entity.StylePoint.strFontName = dlg.m_strFontName;
      m_Entity.StylePoint.nIndex = dlg.m_nIndex;
      m_Entity.StylePoint.clrPoint = dlg.m_clrPoint;
      m_Entity.StylePoint.nSize = dlg.m_nSize;
      return;
    }
    case 1: {
      CEntityStyleLineDlg dlg(this);
      dlg.m_nStyle = m_Entity.StyleLine.nStyle;
      dlg.m_clrLine = m_Entity.StyleLine.clrLine;
      dlg.m_nWidth = m_Entity.StyleLine.nWidth;
      if (dlg.DoModal() != IDOK) return;
      m_Entity.StyleLine.nStyle = dlg.m_nStyle;
      m_Entity.StyleLine.clrLine = dlg.m_clrLine;
      m_Entity.StyleLine.nWidth = dlg.m_nWidth;
      return;
    }
    case 2: {
      CEntityStylePlaneDlg dlg(this);
      dlg.m_nOutlineStyle = m_Entity.StylePlane.nOutlineStyle;
      dlg.m_clrOutline = m_Entity.StylePlane.clrOutline;
      dlg.m_nOutlineWidth = m_Entity.StylePlane.nOutlineWidth;
      dlg.m_nFillStyle = m_Entity.StylePlane.nFillStyle;
      dlg.m_clrFill = m_Entity.StylePlane.clrFill;
      if (dlg.DoModal() != IDOK) return;
      m_Entity.StylePlane.nOutlineStyle = dlg.m_nOutlineStyle;
      m_Entity.StylePlane.clrOutline = dlg.m_clrOutline;
      m_Entity.StylePlane.nOutlineWidth = dlg.m_nOutlineWidth;
      m_Entity.StylePlane.nFillStyle = dlg.m_nFillStyle;
      m_Entity.StylePlane.clrFill = dlg.m_clrFill;
      return;
    }
    default:
      return;
  }
}

void CEntityDlg::OnOK() {
  UpdateData(TRUE);
  // A name made only of spaces trims to empty and is refused.
  m_strName.Trim();
  if (m_strName.IsEmpty()) {
    MessageBox(_T("要素名称不能为空，请重新输入！"), _T("提示"), MB_OK | MB_ICONEXCLAMATION);
    GetDlgItem(IDC_ENTITY_NAME)->SetFocus();
    return;
  }
  const int label1 = m_cmbLabel1.GetCurSel();
  const int label2 = m_cmbLabel2.GetCurSel();
  // Two "none" entries (0 and 0) pass, and any other equal pair is refused.
  if (label1 == label2 && label1 != 0) {
    MessageBox(_T("标签1和标签2不能相同，请重新选择！"), _T("提示"), MB_OK | MB_ICONEXCLAMATION);
    m_cmbLabel2.SetFocus();
    return;
  }
  m_Entity.strLabel1.Empty();
  m_Entity.strLabel2.Empty();
  // The stored label is the combo text, which is the attribute's name.
  if (label1 > 0) m_cmbLabel1.GetLBText(label1, m_Entity.strLabel1);
  if (label2 > 0) m_cmbLabel2.GetLBText(label2, m_Entity.strLabel2);
  m_Entity.strName = m_strName;
  m_Entity.strNote = m_strNote;
  m_Entity.nType = m_nType;
  // EndDialog is used directly because the data were already read at the top.
  EndDialog(IDOK);
}
