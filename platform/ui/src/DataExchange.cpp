// UpdateData and the DDX_/DDV_ helpers, with the framework's parse rules
// and standard messages.
#include <QAbstractButton>
#include <QLineEdit>
#include <QSlider>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <sstream>

#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/App.h"
#include "platform/Dialog.h"
#include "platform/StringTable.h"

namespace {

void RegisterStandardMessages() {
  static std::once_flag once;
  // call_once registers both tables once per process, however many threads reach Message first.
  std::call_once(once, [] {
    platform::RegisterStringTable(LANG_ZH_CN, {
                                                  {AFX_IDP_PARSE_INT, u"请输入一个整数。"},
                                                  {AFX_IDP_PARSE_REAL, u"请输入一个数字。"},
                                                  {AFX_IDP_PARSE_INT_RANGE, u"请输入一个在 %1 和 %2 之间的整数。"},
                                                  {AFX_IDP_PARSE_REAL_RANGE, u"请输入一个在 %1 和 %2 之间的数字。"},
                                                  {AFX_IDP_PARSE_STRING_SIZE, u"请输入不超过 %1 个字符。"},
                                                  {AFX_IDP_PARSE_RADIO_BUTTON, u"请选择一个按钮。"},
                                                  {AFX_IDP_PARSE_BYTE, u"请输入一个在 0 和 255 之间的整数。"},
                                                  {AFX_IDP_PARSE_UINT, u"请输入一个正整数。"},
                                              });
    platform::RegisterStringTable(LANG_EN_GB,
                                  {
                                      {AFX_IDP_PARSE_INT, u"Please enter an integer."},
                                      {AFX_IDP_PARSE_REAL, u"Please enter a number."},
                                      {AFX_IDP_PARSE_INT_RANGE, u"Please enter an integer between %1 and %2."},
                                      {AFX_IDP_PARSE_REAL_RANGE, u"Please enter a number between %1 and %2."},
                                      {AFX_IDP_PARSE_STRING_SIZE, u"Please enter no more than %1 characters."},
                                      {AFX_IDP_PARSE_RADIO_BUTTON, u"Please select a button."},
                                      {AFX_IDP_PARSE_BYTE, u"Please enter an integer between 0 and 255."},
                                      {AFX_IDP_PARSE_UINT, u"Please enter a positive integer."},
                                  });
  });
}

// %1 and %2 of a standard message, as AfxFormatString2 fills them.
CString Message(UINT id, const CString& a = CString(), const CString& b = CString()) {
  // Registration runs before each lookup; an unknown id gives an empty message.
  RegisterStandardMessages();
  const char16_t* text = platform::FindResourceString(id);
  CString s(text ? text : u"");
  // With the default empty arguments, any %1 or %2 simply disappears from the text.
  s.Replace(u"%1", a);
  s.Replace(u"%2", b);
  return s;
}

void ShowParseMessage(CDataExchange* dx, const CString& text) {
  // The message box is owned by the dialog when there is one, and has no owner otherwise.
  HWND owner = dx && dx->m_pDlgWnd ? dx->m_pDlgWnd->GetSafeHwnd() : nullptr;
  ::MessageBox(owner, text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

CString TextOf(CDataExchange* dx, int id) {
  // PrepareEditCtrl records this id as the last edit control, so a later Fail focuses it and
  // selects its text.
  HWND h = dx->PrepareEditCtrl(id);
  CString s;
  if (CWnd* w = CWnd::FromHandle(h)) w->GetWindowText(s);
  return s;
}

void SetTextOf(CDataExchange* dx, int id, const CString& s) {
  HWND h = dx->PrepareEditCtrl(id);
  if (CWnd* w = CWnd::FromHandle(h)) w->SetWindowText(s);
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The framework's integer scan: blanks around, a sign, digits, nothing else.
bool ParseLong(const CString& text, long long* out, bool allowSign) {
  // Scanning works on UTF-8 bytes, so any non-ASCII character fails as a non-digit or as trailing
  // text.
  std::string s = text.ToUtf8();
  size_t i = 0;
  while (i < s.size() && IsBlank(static_cast<char16_t>(s[i]))) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
    // Without allowSign a '-' fails but a '+' is still accepted: for UINT, "+5" gives 5 and "-5"
    // is rejected.
    if (!allowSign && s[i] == '-') return false;
    neg = s[i] == '-';
    ++i;
  }
  size_t digits = 0;
  long long v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    v = v * 10 + (s[i] - '0');
    // Capping the magnitude at 0xFFFFFFFF keeps v from overflowing; "4294967296" fails here, and
    // the caller checks the range of the target type.
    if (v > 0xFFFFFFFFLL) return false;
    ++i;
    ++digits;
  }
  while (i < s.size() && IsBlank(static_cast<char16_t>(s[i]))) ++i;
  // "" and " + " fail for lack of digits, and "12 3" fails because the scan stops at the inner
  // blank.
  if (digits == 0 || i != s.size()) return false;
  *out = neg ? -v : v;
  return true;
}

// The framework's number scan: strtod in the C locale with only blanks after it.
bool ParseDouble(const CString& text, double* out) {
  std::string s = text.ToUtf8();
  size_t i = 0;
  while (i < s.size() && IsBlank(static_cast<char16_t>(s[i]))) ++i;
  // Only decimal numbers: no "inf", "nan" or hexadecimal.
  size_t j = i;
  if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
  // After an optional sign there must be a digit or '.', which rejects "inf", "nan" and "e5".
  if (j >= s.size() || !((s[j] >= '0' && s[j] <= '9') || s[j] == '.')) return false;
  // "0x1p3" or "-0x10" would still read as numbers, so a hex prefix is rejected by name.
  if (s.compare(j, 2, "0x") == 0 || s.compare(j, 2, "0X") == 0) return false;
  std::string rest = s.substr(i);
  // Parse with '.' whatever the process locale says.
  std::istringstream in(rest);
  in.imbue(std::locale::classic());
  double v = 0;
  in >> v;
  if (in.fail()) return false;
  // tellg gives -1 once the stream has reached the end, meaning the whole text was used.
  std::streampos pos = in.tellg();
  size_t used = pos == std::streampos(-1) ? rest.size() : static_cast<size_t>(pos);
  // Only blanks may follow the number: "1.5 " passes, while "1.5kg" fails.
  for (size_t k = used; k < rest.size(); ++k)
    if (!IsBlank(static_cast<char16_t>(rest[k]))) return false;
  if (!std::isfinite(v)) return false;
  *out = v;
  return true;
}

CString FormatDouble(double v, int digits) {
  CString s;
  // %g with DBL_DIG digits shows 0.1 as "0.1" and 1e20 as "1e+20".
  s.Format(u"%.*g", digits, v);
  return s;
}

template <typename T>
void ExchangeInteger(CDataExchange* dx, int id, T& value, bool isSigned, UINT failId) {
  if (dx->m_bSaveAndValidate) {
    long long v = 0;
    // The parsed value must fit T: short takes -32768..32767, BYTE 0..255 and UINT 0..4294967295.
    if (!ParseLong(TextOf(dx, id), &v, isSigned) ||
        (isSigned ? (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
                     v > static_cast<long long>(std::numeric_limits<T>::max()))
                  : (v < 0 || v > static_cast<long long>(std::numeric_limits<T>::max())))) {
      ShowParseMessage(dx, Message(failId));
      // Fail throws, so value is only assigned when the text parsed and fitted.
      dx->Fail();
    }
    value = static_cast<T>(v);
  } else {
    CString s;
    if (isSigned)
      s.Format(u"%ld", static_cast<long>(value));
    else
      s.Format(u"%lu", static_cast<unsigned long>(value));
    SetTextOf(dx, id, s);
  }
}

}  // namespace

// ---------------------------------------------------------------- CWnd::UpdateData

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  // TRUE reads the controls into the members, FALSE writes the members into the controls.
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

// ---------------------------------------------------------------- CDataExchange

HWND CDataExchange::PrepareCtrl(int id) {
  HWND h = nullptr;
  // h stays null when there is no dialog or no such item; the id is recorded either way for Fail
  // and DDV_MaxChars.
  if (m_pDlgWnd) m_pDlgWnd->GetDlgItem(id, &h);
  m_idLastControl = id;
  // A plain control clears the edit flag, so Fail will focus it but select no text.
  m_bEditLastControl = FALSE;
  return h;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND h = PrepareCtrl(id);
  m_bEditLastControl = TRUE;
  return h;
}

void CDataExchange::Fail() {
  // Focus and selection happen only while saving, but the exception is thrown in both directions.
  if (m_bSaveAndValidate && m_pDlgWnd) {
    // The field in error gets the focus, its text selected.
    if (CWnd* c = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
      c->SetFocus();
      if (m_bEditLastControl) {
        // Text is selected only when the control is a QLineEdit.
        if (auto* e = qobject_cast<QLineEdit*>(c->GetWidget())) e->selectAll();
      }
    }
  }
  throw CUserException();
}

// ---------------------------------------------------------------- DDX_Text

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  if (dx->m_bSaveAndValidate)
    value = TextOf(dx, id);
  else
    SetTextOf(dx, id, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) { ExchangeInteger(dx, id, value, true, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* dx, int id, long& value) {
  // A long is exchanged through an int, so it is checked against int's range and copied back.
  int v = static_cast<int>(value);
  ExchangeInteger(dx, id, v, true, AFX_IDP_PARSE_INT);
  value = v;
}
void DDX_Text(CDataExchange* dx, int id, short& value) { ExchangeInteger(dx, id, value, true, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { ExchangeInteger(dx, id, value, false, AFX_IDP_PARSE_UINT); }
void DDX_Text(CDataExchange* dx, int id, BYTE& value) { ExchangeInteger(dx, id, value, false, AFX_IDP_PARSE_BYTE); }

void DDX_Text(CDataExchange* dx, int id, double& value) {
  if (dx->m_bSaveAndValidate) {
    double v = 0;
    if (!ParseDouble(TextOf(dx, id), &v)) {
      ShowParseMessage(dx, Message(AFX_IDP_PARSE_REAL));
      dx->Fail();
    }
    value = v;
  } else {
    // DBL_DIG digits show 0.1 as "0.1" rather than its full binary expansion.
    SetTextOf(dx, id, FormatDouble(value, DBL_DIG));
  }
}

void DDX_Text(CDataExchange* dx, int id, float& value) {
  if (dx->m_bSaveAndValidate) {
    double v = 0;
    // Values beyond float's range, such as 1e39, are rejected before narrowing.
    if (!ParseDouble(TextOf(dx, id), &v) || std::fabs(v) > FLT_MAX) {
      ShowParseMessage(dx, Message(AFX_IDP_PARSE_REAL));
      dx->Fail();
    }
    value = static_cast<float>(v);
  } else {
    SetTextOf(dx, id, FormatDouble(value, FLT_DIG));
  }
}

// ---------------------------------------------------------------- buttons and lists

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareCtrl(id);
  CWnd* w = CWnd::FromHandle(h);
  if (!w) return;
  if (dx->m_bSaveAndValidate) {
    // The member gets the check state as BM_GETCHECK reports it.
    value = static_cast<int>(w->SendMessage(BM_GETCHECK));
  } else {
    // Values outside 0..2 are reset to 0 in the member itself before the state is set.
    if (value < 0 || value > 2) value = 0;
    w->SendMessage(BM_SETCHECK, static_cast<WPARAM>(value));
  }
}

// A radio group starts at the given control (it carries WS_GROUP) and runs
// to the next control that carries WS_GROUP; the value is the index of the
// checked button, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareCtrl(id);
  CWnd* first = CWnd::FromHandle(h);
  if (!first) return;
  // Saving starts from -1, so a group with nothing checked yields -1.
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  CWnd* w = first;
  do {
    DWORD type = w->GetStyle() & BS_TYPEMASK;
    // Only radio buttons take an index; other controls inside the group are passed over.
    if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
      if (dx->m_bSaveAndValidate) {
        if (w->SendMessage(BM_GETCHECK) != 0) value = index;
      } else {
        w->SendMessage(BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED);
      }
      ++index;
    }
    // The walk follows siblings until the next WS_GROUP control or the end. For A (group start), a
    // label, B, C and then D (group start), A is 0, B is 1 and C is 2, and loading 2 checks C and
    // clears A and B.
    w = w->GetWindow(GW_HWNDNEXT);
  } while (w && !(w->GetStyle() & WS_GROUP));
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  auto* c = dynamic_cast<CComboBox*>(CWnd::FromHandle(dx->PrepareCtrl(id)));
  if (!c) return;
  if (dx->m_bSaveAndValidate)
    index = c->GetCurSel();
  else
    c->SetCurSel(index);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  auto* c = dynamic_cast<CComboBox*>(CWnd::FromHandle(dx->PrepareCtrl(id)));
  if (!c) return;
  if (dx->m_bSaveAndValidate) {
    // A drop-list gives its selected item, an editable combo its text.
    if ((c->GetStyle() & 3) == CBS_DROPDOWNLIST) {
      int i = c->GetCurSel();
      if (i >= 0)
        c->GetLBText(i, value);
      else
        value.Empty();
    } else {
      c->GetWindowText(value);
    }
  } else {
    // Selects the first item that begins with the text; an editable combo
    // shows the text even when no item matches.
    int i = c->FindString(-1, value);
    if (i >= 0) c->SetCurSel(i);
    if ((c->GetStyle() & 3) != CBS_DROPDOWNLIST)
      c->SetWindowText(value);
    else if (i < 0)
      c->SetCurSel(-1);
  }
}

void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
  auto* c = dynamic_cast<CComboBox*>(CWnd::FromHandle(dx->PrepareCtrl(id)));
  if (!c) return;
  if (dx->m_bSaveAndValidate) {
    // Saving is the same as DDX_CBString; only loading differs, matching whole items only.
    DDX_CBString(dx, id, value);
  } else {
    int i = c->FindStringExact(-1, value);
    if (i >= 0)
      c->SetCurSel(i);
    else if ((c->GetStyle() & 3) != CBS_DROPDOWNLIST)
      c->SetWindowText(value);
    else
      c->SetCurSel(-1);
  }
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  auto* l = dynamic_cast<CListBox*>(CWnd::FromHandle(dx->PrepareCtrl(id)));
  if (!l) return;
  if (dx->m_bSaveAndValidate)
    index = l->GetCurSel();
  else
    l->SetCurSel(index);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  auto* l = dynamic_cast<CListBox*>(CWnd::FromHandle(dx->PrepareCtrl(id)));
  if (!l) return;
  if (dx->m_bSaveAndValidate) {
    int i = l->GetCurSel();
    if (i >= 0)
      l->GetText(i, value);
    else
      value.Empty();
  } else {
    int i = l->FindString(-1, value);
    // When nothing matches, i is -1 and passes straight to SetCurSel.
    l->SetCurSel(i);
  }
}

void DDX_Slider(CDataExchange* dx, int id, int& value) {
  auto* s = dynamic_cast<CSliderCtrl*>(CWnd::FromHandle(dx->PrepareCtrl(id)));
  if (!s) return;
  if (dx->m_bSaveAndValidate)
    value = s->GetPos();
  else
    s->SetPos(value);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // An already attached control is left alone, so repeated UpdateData calls subclass it only once;
  // a missing item does nothing.
  if (control.GetSafeHwnd()) return;
  HWND h = dx->PrepareCtrl(id);
  if (h) control.SubclassWindow(h);
}

// ---------------------------------------------------------------- DDV

namespace {
template <typename T>
void CheckRange(CDataExchange* dx, T value, T minVal, T maxVal, UINT msg, const CString& a, const CString& b) {
  // Checks run only when saving, after the matching DDX call, so Fail focuses that field.
  if (!dx->m_bSaveAndValidate) return;
  if (value < minVal || value > maxVal) {
    ShowParseMessage(dx, Message(msg, a, b));
    dx->Fail();
  }
}
// Each integer type widens to long long, so UINT and DWORD limits print without a sign.
CString Num(long long v) {
  CString s;
  s.Format(u"%lld", v);
  return s;
}
}  // namespace

void DDV_MinMaxInt(CDataExchange* dx, int value, int minVal, int maxVal) {
  CheckRange(dx, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, Num(minVal), Num(maxVal));
}
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minVal, UINT maxVal) {
  CheckRange(dx, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, Num(minVal), Num(maxVal));
}
void DDV_MinMaxLong(CDataExchange* dx, long value, long minVal, long maxVal) {
  CheckRange(dx, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, Num(minVal), Num(maxVal));
}
void DDV_MinMaxDWord(CDataExchange* dx, DWORD value, DWORD minVal, DWORD maxVal) {
  CheckRange(dx, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, Num(minVal), Num(maxVal));
}
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minVal, double maxVal) {
  CheckRange(dx, value, minVal, maxVal, AFX_IDP_PARSE_REAL_RANGE, FormatDouble(minVal, DBL_DIG),
             FormatDouble(maxVal, DBL_DIG));
}
void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float minVal, float maxVal) {
  CheckRange(dx, value, minVal, maxVal, AFX_IDP_PARSE_REAL_RANGE, FormatDouble(minVal, FLT_DIG),
             FormatDouble(maxVal, FLT_DIG));
}
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  if (!dx->m_bSaveAndValidate) {
    // Loading only limits what the edit takes.
    if (auto* e = dynamic_cast<CEdit*>(CWnd::FromHandle(dx->PrepareCtrl(dx->m_idLastControl)))) e->LimitText(maxChars);
    return;
  }
  // With maxChars 5, "abcdef" fails with "Please enter no more than 5 characters." in the English
  // table.
  if (value.GetLength() > maxChars) {
    ShowParseMessage(dx, Message(AFX_IDP_PARSE_STRING_SIZE, Num(maxChars)));
    dx->Fail();
  }
}
