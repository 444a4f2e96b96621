/*
 * Edits one export format. The caller sets m_pDictionary and m_Format before DoModal. OnInitDialog
 * picks the feature type and splits the stored format text into m_arrFields, and OnOK writes the
 * fields, joined by the separator, back into m_Format. Each handler reads the controls into
 * members, changes m_arrFields or the separator, rebuilds m_strDescription and pushes it back, so
 * the description box follows the field list. A single blank separator is shown as the word kSpace
 * and turned back by Joiner on the way out.
 */
#include "gis/Entity_Export_Define_ItemDlg.h"

#include <algorithm>

#include "gis/Entity.h"
#include "gis/EntityDictionary.h"
#include "project/PointManage.h"
#include "res/FeatureDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CEntity_Export_Define_ItemDlg, CDialog)
  ON_CBN_SELCHANGE(1030, OnEntityChanged)
  ON_BN_CLICKED(1054, OnAdd)
  ON_LBN_DBLCLK(1027, OnAdd)
  ON_BN_CLICKED(1130, OnDelete)
  ON_CBN_SELCHANGE(1094, OnSeparatorChosen)
  ON_CBN_EDITCHANGE(1094, OnSeparatorTyped)
END_MESSAGE_MAP()

namespace {
const char16_t kSpace[] = u"Space";

// Maps the display word back to a single blank and passes any other separator through unchanged;
// OnInitDialog does the reverse, so a blank separator shows as "Space" in the box and is stored as
// " ".
CString Joiner(CString separator) { return separator == kSpace ? CString(u" ") : separator; }

void Warn(CWnd* w, const char16_t* text) { w->MessageBox(text, u"Warning", MB_OK | MB_ICONEXCLAMATION); }
}  // namespace

// The keyboard sets the box's text, which the window system does not report
// as typing.
BOOL CEntity_Export_SeparatorCombo::PreTranslateMessage(MSG* msg) {
  // Only a left button press is watched here; every other message goes straight to the base class.
  if (!msg || msg->message != WM_LBUTTONDOWN) return CComboBoxInput_Char::PreTranslateMessage(msg);
  CString before;
  GetWindowText(before);
  // The text is read before and after the base handling; if the base does not handle the message,
  // nothing is reported.
  if (!CComboBoxInput_Char::PreTranslateMessage(msg)) return FALSE;
  CString after;
  if (GetSafeHwnd()) GetWindowText(after);
  // A changed text is reported to the parent as CBN_EDITCHANGE from this control's ID, which the
  // message map routes to OnSeparatorTyped.
  if (GetSafeHwnd() && after != before && GetParent())
    GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), CBN_EDITCHANGE),
                             reinterpret_cast<LPARAM>(GetSafeHwnd()));
  return TRUE;
}

CEntity_Export_Define_ItemDlg::CEntity_Export_Define_ItemDlg(CWnd* parent)
    : CDialog(IDD_ENTITY_EXPORT_DEFINE_ITEM, parent) {
  RegisterFeatureDialogs();
}

std::vector<CString> CEntity_Export_Define_ItemDlg::SplitFields(const CString& text, const CString& separator) {
  std::vector<CString> fields;
  // Pieces that are blank after trimming are dropped, so doubled separators give no empty field.
  for (CString piece : CPointManage::SplitFormatItems(text, separator)) {
    piece.Trim();
    if (!piece.IsEmpty()) fields.push_back(piece);
  }
  return fields;
}

void CEntity_Export_Define_ItemDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1027, m_listFields);
  DDX_Control(dx, 1094, m_comboSeparator);
  DDX_Control(dx, 1030, m_comboEntity);
  DDX_Control(dx, 1042, m_comboExtension);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1043, m_strDescription);
  DDX_CBIndex(dx, 1217, m_nAngleFormat);
  DDX_CBIndex(dx, 1096, m_nWriteHead);
  DDX_CBString(dx, 1094, m_strSeparator);
  DDX_CBString(dx, 1042, m_strExtension);
}

BOOL CEntity_Export_Define_ItemDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Without a dictionary there are no feature types to offer, so the dialog closes as cancelled.
  if (!m_pDictionary) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_comboEntity.ResetContent();
  int chosen = -1;
  for (INT_PTR i = 0; i < m_pDictionary->m_Entities.GetSize(); ++i) {
    const CEntity* type = m_pDictionary->m_Entities[i];
    if (!type) continue;
    const int at = m_comboEntity.AddString(type->m_Head.EntityName);
    // Picks the first type whose name equals the stored table name, or the first non-null type
    // when no name is stored.
    if (chosen < 0 && (m_Format.TableName.IsEmpty() || type->m_Head.EntityName == m_Format.TableName)) chosen = at;
  }
  // A stored table name missing from the dictionary, or a dictionary with no usable types, ends
  // the dialog as cancelled.
  if (chosen < 0) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  m_comboEntity.SetCurSel(chosen);
  FillFields();
  // Example: ListSeparator " " shows as "Space"; OnOK turns it back through Joiner.
  m_strSeparator = m_Format.ListSeparator == u" " ? CString(kSpace) : m_Format.ListSeparator;
  m_strExtension = m_Format.ExtendName;
  m_nAngleFormat = m_Format.AngleFormat;
  m_nWriteHead = m_Format.WriteHead;
  m_arrFields.RemoveAll();
  // Splits with the stored separator itself, not the display word, since the controls have not
  // been read yet.
  for (const CString& field : SplitFields(m_Format.DefineFormat, m_Format.ListSeparator)) m_arrFields.Add(field);
  RebuildDescription();
  UpdateData(FALSE);
  return TRUE;
}

void CEntity_Export_Define_ItemDlg::ReadControls() { UpdateData(TRUE); }

void CEntity_Export_Define_ItemDlg::FillFields() {
  m_listFields.ResetContent();
  const int sel = m_comboEntity.GetCurSel();
  if (sel < 0) return;
  CString name;
  m_comboEntity.GetLBText(sel, name);
  const CEntity* type = nullptr;
  // Looks the type up by the name shown in the combo, taking the first match.
  for (INT_PTR i = 0; i < m_pDictionary->m_Entities.GetSize() && !type; ++i)
    if (m_pDictionary->m_Entities[i] && m_pDictionary->m_Entities[i]->m_Head.EntityName == name)
      type = m_pDictionary->m_Entities[i];
  if (!type) return;
  for (INT_PTR i = 0; i < type->m_Attributes.GetSize(); ++i)
    if (type->m_Attributes[i]) m_listFields.AddString(type->m_Attributes[i]->GetName());
  if (m_listFields.GetCount() == 0) return;  // a type without attributes offers no field
  // Six fixed names are appended after the attributes, one more for head types 1 and 2, and
  // another for type 2 only.
  for (const char16_t* f : {u"经度", u"纬度", u"高程", u"坐标x", u"坐标y", u"坐标h"}) m_listFields.AddString(f);
  if (type->m_Head.Type == 1 || type->m_Head.Type == 2) m_listFields.AddString(u"周长");
  if (type->m_Head.Type == 2) m_listFields.AddString(u"面积");
}

void CEntity_Export_Define_ItemDlg::RebuildDescription() {
  const CString joiner = Joiner(m_strSeparator);
  CString text;
  bool first = true;
  // Example: fields "X", " ", "Y" with separator "Space" give "X Y"; the blank entry is skipped
  // without adding a joiner.
  for (INT_PTR i = 0; i < m_arrFields.GetSize(); ++i) {
    CString field = m_arrFields[i];
    field.Trim();
    if (field.IsEmpty()) continue;
    if (!first) text += joiner;
    text += field;
    first = false;
  }
  m_strDescription = text;
}

void CEntity_Export_Define_ItemDlg::OnEntityChanged() {
  ReadControls();
  FillFields();
}

void CEntity_Export_Define_ItemDlg::OnAdd() {
  ReadControls();
  const int sel = m_listFields.GetCurSel();
  if (sel >= 0) {
    CString field;
    m_listFields.GetText(sel, field);
    m_arrFields.Add(field);
    // Moving the selection on lets repeated Add clicks or double-clicks pick consecutive fields;
    // at the last field it stays put.
    if (sel + 1 < m_listFields.GetCount()) m_listFields.SetCurSel(sel + 1);
  }
  RebuildDescription();
  UpdateData(FALSE);
}

void CEntity_Export_Define_ItemDlg::OnDelete() {
  ReadControls();
  // Removes only the last added field; on an empty list it just rebuilds the description.
  if (!m_arrFields.IsEmpty()) m_arrFields.RemoveAt(m_arrFields.GetSize() - 1);
  RebuildDescription();
  UpdateData(FALSE);
}

void CEntity_Export_Define_ItemDlg::OnSeparatorChosen() {
  ReadControls();
  const int sel = m_comboSeparator.GetCurSel();
  if (sel >= 0) m_comboSeparator.GetLBText(sel, m_strSeparator);
  RebuildDescription();
  UpdateData(FALSE);
}

void CEntity_Export_Define_ItemDlg::OnSeparatorTyped() {
  ReadControls();
  RebuildDescription();
  SetDlgItemText(1043, m_strDescription);  // the box being typed in keeps its caret
}

void CEntity_Export_Define_ItemDlg::OnOK() {
  ReadControls();
  // Rebuilding here makes the empty check below see the current separator and fields.
  RebuildDescription();
  const int sel = m_comboEntity.GetCurSel();
  if (sel < 0) {
    Warn(this, u"没有选择要素，请选择！");
    return;
  }
  if (m_strDescription.IsEmpty()) {
    Warn(this, u"没有加入数据项，请检查！");
    return;
  }
  m_comboEntity.GetLBText(sel, m_Format.TableName);
  m_Format.DefineFormat = m_strDescription;
  m_Format.ListSeparator = Joiner(m_strSeparator);
  m_Format.ExtendName = m_strExtension;
  // A combo with no selection gives -1, which is stored as 0.
  m_Format.AngleFormat = std::max(0, m_nAngleFormat);
  m_Format.WriteHead = std::max(0, m_nWriteHead);
  EndDialog(IDOK);
}
