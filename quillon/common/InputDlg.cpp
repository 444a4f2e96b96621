#include "common/InputDlg.h"

#include "res/CommonDialogs.h"
#include "shell/FrameServices.h"

namespace {
constexpr int kShift = 1111, kLetterBack = 1127, k123 = 1112, kLetterSpace = 1128, kLetterDot = 1129, kCE = 1130;
constexpr int kPadBack = 1037, kPadSpace = 1115, kMinus = 1113, kPadDot = 1134, kAbc = 1114, kUnderscore = 1107;
const char16_t kLetters[] = u"qwertyuiopasdfghjklzxcvbnm";
// The 26 letter keys' ids in alphabetical order of kLetters.
const int kLetterKeyIds[26] = {1013, 1116, 1117, 1118, 1119, 1089, 1088, 1090, 1012, 1091, 1105, 1120, 1121,
                               1122, 1123, 1094, 1098, 1099, 1095, 1096, 1124, 1125, 1126, 1104, 1097, 1102};
const struct {
  int id;
  char16_t ch;
} kPadChars[] = {{1014, u'1'},    {1035, u'2'},       {1036, u'3'},      {1106, u'4'},
                 {1092, u'5'},    {1093, u'6'},       {1103, u'7'},      {1100, u'8'},
                 {1101, u'9'},    {1133, u'0'},       {kMinus, u'-'},    {kUnderscore, u'_'},
                 {kPadDot, u'.'}, {kLetterDot, u'.'}, {kPadSpace, u' '}, {kLetterSpace, u' '}};
}  // namespace

const int CInputDlg::kLetterIds[kLetterKeys] = {
    1013, 1116, 1117, 1118,        1119, 1089,         1088,       1090,   1012, 1091,    1105, 1120,
    1121, 1122, 1123, 1094,        1098, 1099,         1095,       kShift, 1096, 1124,    1125, 1126,
    1104, 1097, 1102, kLetterBack, k123, kLetterSpace, kLetterDot, kCE,    IDOK, IDCANCEL};
const int CInputDlg::kPadIds[kPadKeys] = {1014, 1035, 1036,     1106,      1092,   1093,    1103, 1100,
                                          1101, 1133, kPadBack, kPadSpace, kMinus, kPadDot, kAbc, kUnderscore};

BEGIN_MESSAGE_MAP(CInputDlg, CDialog)
ON_CONTROL_RANGE(BN_CLICKED, 1012, 1134, OnKey)
END_MESSAGE_MAP()

CInputDlg::CInputDlg(CWnd*) : CDialog(IDD_INPUT_KEYBOARD, nullptr) { RegisterCommonDialogs(); }

void CInputDlg::SetText(const CString& text) {
  typedText = text;
  passwordText = text;
}

CString CInputDlg::GetText() const { return inputMode == 1 ? passwordText : typedText; }

void CInputDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1018, textEdit);
  DDX_Control(dx, 1086, passwordEdit);
  for (int i = 0; i < kLetterKeys; ++i) DDX_Control(dx, kLetterIds[i], letterKeys[i]);
  for (int i = 0; i < kPadKeys; ++i) DDX_Control(dx, kPadIds[i], padKeys[i]);
  DDX_Text(dx, 1018, typedText);
  DDX_Text(dx, 1086, passwordText);
}

BOOL CInputDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  SHDoneButton(m_hWnd, 2);
  letterKeys[kLetterKeys - 2].SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  letterKeys[kLetterKeys - 1].SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  if (keyFont.CreateFont(18 * g_ScreenMetrics[2], 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0x20, u"Arial")) {
    textEdit.SetFont(&keyFont, TRUE);
    passwordEdit.SetFont(&keyFont, TRUE);
  }
  // A key font that failed leaves the keys in the system font.
  CFont* keys = keyFont.GetSafeHandle() ? &keyFont : CFont::FromHandle(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  for (int i = 0; i < kLetterKeys - 2; ++i) letterKeys[i].SetFont(keys);
  for (CButton& k : padKeys) k.SetFont(keys);
  if (numberOnly) numberPad = TRUE;
  if (inputMode == 1) {
    activeEdit = &passwordEdit;
    textEdit.ShowWindow(SW_HIDE);
    passwordEdit.ShowWindow(SW_SHOW);
  } else {
    activeEdit = &textEdit;
    passwordEdit.ShowWindow(SW_HIDE);
    textEdit.ShowWindow(SW_SHOW);
  }
  ApplyKeyGroup();
  // The box opens as a dialog's first box does, its whole text selected: the
  // first key replaces it and "<-" rubs it out, while a tap in the text or
  // the left arrow keeps it. The focus is set here: the password box is no
  // tab stop, and the dialog's first one would take the focus from it.
  activeEdit->SetFocus();
  return FALSE;
}

void CInputDlg::ApplyKeyGroup() {
  const int pad = numberPad ? SW_SHOW : SW_HIDE;
  const int letters = numberPad ? SW_HIDE : SW_SHOW;
  for (CButton& k : padKeys) k.ShowWindow(pad);
  // Letters, Shift, letter Backspace, "123", letter Space and letter ".";
  // "CE", OK and Cancel stay.
  for (int i = 0; i < kLetterKeys - 3; ++i) letterKeys[i].ShowWindow(letters);
  if (numberPad) {
    CButton& abc = padKeys[14];
    abc.SetWindowText(upperCase ? u"ABC" : u"abc");
    abc.EnableWindow(!numberOnly);
  }
  if (activeEdit) activeEdit->SetFocus();
}

void CInputDlg::RelabelLetters() {
  for (int i = 0; i < 26; ++i) {
    char16_t ch = kLetters[i];
    if (upperCase) ch = static_cast<char16_t>(ch - u'a' + u'A');
    if (CWnd* key = GetDlgItem(kLetterKeyIds[i])) key->SetWindowText(CString(ch));
  }
}

void CInputDlg::OnKey(UINT id) {
  for (int i = 0; i < 26; ++i) {
    if (static_cast<int>(id) == kLetterKeyIds[i]) {
      char16_t ch = kLetters[i];
      InsertKey(upperCase ? static_cast<char16_t>(ch - u'a' + u'A') : ch);
      return;
    }
  }
  for (const auto& k : kPadChars) {
    if (static_cast<int>(id) == k.id) {
      InsertKey(k.ch);
      return;
    }
  }
  switch (id) {
    case kLetterBack:
    case kPadBack:
      DeleteBeforeCaret();
      break;
    case kShift:
      upperCase = !upperCase;
      RelabelLetters();
      // The key took the focus from the box: give it back, so that the caret
      // and the selection stay in sight where they stood.
      if (activeEdit) activeEdit->SetFocus();
      break;
    case k123:
      numberPad = TRUE;
      ApplyKeyGroup();
      break;
    case kAbc:
      numberPad = FALSE;
      ApplyKeyGroup();
      break;
    case kCE:
      typedText.Empty();
      passwordText.Empty();
      UpdateData(FALSE);
      if (activeEdit) activeEdit->SetFocus();
      break;
    default:
      break;
  }
}

void CInputDlg::InsertKey(char16_t ch) {
  if (!activeEdit) return;
  int start = 0, end = 0;
  activeEdit->GetSel(start, end);
  CString text;
  activeEdit->GetWindowText(text);
  if (text.GetLength() >= end) text.Delete(start, end - start);
  text.Insert(start, ch);
  activeEdit->SetWindowText(text);
  activeEdit->SetFocus();
  activeEdit->SetSel(start + 1, start + 1);
  activeEdit->SendMessage(EM_SCROLLCARET);
}

void CInputDlg::DeleteBeforeCaret() {
  if (!activeEdit) return;
  int start = 0, end = 0;
  activeEdit->GetSel(start, end);
  CString text;
  activeEdit->GetWindowText(text);
  if (text.GetLength() < end) {
    activeEdit->SetFocus();
    return;
  }
  int caret = start;
  if (start == end) {
    if (start == 0) {
      activeEdit->SetFocus();
      return;
    }
    text.Delete(start - 1, 1);
    caret = start - 1;
  } else {
    text.Delete(start, end - start);
  }
  activeEdit->SetWindowText(text);
  activeEdit->SetSel(caret, caret);
  activeEdit->SendMessage(EM_SCROLLCARET);
  activeEdit->SetFocus();
}

// Enter on a hardware keyboard and the OK key accept once.
void CInputDlg::OnOK() {
  if (okDone_) return;
  okDone_ = true;
  UpdateData(TRUE);
  activeEdit = nullptr;
  EndDialog(IDOK);
}

void CInputDlg::OnCancel() { CDialog::OnCancel(); }

BOOL CInputDlg::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) OnOK();
  return CDialog::PreTranslateMessage(msg);
}
