/*
 * Edits a numeric attribute: digit count, unit, optional minimum, maximum and default, and
 * auto-increase with its step. LoadKind formats the held numbers with the digit count and leaves
 * unused limits blank. CheckKind refuses a blank or negative digit count, and a blank step when
 * auto-increase is chosen. StoreKind parses the boxes back, and a blank limit or default box
 * clears its use flag.
 */
#include "EntityAttributeNumericDlg.h"

#include "res/LexicorResource.h"

CEntityAttributeNumericDlg::CEntityAttributeNumericDlg(CWnd* parent)
    : CAttributeKindDlg(IDD_ATTRIBUTE_NUMERIC, ATTRIBUTE_KIND_NUMERIC, parent) {}

CEntityAttribute_Numeric& CEntityAttributeNumericDlg::Numeric() {
  return static_cast<CEntityAttribute_Numeric&>(WorkingCopy());
}

void CEntityAttributeNumericDlg::DoDataExchange(CDataExchange* dx) {
  CAttributeKindDlg::DoDataExchange(dx);
  DDX_Text(dx, IDC_DECIMALS, m_strDecimals);
  DDX_CBString(dx, IDC_UNIT, m_strUnit);
  DDX_Text(dx, IDC_MINIMUM, m_strMin);
  DDX_Text(dx, IDC_MAXIMUM, m_strMax);
  DDX_Text(dx, IDC_DEFAULT_NUMBER, m_strDefault);
  // Radio index 0 is the IDC_NO_INCREASE button and 1 the next one. CheckKind treats 1 as
  // auto-increase being on.
  DDX_Radio(dx, IDC_NO_INCREASE, m_nAutoIncrease);
  DDX_Text(dx, IDC_NUMERIC_STEP, m_strStep);
}

namespace {
// The value format follows the decimals: "%.Nf" for 0 to 19 digits, three
// digits after a blank otherwise.
CString ValueFormat(int digits) {
  // For example, 2 digits gives "%.2f", so 1.5 shows as "1.50". A count of 25, or 20, which the
  // spin box allows, gives " %.3f", so 1.5 shows as " 1.500".
  if (digits < 0 || digits > 19) return _T(" %.3f");
  CString format;
  format.Format(_T("%%.%df"), digits);
  return format;
}

CString Shown(int use, double value, const CString& format) {
  CString text;
  // An unused value shows as an empty box.
  if (use) text.Format(format.GetString(), value);
  return text;
}

// An empty box clears the flag and keeps the value held.
void TakeValue(const CString& box, int& use, double& value) {
  CString text = box;
  text.Trim();
  use = text.IsEmpty() ? 0 : 1;
  // The held number changes only when the box has text, so clearing a box keeps the old value,
  // flagged off.
  if (use) value = LenientDouble(text);
}
}  // namespace

void CEntityAttributeNumericDlg::LoadKind() {
  CEntityAttribute_Numeric& n = Numeric();
  m_strDecimals.Format(_T("%d"), n.nDecimalDigits);
  const CString format = ValueFormat(n.nDecimalDigits);
  m_strMin = Shown(n.bUseMin, n.dMin, format);
  m_strMax = Shown(n.bUseMax, n.dMax, format);
  m_strDefault = Shown(n.bUseDefault, n.dDefault, format);
  m_strUnit = n.strUnit;
  m_nAutoIncrease = n.bAutoIncrease;
  // The step always shows with three decimals, whatever the digit count.
  m_strStep.Format(_T("%.3f"), n.dStep);
  // The spin control is looked up by id and skipped when it does not exist.
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_DECIMALS_SPIN))) spin->SetRange(0, 20);
}

BOOL CEntityAttributeNumericDlg::CheckKind() {
  CString decimals = m_strDecimals;
  decimals.Trim();
  // A non-negative count passes here with no upper bound, and counts above 19 fall back to three
  // digits for display.
  if (decimals.IsEmpty() || LenientInt(decimals) < 0) return Refuse(_T("小数位数错误，请重新输入！"), IDC_DECIMALS);
  CString step = m_strStep;
  step.Trim();
  if (m_nAutoIncrease == 1 && step.IsEmpty()) return Refuse(_T("增加步长不能为空，请重新输入！"), IDC_NUMERIC_STEP);
  return TRUE;
}

void CEntityAttributeNumericDlg::StoreKind() {
  CEntityAttribute_Numeric& n = Numeric();
  CString decimals = m_strDecimals;
  decimals.Trim();
  // A blank count is stored as 3.
  n.nDecimalDigits = decimals.IsEmpty() ? 3 : LenientInt(decimals);
  TakeValue(m_strMin, n.bUseMin, n.dMin);
  TakeValue(m_strMax, n.bUseMax, n.dMax);
  TakeValue(m_strDefault, n.bUseDefault, n.dDefault);
  n.strUnit = m_strUnit;
  n.bAutoIncrease = m_nAutoIncrease;
  // The step is parsed even when auto-increase is off.
  n.dStep = LenientDouble(m_strStep);
}
