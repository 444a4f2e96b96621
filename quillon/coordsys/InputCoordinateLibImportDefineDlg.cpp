/*
 * Builds the text-import layout. The user picks one of five layouts in list 1215; for layout 0
 * they compose a field sequence from list 1027 with the add and remove buttons, and it is kept in
 * m_Fields. ShowSequence redraws the sequence text 1003 after each change and enables the
 * composing controls only for layout 0. OnInitDialog loads m_Parameter into the controls, and OnOK
 * writes the choices back into m_Parameter before closing with IDOK.
 */
#include "coordsys/InputCoordinateLibImportDefineDlg.h"

#include "coordsys/CoordinateSystemDialogSetup.h"
#include "res/CoordinateLibraryDialogs.h"

// A new layout or a new separator both redraw the sequence.
BEGIN_MESSAGE_MAP(CInputCoordinateLibImportDefineDlg, CDialog)
  ON_CBN_SELCHANGE(1215, ShowSequence)
  ON_EN_CHANGE(1035, ShowSequence)
  ON_BN_CLICKED(1054, OnAdd)
  ON_BN_CLICKED(1130, OnRemove)
END_MESSAGE_MAP()

namespace {
// The names of the text fields 0-8.
const char16_t* const kFieldNames[9] = {u"[点名]", u"[坐标x]", u"[坐标y]", u"[坐标h]", u"[纬度]",
                                        u"[经度]", u"[高程]", u"[编码]", u"[类型]"};
// The type column is not offered in the user's own layout.
constexpr int kOfferedFields = 8;
// The old program read at most this many comma pieces of a saved layout.
constexpr int kMaxSavedPieces = 101;
// The fixed layouts 1-4 as the dialog shows them.
constexpr int kFixedLayouts[5][5] = {{}, {0, 1, 2, 3, 7}, {0, 2, 1, 3, 7}, {0, 4, 5, 6, 7}, {0, 5, 4, 6, 7}};
// Layouts 0-4; row 0 of kFixedLayouts stays empty, because layout 0 reads m_Fields instead.
constexpr int kLayoutCount = 5;
// Import type list: 0 control points, 1 stakeout points.
constexpr int kImportStakeout = 1;
}  // namespace

CInputCoordinateLibImportDefineDlg::CInputCoordinateLibImportDefineDlg(CWnd* parent)
    : CDialog(IDD_INPUT_COORDINATE_LIB_IMPORT_DEFINE, parent) {
  RegisterCoordinateLibraryDialogs();
}

void CInputCoordinateLibImportDefineDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1035, m_editSeparator);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

int CInputCoordinateLibImportDefineDlg::Layout() const {
  return static_cast<CComboBox*>(GetDlgItem(1215))->GetCurSel();
}

BOOL CInputCoordinateLibImportDefineDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  CListBox* names = static_cast<CListBox*>(GetDlgItem(1027));
  for (int i = 0; i < kOfferedFields; ++i) names->AddString(kFieldNames[i]);
  // m_Fields starts from the saved user layout, DefineFormat, whichever layout is selected.
  m_Fields.Copy(CCoordinateLibrary::DefineFields(m_Parameter.DefineFormat, kMaxSavedPieces));
  const int angle = m_Parameter.AngleFormat;
  // An angle notation outside 0-4 falls back to entry 0.
  static_cast<CComboBox*>(GetDlgItem(1217))->SetCurSel(angle >= 0 && angle <= 4 ? angle : 0);
  static_cast<CComboBox*>(GetDlgItem(1110))
      ->SetCurSel(m_Parameter.PropertyType == POINTTYPE_STAKEOUT ? kImportStakeout : 0);
  // The user's own layout is what opens, whatever layout was used last.
  static_cast<CComboBox*>(GetDlgItem(1215))->SetCurSel(0);
  // Setting the separator redraws the sequence.
  SetDlgItemText(1035, m_Parameter.ListSeparator);
  ShowSequence();
  return TRUE;
}

void CInputCoordinateLibImportDefineDlg::ShowSequence() {
  const int layout = Layout();
  CString separator;
  GetDlgItemText(1035, separator);
  CString sequence;
  // The separator goes only between fields: with separator "," layout 1 shows
  // "[点名],[坐标x],[坐标y],[坐标h],[编码]".
  const auto append = [&](int field) {
    if (!sequence.IsEmpty()) sequence += separator;
    sequence += kFieldNames[field];
  };
  // A layout outside 0-4, such as -1 with nothing selected, leaves the sequence empty.
  if (layout == 0) {
    for (INT_PTR i = 0; i < m_Fields.GetSize(); ++i) append(m_Fields[i]);
  } else if (layout > 0 && layout < kLayoutCount) {
    for (int field : kFixedLayouts[layout]) append(field);
  }
  SetDlgItemText(1003, sequence);
  for (int id : {1027, 1054, 1130}) GetDlgItem(id)->EnableWindow(layout == 0);
}

void CInputCoordinateLibImportDefineDlg::OnAdd() {
  CListBox* names = static_cast<CListBox*>(GetDlgItem(1027));
  const int selected = names->GetCurSel();
  // The list index is the field number, because OnInitDialog added the names in field order.
  if (selected < 0 || selected >= kOfferedFields) return;
  m_Fields.Add(selected);
  ShowSequence();
  // The next name is selected, so repeated clicks add consecutive fields.
  if (selected + 1 < names->GetCount()) names->SetCurSel(selected + 1);
}

void CInputCoordinateLibImportDefineDlg::OnRemove() {
  // Removes the last field added; nothing happens on an empty sequence.
  if (m_Fields.IsEmpty()) return;
  m_Fields.RemoveAt(m_Fields.GetSize() - 1);
  ShowSequence();
}

void CInputCoordinateLibImportDefineDlg::OnOK() {
  const int layout = Layout();
  // With nothing selected (-1), the user layout 0 is stored.
  m_Parameter.FileFormat = layout < 0 ? 0 : layout;
  GetDlgItemText(1035, m_Parameter.ListSeparator);
  m_Parameter.AngleFormat = static_cast<CComboBox*>(GetDlgItem(1217))->GetCurSel();
  if (m_Parameter.AngleFormat < 0) m_Parameter.AngleFormat = 0;
  // DefineFormat is rewritten only for the user layout, as one "n," per field: fields 0, 1, 2 give
  // "0,1,2,". A fixed layout leaves it as it was.
  if (layout <= 0) {
    m_Parameter.DefineFormat.Empty();
    for (INT_PTR i = 0; i < m_Fields.GetSize(); ++i) m_Parameter.DefineFormat.AppendFormat(u"%d,", m_Fields[i]);
  }
  m_Parameter.PropertyType =
      static_cast<CComboBox*>(GetDlgItem(1110))->GetCurSel() == kImportStakeout ? POINTTYPE_STAKEOUT : POINTTYPE_CONTROL;
  EndDialog(IDOK);
}
