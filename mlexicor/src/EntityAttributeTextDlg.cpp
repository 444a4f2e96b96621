/*
 * Edits a text attribute: maximum length, default text, and auto-increase with its step. LoadKind
 * shows a length of 0 or less, or an unused default, as an empty box. CheckKind refuses a given
 * length below 1 and a blank step when auto-increase is on. StoreKind stores a blank length as 0,
 * and a blank default turns the default off.
 */
#include "EntityAttributeTextDlg.h"

#include "res/LexicorResource.h"

CEntityAttributeTextDlg::CEntityAttributeTextDlg(CWnd* parent)
    : CAttributeKindDlg(IDD_ATTRIBUTE_TEXT, ATTRIBUTE_KIND_TEXT, parent) {}

CEntityAttribute_Text& CEntityAttributeTextDlg::Text() { return static_cast<CEntityAttribute_Text&>(WorkingCopy()); }

void CEntityAttributeTextDlg::DoDataExchange(CDataExchange* dx) {
  CAttributeKindDlg::DoDataExchange(dx);
  DDX_Text(dx, IDC_TEXT_LENGTH, m_strLength);
  DDX_Text(dx, IDC_TEXT_DEFAULT, m_strDefault);
  DDX_Radio(dx, IDC_NO_INCREASE, m_nAutoIncrease);
  DDX_Text(dx, IDC_TEXT_STEP, m_strStep);
}

void CEntityAttributeTextDlg::LoadKind() {
  CEntityAttribute_Text& t = Text();
  m_strLength.Empty();
  // A length of 0 or less leaves the box blank, and StoreKind turns a blank box back into 0.
  if (t.nLength > 0) m_strLength.Format(_T("%d"), t.nLength);
  m_strDefault = t.bUseDefault ? t.strDefault : CString();
  m_nAutoIncrease = t.bAutoIncrease;
  m_strStep.Format(_T("%d"), t.nStep);
}

BOOL CEntityAttributeTextDlg::CheckKind() {
  CString length = m_strLength;
  length.Trim();
  // A blank length is allowed. Text that parses to 0 or below is refused.
  if (!length.IsEmpty() && LenientInt(length) < 1) return Refuse(_T("长度不能小于1，请重新输入！"), IDC_TEXT_LENGTH);
  CString step = m_strStep;
  step.Trim();
  if (m_nAutoIncrease == 1 && step.IsEmpty()) return Refuse(_T("增加步长不能为空，请重新输入！"), IDC_TEXT_STEP);
  return TRUE;
}

void CEntityAttributeTextDlg::StoreKind() {
  CEntityAttribute_Text& t = Text();
  CString length = m_strLength;
  length.Trim();
  t.nLength = length.IsEmpty() ? 0 : LenientInt(length);
  CString value = m_strDefault;
  value.Trim();
  // An empty box switches the default off and keeps the text held.
  t.bUseDefault = value.IsEmpty() ? 0 : 1;
  if (t.bUseDefault) t.strDefault = value;
  t.bAutoIncrease = m_nAutoIncrease;
  CString step = m_strStep;
  step.Trim();
  // A blank step is parsed as it is when auto-increase is off.
  t.nStep = LenientInt(step);
}
