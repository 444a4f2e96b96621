/*
 * Runs the DH power-line record dialog for one stored point. The point type decides which fields
 * are enabled and shown; for two-point and house features, the index radios pick which point of
 * the feature is being stored. OnInitDialog reads the main frame's pending feature, so a feature
 * continues at its next point across separate openings. On OK the dialog reads its controls and
 * checks the fields and the name. It then remembers the name as the last of its kind and parses
 * numeric codes out of the chosen list texts. Finally it updates the pending feature, fills m_Data
 * and blanks the fields that this type and index do not use.
 */
#include "record/RecordElectricSavePtDHDlg.h"

#include "common/NameCheck.h"
#include "platform/Menu.h"
#include "res/RecordShowDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"
#include "stakeout/tools/ToolCalculateOffsetAngleDlg.h"

namespace {

// Line-code list indexes that change the angle and width labels.
constexpr int kFirstHouse = 14;
constexpr int kLastHouse = 19;
constexpr int kPond = 21;

// The index radios "1", "2" and "3".
constexpr int kFirstRadio = 1017;
// The radio IDs must stay consecutive: ChosenIndex and the checks compute the index as ID minus
// kFirstRadio, so 1018 gives 1.
constexpr int kLastRadio = 1019;

// Points in a feature of the given type (two for type 5, three for type 6).
int FeaturePoints(int type) {
  // Every other type counts as one point, so UpdatePending never marks it pending.
  return type == CRecordElectricSavePtDHDlg::kTwoPoint ? 2 : type == CRecordElectricSavePtDHDlg::kHouse ? 3 : 1;
}

// An empty text passes, because the loop finds no character to refuse.
bool DigitsOnly(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
  }
  return true;
}

// A width is typed as a plain decimal: an exponent or any letter is refused.
bool PlainDecimal(const CString& text) {
  // Each character is tested on its own, not the order of signs and point. An empty text passes
  // too, which is why CheckFields tests emptiness before calling this.
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if ((c < u'0' || c > u'9') && c != u'+' && c != u'-' && c != u'.') return false;
  }
  return true;
}

// Which fields of the record a point of this type and index keeps; the rest
// are cleared so that the line-design program reads no stale values.
struct KeptFields {
  bool index, crossing, height, angle, width, code;
};

// A house (type 6) keeps its height and line code only on its third point (index 2), and its first
// two keep just the index. A two-point feature keeps height, angle and code on its second point. J
// and Z stakes fall to default and keep none of these fields.
KeptFields KeptFor(int type, int index) {
  using D = CRecordElectricSavePtDHDlg;
  switch (type) {
    case D::kAuxiliary:
      return {false, false, false, false, false, true};
    case D::kCrossing:
      return {false, true, true, true, false, false};
    case D::kOnePoint:
      return {false, false, true, true, true, true};
    case D::kTwoPoint:
      return index == 1 ? KeptFields{true, false, true, true, false, true}
                        : KeptFields{true, false, false, false, false, false};
    case D::kHouse:
      return index == 2 ? KeptFields{true, false, true, false, false, true}
                        : KeptFields{true, false, false, false, false, false};
    default:
      return {false, false, false, false, false, false};
  }
}

}  // namespace

// With no '-' the whole text goes to _wtoi. For example, "30-abc" gives 30, and a text without
// leading digits gives 0.
int DHLeadingCode(const CString& item) {
  const int dash = item.Find(u'-');
  return _wtoi(dash < 0 ? item : item.Left(dash));
}

// Takes the last ')' and then the last '(' before it, so "a(1)b(184)" gives 184. A ')' with no '('
// before it gives 0.
int DHBracketCode(const CString& item) {
  const int close = item.ReverseFind(u')');
  if (close < 0) return 0;
  const int open = item.Left(close).ReverseFind(u'(');
  if (open < 0) return 0;
  return _wtoi(item.Mid(open + 1, close - open - 1));
}

BEGIN_MESSAGE_MAP(CRecordElectricSavePtDHDlg, CDialog)
ON_CBN_SELCHANGE(1015, OnTypeChange)
ON_CBN_SELCHANGE(1029, OnGouTypeChange)
ON_BN_CLICKED(1017, OnIndexChange)
ON_BN_CLICKED(1018, OnIndexChange)
ON_BN_CLICKED(1019, OnIndexChange)
ON_BN_CLICKED(1013, OnAngleTool)
END_MESSAGE_MAP()

CRecordElectricSavePtDHDlg::CRecordElectricSavePtDHDlg(CWnd* parent) : CDialog(IDD_RECORD_ELECTRIC_SAVE_DH, parent) {
  RegisterRecordShowDialogs();
}

void CRecordElectricSavePtDHDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1016, m_editName);
  DDX_Control(dx, 1156, m_editCode);
  DDX_Control(dx, 1022, m_editHeight);
  DDX_Control(dx, 1023, m_editAngle);
  DDX_Control(dx, 1024, m_editWidth);
  DDX_CBIndex(dx, 1015, m_nType);
  DDX_CBIndex(dx, 1020, m_nLinkCodeSel);
  DDX_CBIndex(dx, 1021, m_nPoleTypeSel);
  DDX_CBIndex(dx, 1029, m_nGouTypeSel);
  DDX_CBIndex(dx, 1030, m_nPointCodeSel);
  DDX_Text(dx, 1016, m_strName);
  DDX_Text(dx, 1156, m_strCode);
  DDX_Text(dx, 1022, m_dAddHeight);
  DDX_Text(dx, 1023, m_strAngle);
  DDX_Text(dx, 1024, m_strWidth);
}

BOOL CRecordElectricSavePtDHDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000, SWP_FRAMECHANGED);
  SHDoneButton(GetSafeHwnd(), 2);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  if (g_pMainFrame) {
    g_pMainFrame->m_bHotkeyEnable = FALSE;
    // A feature under way opens on its type with its next point.
    const ElectricPendingFeature& pending = g_pMainFrame->m_ElectricPending;
    // Only a pending two-point or house feature is resumed. The index steps to the next point and
    // wraps to 0 after the last one, so a house pending at index 1 opens at 2.
    if (pending.bPending && (pending.nType == kTwoPoint || pending.nType == kHouse)) {
      m_nType = pending.nType;
      m_nIndex = pending.nIndex + 1 < FeaturePoints(pending.nType) ? pending.nIndex + 1 : 0;
    }
  }
  // Pushes m_nType into the type list before LayoutForType reads the selection back from that
  // control.
  UpdateData(FALSE);
  // Must come before LayoutForType, because LayoutForIndex takes the index from the radios.
  CheckRadioButton(kFirstRadio, kLastRadio, kFirstRadio + m_nIndex);
  LayoutForType();
  return TRUE;
}

void CRecordElectricSavePtDHDlg::Enable(int id, BOOL enable) { GetDlgItem(id)->EnableWindow(enable); }

void CRecordElectricSavePtDHDlg::Show(int id, BOOL show) { GetDlgItem(id)->ShowWindow(show ? SW_SHOW : SW_HIDE); }

CString CRecordElectricSavePtDHDlg::ItemText(int id, int index) {
  CString text;
  auto* box = static_cast<CComboBox*>(GetDlgItem(id));
  // A selection of -1, or one past the end, gives an empty text.
  if (index >= 0 && index < box->GetCount()) box->GetLBText(index, text);
  return text;
}

int CRecordElectricSavePtDHDlg::ChosenIndex() {
  const int checked = GetCheckedRadioButton(kFirstRadio, kLastRadio);
  // When no radio is checked, the index counts as 0.
  return checked == 0 ? 0 : checked - kFirstRadio;
}

void CRecordElectricSavePtDHDlg::LayoutForType() {
  // Reads the live list selection rather than m_nType, so the layout follows a type change before
  // OK.
  const int type = static_cast<CComboBox*>(GetDlgItem(1015))->GetCurSel();
  const ElectricLastPointName& last = m_LastPointName;
  // J and Z stakes each have their own last name; every other type shares szFname.
  SetDlgItemText(1016, type == kJStake ? last.szJname : type == kZStake ? last.szZname : last.szFname);
  // Every type starts from all fields on, the line code in view.
  for (int id : {1020, 1021, 1022, 1023, 1013, 1024, 1029, 1030}) Enable(id, TRUE);
  for (int id : {1027, 1029}) Show(id, TRUE);
  for (int id : {1028, 1030, 1017, 1018, 1019}) Show(id, FALSE);
  switch (type) {
    case kJStake:
    case kZStake:
      Enable(1030, FALSE);
      break;
    case kAuxiliary:
      for (int id : {1020, 1021, 1023, 1013, 1024, 1029, 1022}) Enable(id, FALSE);
      for (int id : {1027, 1029}) Show(id, FALSE);
      for (int id : {1028, 1030}) Show(id, TRUE);
      break;
    case kCrossing:
      for (int id : {1024, 1029}) Enable(id, FALSE);
      break;
    case kOnePoint:
      for (int id : {1020, 1021}) Enable(id, FALSE);
      break;
    case kTwoPoint:
      for (int id : {1017, 1018}) Show(id, TRUE);
      for (int id : {1020, 1021, 1024}) Enable(id, FALSE);
      LayoutForIndex();
      break;
    case kHouse:
      // Forces the line code to the first house item, so the labels set at the end read as house
      // length and width while the list stays disabled.
      static_cast<CComboBox*>(GetDlgItem(1029))->SetCurSel(kFirstHouse);
      for (int id : {1017, 1018, 1019}) Show(id, TRUE);
      for (int id : {1029, 1021, 1020, 1030}) Enable(id, FALSE);
      LayoutForIndex();
      break;
  }
  // Comes last, because the house case changes the line-code selection that the labels depend on.
  ShowLengthLabels();
}

// The fields that the second point of a two-point feature, or the third of a
// house, measures.
void CRecordElectricSavePtDHDlg::LayoutForIndex() {
  const int type = static_cast<CComboBox*>(GetDlgItem(1015))->GetCurSel();
  const int index = ChosenIndex();
  if (type == kTwoPoint) {
    // Only the second point (index 1) measures the angle, line code and height; the width stays
    // off for both points.
    for (int id : {1023, 1013, 1029, 1022}) Enable(id, index == 1);
    Enable(1024, FALSE);
  } else if (type == kHouse) {
    for (int id : {1023, 1013, 1029, 1024}) Enable(id, FALSE);
    Enable(1022, index == 2);
  }
}

void CRecordElectricSavePtDHDlg::ShowLengthLabels() {
  const int type = static_cast<CComboBox*>(GetDlgItem(1015))->GetCurSel();
  const int code = static_cast<CComboBox*>(GetDlgItem(1029))->GetCurSel();
  // Only types after the crossing relabel. A crossing with line code 15 keeps the angle and width
  // labels, while a one-point feature with the same code gets the house labels.
  const bool house = type > kCrossing && code >= kFirstHouse && code <= kLastHouse;
  const bool pond = type > kCrossing && code == kPond;
  SetDlgItemText(1025, house ? u"房长" : pond ? u"塘长" : u"角度");
  SetDlgItemText(1026, house ? u"房宽" : pond ? u"塘宽" : u"宽度");
}

void CRecordElectricSavePtDHDlg::OnTypeChange() {
  // Another type starts at its first point; a pending feature stays until its last point.
  CheckRadioButton(kFirstRadio, kLastRadio, kFirstRadio);
  LayoutForType();
}

void CRecordElectricSavePtDHDlg::OnIndexChange() { LayoutForIndex(); }

void CRecordElectricSavePtDHDlg::OnGouTypeChange() { ShowLengthLabels(); }

// The angle the tool returns goes into the edit box as six-decimal text, and it reaches m_strAngle
// only at the next UpdateData(TRUE).
void CRecordElectricSavePtDHDlg::OnAngleTool() {
  CToolCalculateOffsetAngleDlg dlg(this);
  dlg.m_dLineAzimuth = m_dAzimuth;
  dlg.m_BasePoint = m_CurrentPos;
  if (dlg.DoModal() != IDOK) return;
  CString text;
  text.Format(u"%.6f", dlg.m_dOffsetAngle);
  SetDlgItemText(1023, text);
}

BOOL CRecordElectricSavePtDHDlg::CheckFields() {
  const char16_t* fault = nullptr;
  // The angle text is required for a crossing, a one-point feature and the second point of a
  // two-point feature.
  const bool lengthNeeded = m_nType == kCrossing || m_nType == kOnePoint || (m_nType == kTwoPoint && m_nIndex == 1);
  if (lengthNeeded && m_strAngle.IsEmpty()) {
    fault = u"请输入跨越角|房长|塘长!";
  } else if (m_nType == kCrossing && m_dAddHeight < 0.00001) {
    fault = u"请输入量高!";
  } else if (m_nType == kOnePoint && m_strWidth.IsEmpty()) {
    fault = u"宽度值不能为空!";
  } else if (m_nType == kOnePoint && !PlainDecimal(m_strWidth)) {
    fault = u"宽度值包含非法字符!";
  }
  if (!fault) return TRUE;
  MessageBox(fault, u"提示", MB_OK | MB_ICONINFORMATION);
  return FALSE;
}

void CRecordElectricSavePtDHDlg::UpdatePending() {
  // Other types leave the pending feature untouched.
  if (!g_pMainFrame || (m_nType != kTwoPoint && m_nType != kHouse)) return;
  ElectricPendingFeature& pending = g_pMainFrame->m_ElectricPending;
  // For a house at index 1, 2 < 3 marks it pending at 1; at index 2, 3 < 3 fails and the pending
  // flag clears.
  if (m_nIndex + 1 < FeaturePoints(m_nType)) {
    pending.bPending = 1;
    pending.nType = m_nType;
    pending.nIndex = m_nIndex;
  } else {
    pending.bPending = 0;
  }
}

void CRecordElectricSavePtDHDlg::FillRecord() {
  // Starts from a fresh record, so no field carries over from an earlier store.
  m_Data = ElectricDataDH();
  m_Data.Name = m_strName;
  m_Data.Type = m_nType;
  m_Data.Type_Note = ItemText(1015, m_nType);
  m_Data.Index = m_nIndex;
  m_Data.LinkCode = m_nLinkCode;
  m_Data.LinkCode_Note = ItemText(1020, m_nLinkCodeSel);
  // The pole type is stored one-based: the first list item gives 1.
  m_Data.PoleType = m_nPoleTypeSel + 1;
  m_Data.PoleType_Note = ItemText(1021, m_nPoleTypeSel);
  m_Data.AddHeight = m_dAddHeight;
  m_Data.GLAngleOrLength = m_strAngle;
  m_Data.GLWidth = m_strWidth;
  // An auxiliary point carries its point code where the others carry the line code.
  if (m_nType == kAuxiliary) {
    m_Data.GouType = m_nPointCode;
    m_Data.GouType_Note = ItemText(1030, m_nPointCodeSel);
  } else {
    m_Data.GouType = m_nGouType;
    m_Data.GouType_Note = ItemText(1029, m_nGouTypeSel);
  }
}

void CRecordElectricSavePtDHDlg::ClearUnusedFields() {
  // Must run after FillRecord, which sets every field that this step may blank.
  const KeptFields keep = KeptFor(m_nType, m_nIndex);
  if (!keep.index) m_Data.Index = 0;
  if (!keep.crossing) {
    m_Data.LinkCode = 0;
    m_Data.LinkCode_Note.Empty();
    m_Data.PoleType = 0;
    m_Data.PoleType_Note.Empty();
  }
  if (!keep.height) m_Data.AddHeight = 0.0;
  if (!keep.angle) m_Data.GLAngleOrLength.Empty();
  if (!keep.width) m_Data.GLWidth.Empty();
  if (!keep.code) {
    m_Data.GouType = 0;
    m_Data.GouType_Note.Empty();
  }
}

void CRecordElectricSavePtDHDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Must come before CheckFields, ClearUnusedFields and UpdatePending, which all read m_nIndex;
  // single-point types always store index 0.
  m_nIndex = m_nType == kTwoPoint || m_nType == kHouse ? ChosenIndex() : 0;
  if (!CheckFields()) return;
  // The auxiliary point and every type after it need a digits-only name; only the two stake types
  // are checked for ';'.
  if (m_nType >= kAuxiliary) {
    if (!DigitsOnly(m_strName)) {
      MessageBox(u"辅助点名不能包含非阿拉伯数字", u"提示", MB_OK);
      return;
    }
  } else if (m_strName.Find(u';') >= 0) {
    // The last-names file is split at ';': such a name would shift every name after it.
    MessageBox(kInvalidNameText, u"提示", MB_OK | MB_ICONINFORMATION);
    return;
  }
  // A reference into m_LastPointName, so the typed name returns to the caller as the last name of
  // its kind.
  CString& last = m_nType == kJStake   ? m_LastPointName.szJname
                  : m_nType == kZStake ? m_LastPointName.szZname
                                       : m_LastPointName.szFname;
  last = m_strName;
  // The codes are parsed only after all checks pass, and FillRecord then copies them into the
  // record.
  m_nLinkCode = DHLeadingCode(ItemText(1020, m_nLinkCodeSel));
  m_nGouType = DHBracketCode(ItemText(1029, m_nGouTypeSel));
  m_nPointCode = DHBracketCode(ItemText(1030, m_nPointCodeSel));
  UpdatePending();
  FillRecord();
  ClearUnusedFields();
  EndDialog(IDOK);
}
