/*
 * Runs the SW record dialog for one stored point. The chosen object, taken from a fixed table of
 * letter prefixes, decides which of the width, height or depth, and angle fields apply. The code
 * text is rebuilt from the prefix and the typed dimensions whenever the object or a dimension
 * changes. On OK the name is checked, the code is rebuilt once more, and m_Data receives the name,
 * code, object letters, form, note and the object's list text.
 */
#include "record/RecordElectricSavePtSW.h"

#include "common/NameCheck.h"
#include "res/RecordShowDialogs.h"
#include "shell/FrameServices.h"

namespace {

// Which dimensions an object takes.
enum Dims { kNone, kHeightAngle, kWidthHeightAngle, kWidthAngle, kAngle, kWidthDepthAngle, kGrave };

struct ObjectRow {
  const char16_t* letters;
  Dims dims;
};

// The list offers 0-31; 32 and 33 stay in the table of letters.
const ObjectRow kObjects[34] = {
    {u"JGJ", kNone},          {u"Z", kNone},          {u"Z", kNone},          {u"F", kNone},
    {u"FP", kNone},           {u"D", kNone},          {u"J", kNone},          {u"10KV-", kHeightAngle},
    {u"35KV-", kHeightAngle}, {u"110KV-", kHeightAngle}, {u"220KV-", kHeightAngle}, {u"500KV-", kHeightAngle},
    {u"TXX-", kHeightAngle},  {u"GLX-", kHeightAngle}, {u"220V-", kHeightAngle}, {u"SL-", kWidthHeightAngle},
    {u"GL-", kWidthAngle},    {u"DCL-", kWidthAngle}, {u"XL-", kAngle},       {u"XH-", kWidthDepthAngle},
    {u"Q-", kWidthDepthAngle}, {u"GG-", kWidthDepthAngle}, {u"TG-", kAngle},   {u"DLF-", kGrave},
    {u"TL-", kWidthAngle},    {u"JJL-", kWidthHeightAngle}, {u"CT-", kWidthDepthAngle}, {u"HL-", kWidthDepthAngle},
    {u"DH-", kWidthDepthAngle}, {u"QF-", kGrave},     {u"FW-", kWidthHeightAngle}, {u"GSL-", kWidthAngle},
    {u"400-", kHeightAngle},  {u"380-", kHeightAngle},
};

// An index of -1 (no selection) or one past the table gives kNone, so the code comes out empty.
Dims DimsOf(int index) { return index >= 0 && index < 34 ? kObjects[index].dims : kNone; }

}  // namespace

const char16_t* SWObjectLetters(int index) { return index >= 0 && index < 34 ? kObjects[index].letters : u""; }

BEGIN_MESSAGE_MAP(CRecordElectricSavePtSW, CDialog)
  ON_CBN_SELCHANGE(1015, OnObjectChange)
  ON_EN_CHANGE(1034, OnDimensionChange)
  ON_EN_CHANGE(1035, OnDimensionChange)
  ON_EN_CHANGE(1036, OnDimensionChange)
END_MESSAGE_MAP()

CRecordElectricSavePtSW::CRecordElectricSavePtSW(CWnd* parent) : CDialog(IDD_RECORD_ELECTRIC_SAVE_SW, parent) {
  RegisterRecordShowDialogs();
}

void CRecordElectricSavePtSW::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1016, m_editName);
  DDX_Control(dx, 1156, m_editNote);
  DDX_Control(dx, 1034, m_editWidth);
  DDX_Control(dx, 1035, m_editHeight);
  DDX_Control(dx, 1036, m_editAngle);
  DDX_Control(dx, 1017, m_comboForm);
  DDX_Text(dx, 1016, m_strName);
  DDX_Text(dx, 1156, m_strNote);
  DDX_CBIndex(dx, 1015, m_nObject);
  DDX_CBString(dx, 1017, m_strForm);
  DDX_Text(dx, 1034, m_dWidth);
  DDX_Text(dx, 1035, m_dHeight);
  DDX_Text(dx, 1036, m_dAngle);
  DDX_Text(dx, 1157, m_strCode);
}

BOOL CRecordElectricSavePtSW::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  UpdateData(FALSE);
  // Set after UpdateData(FALSE) fills the dimension boxes, so the change notices that the filling
  // sends do not rebuild the code before the dialog is ready.
  m_bInitialised = TRUE;
  RebuildCode();
  return TRUE;
}

void CRecordElectricSavePtSW::RebuildCode() {
  CString text;
  // Reads the live box texts rather than the members, so a code rebuilt mid-edit uses what is
  // typed; _wtof gives 0 for an empty or non-numeric text.
  GetDlgItem(1034)->GetWindowText(text);
  const double width = _wtof(text);
  GetDlgItem(1035)->GetWindowText(text);
  const double height = _wtof(text);
  GetDlgItem(1036)->GetWindowText(text);
  const double angle = _wtof(text);
  const int index = static_cast<CComboBox*>(GetDlgItem(1015))->GetCurSel();
  const CString letters = SWObjectLetters(index);
  switch (DimsOf(index)) {
    case kNone: m_strCode.Empty(); break;
    // For example, index 7 with height 12.5 and angle 90 gives "10KV-12.50-90.00".
    case kHeightAngle: m_strCode.Format(u"%s%.2f-%.2f", letters, height, angle); break;
    case kWidthAngle: m_strCode.Format(u"%s%.2f-%.2f", letters, width, angle); break;
    case kWidthHeightAngle:
    // Both cases print width, then the height box, then angle; for kWidthDepthAngle the height box
    // holds the depth.
    case kWidthDepthAngle: m_strCode.Format(u"%s%.2f-%.2f-%.2f", letters, width, height, angle); break;
    case kAngle: m_strCode.Format(u"%s%.2f", letters, angle); break;
    // A grave takes its prefix followed by m_strGraveText, with no dimensions.
    case kGrave: m_strCode = letters + m_strGraveText; break;
  }
  GetDlgItem(1157)->SetWindowText(m_strCode);
}

void CRecordElectricSavePtSW::OnDimensionChange() {
  if (m_bInitialised) RebuildCode();
}

void CRecordElectricSavePtSW::OnObjectChange() {
  const int index = static_cast<CComboBox*>(GetDlgItem(1015))->GetCurSel();
  const Dims d = DimsOf(index);
  const bool width = d == kWidthAngle || d == kWidthHeightAngle || d == kWidthDepthAngle;
  const bool height = d == kHeightAngle || d == kWidthHeightAngle || d == kWidthDepthAngle;
  const bool angle = d != kNone && d != kGrave;
  GetDlgItem(1034)->EnableWindow(width);
  GetDlgItem(1035)->EnableWindow(height);
  GetDlgItem(1036)->EnableWindow(angle);
  // Only the label changes; the depth is still read from and stored in the height box.
  GetDlgItem(1159)->SetWindowText(d == kWidthDepthAngle ? u"深    度:" : u"高    度:");
  RebuildCode();
}

void CRecordElectricSavePtSW::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_strName.IsEmpty()) {
    MessageBox(u"点名不能为空！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The last-names file is split at ';': such a name would shift every name after it.
  if (m_strName.Find(u";") >= 0) {
    MessageBox(kInvalidNameText, u"提示", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // UpdateData(TRUE) has just read the code box into m_strCode; rebuilding replaces it with the
  // code formed from the current object and dimensions.
  RebuildCode();
  CString objectText;
  static_cast<CComboBox*>(GetDlgItem(1015))->GetLBText(m_nObject, objectText);
  m_Data.Name = m_strName;
  m_Data.Code = m_strCode;
  // The stored object is the table's prefix, while Object_Note keeps the full list text.
  m_Data.Object = SWObjectLetters(m_nObject);
  m_Data.Form = m_strForm;
  m_Data.Note = m_strNote;
  m_Data.Object_Note = objectText;
  // Pushes the rebuilt code and the other members back into the controls before the dialog closes.
  UpdateData(FALSE);
  EndDialog(IDOK);
}
