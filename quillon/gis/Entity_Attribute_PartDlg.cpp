/*
 * Builds, lays out and reads the rows of attribute entry. BuildRows makes one child dialog per
 * attribute through MakeRow and RowTemplate, presets it from the attribute's default, last value
 * and mode, caches its controls with SaveControls and gives it to the attribute as its editor.
 * LayoutRows then hides every row and stacks the rows from a first one down the host, fitting each
 * to the host's width. Each row's SaveControls copies its controls into plain fields that the
 * editor getters return, so values outlive a row being hidden. The cascaded list fills its steps
 * in order, each step's items filtered by the choice above it.
 */
#include "gis/Entity_Attribute_PartDlg.h"

#include <memory>

#include "common/AngleText.h"
#include "common/SelectFileDlg.h"
#include "common/TextHelpers.h"
#include "platform/File.h"
#include "platform/Time.h"
#include "project/Project.h"
#include "record/CameraDlg.h"
#include "res/EntityDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

#ifndef SWP_NOOWNERZORDER
#define SWP_NOOWNERZORDER 0x0200u
#endif

namespace {

// A row of standard height for the screen.
int StandardRowHeight() { return 40 * g_ScreenMetrics[2]; }

// True only for a moment that can go into a SYSTEMTIME for the picker: year 1601 to 30827, a day
// within the month's count with 29 February only in leap years, hours 0 to 23, minutes 0 to 59 and
// seconds in [0, 60). Example: 1900-02-29 fails because 1900 is divisible by 100 but not by 400,
// while 2000-02-29 passes.
bool IsValidMoment(const DateData& d, const TimeData& t) {
  static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.Year < 1601 || d.Year > 30827 || d.Month < 1 || d.Month > 12 || d.Day < 1) return false;
  const bool leap = (d.Year % 4 == 0 && d.Year % 100 != 0) || d.Year % 400 == 0;
  if (d.Day > kDays[d.Month - 1] || (d.Month == 2 && d.Day == 29 && !leap)) return false;
  return t.Hour >= 0 && t.Hour < 24 && t.Minute >= 0 && t.Minute < 60 && t.Second >= 0.0 && t.Second < 60.0;
}

// The project's picture folder with trailing backslashes removed, so that OnBrowse's "%s\\%s"
// joins it to a name with exactly one; empty without a frame.
CString PictureFolder() {
  CString folder = g_pMainFrame ? g_pMainFrame->m_Project.GetPicturePath() : CString();
  while (!folder.IsEmpty() && folder.GetAt(folder.GetLength() - 1) == u'\\') folder = folder.Left(folder.GetLength() - 1);
  return folder;
}

// Step i's (0 to 4) value of the text "[a][b]..." or "[a]<t>[b]<t>...".
void SplitStepValues(const CString& text, CString (&out)[5]) {
  for (CString& s : out) s.Empty();
  int pos = text.Find(u'[');
  if (pos < 0) return;
  ++pos;
  // The value is titled when any "]<" appears. Untitled values are cut at each "][", titled ones
  // at "]<" and resumed after the next ">[". Example: "[a][b][c][d][e]" gives a to e, the fifth
  // cut at its closing "]". Any cut that is not found stops the loop and leaves the later steps
  // empty.
  const bool titled = text.Find(u"]<") >= 0;
  for (int i = 0; i < 5; ++i) {
    if (i == 4) {
      const int end = text.Find(u']', pos);
      if (end < 0) return;
      out[i] = text.Mid(pos, end - pos);
      return;
    }
    const CString marker = titled ? CString(u"]<") : CString(u"][");
    const int end = text.Find(marker, pos);
    if (end < 0) return;
    out[i] = text.Mid(pos, end - pos);
    if (!titled) {
      pos = end + 2;
      continue;
    }
    const int next = text.Find(u">[", end + 2);
    if (next < 0) return;
    pos = next + 2;
  }
}

}  // namespace

// ---------------------------------------------------------------- host

BEGIN_MESSAGE_MAP(CEntity_Attribute_PartDlg, CDialog)
END_MESSAGE_MAP()

CEntity_Attribute_PartDlg::CEntity_Attribute_PartDlg(CWnd* parent) : CDialog(IDD_ENTITY_ATTRIBUTE_PART, parent) {
  RegisterEntityDialogs();
}

BOOL CEntity_Attribute_PartDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

// Enter and Escape reach the focused control as they are, so that neither
// closes the host nor presses a button of attribute entry.
BOOL CEntity_Attribute_PartDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    ::TranslateMessage(msg);
    ::DispatchMessage(msg);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

namespace {

// A new row of the attribute's kind, or null for an unknown kind, which BuildRows skips.
CEntity_Attribute_RowDlg* MakeRow(int type) {
  switch (type) {
    case ATTRIBUTE_TYPE_MENU:
      return new CEntity_Attribute_MenuDlg;
    case ATTRIBUTE_TYPE_NUMERIC:
      return new CEntity_Attribute_NumericDlg;
    case ATTRIBUTE_TYPE_TEXT:
      return new CEntity_Attribute_TextDlg;
    case ATTRIBUTE_TYPE_DATE:
      return new CEntity_Attribute_DateDlg;
    case ATTRIBUTE_TYPE_TIME:
      return new CEntity_Attribute_TimeDlg;
    case ATTRIBUTE_TYPE_FILE:
      return new CEntity_Attribute_FileDlg;
    case ATTRIBUTE_TYPE_SEPARATOR:
      return new CEntity_Attribute_SeparatorDlg;
    case ATTRIBUTE_TYPE_STEPMENU:
      return new CEntity_Attribute_StepRelationShipMenuDlg;
    default:
      return nullptr;
  }
}

// The template is indexed directly by the kind's value; BuildRows calls this only after MakeRow
// has accepted the kind.
UINT RowTemplate(int type) {
  static const UINT kIds[8] = {IDD_ENTITY_ATTRIBUTE_MENU,      IDD_ENTITY_ATTRIBUTE_NUMERIC,
                               IDD_ENTITY_ATTRIBUTE_TEXT,      IDD_ENTITY_ATTRIBUTE_DATE,
                               IDD_ENTITY_ATTRIBUTE_TIME,      IDD_ENTITY_ATTRIBUTE_FILE,
                               IDD_ENTITY_ATTRIBUTE_SEPARATOR, IDD_ENTITY_ATTRIBUTE_STEPMENU};
  return kIds[type];
}

// An editable box takes the text as typed. A list box selects the first entry that begins with the
// text, and keeps its current selection when none does.
void ShowText(CComboBox& box, BOOL editable, const CString& text) {
  if (editable)
    box.SetWindowText(text);
  else
    box.SelectString(-1, text);
}

void PresetMenu(CEntity_Attribute_MenuDlg& row, const CEntityAttribute_Menu& a) {
  const BOOL editable = a.MENU_ALLOWEDIT != 0;
  // Only the box that MENU_ALLOWEDIT picks is filled; the other is hidden. A default, when used,
  // takes precedence over the stored value.
  CComboBox& box = editable ? static_cast<CComboBox&>(row.m_cbEdit) : row.m_cbList;
  (editable ? static_cast<CComboBox&>(row.m_cbList) : row.m_cbEdit).ShowWindow(SW_HIDE);
  for (INT_PTR i = 0; i < a.MENU_ARRAY.GetSize(); ++i) box.AddString(a.MENU_ARRAY[i]);
  if (a.MENU_USEDEFAULT)
    ShowText(box, editable, a.MENU_DEFAULT);
  else if (a.m_bHasValue)
    ShowText(box, editable, a.m_strValue);
}

void PresetNumber(CEntity_Attribute_NumericDlg& row, const CEntityAttribute_Numeric& a, int mode) {
  CString text;
  if (a.m_bHasValue) {
    text = a.m_strValue;
    // A new feature with auto-increase starts from the last value plus the step, with
    // NUMERIC_DECIMALDIGITS decimals. Example: value "12.5", step 1 and 2 digits build the format
    // "%.2f" and give "13.50". A changed feature keeps its value.
    if (mode != 1 && a.NUMERIC_AUTOINCREASE) {
      CString format;
      format.Format(u"%%.%df", a.NUMERIC_DECIMALDIGITS);
      text.Format(format, _tstof(a.m_strValue) + a.NUMERIC_AUTOINCREASE_SETP);
    }
  } else if (a.NUMERIC_USEDEFAULT) {
    // Without a value the default is shown in %g form, so 3.0 shows as "3".
    text.Format(u"%g", a.NUMERIC_DEFAULT);
  }
  row.m_strValue = text;
}

void PresetText(CEntity_Attribute_TextDlg& row, const CEntityAttribute_Text& a, int mode) {
  row.m_edit.LimitText(a.TEXT_LENGTH);
  CString text;
  if (a.m_bHasValue) {
    text = a.m_strValue;
    // Auto-increase applies only when creating; NextPointName makes the text from the last value
    // and the step.
    if (mode != 1 && a.TEXT_AUTOINCREASE) text = NextPointName(a.m_strValue, a.TEXT_AUTOINCREASE_SETP);
  } else if (a.TEXT_USEDEFAULT) {
    text = a.TEXT_DEFAULT;
  }
  row.m_strValue = text;
}

void PresetPicker(CEntity_Attribute_PickerRowDlg& row, const CEntityAttribute_DateTime& a, int mode) {
  // The current local time is taken when the attribute's flag for this mode asks for it. Otherwise
  // the stored text is parsed and checked, and an unparsable or impossible moment leaves the
  // picker showing the time it already has.
  const int autoGet = mode == 1 ? a.DATE_AUTOGET_UPDATE : a.DATE_AUTOGET_CREATE;
  SYSTEMTIME t{};
  if (autoGet) {
    GetLocalTime(&t);
  } else {
    DateData d{};
    TimeData tm{};
    if (!a.m_bHasValue || !StringToDateTime(a.m_strValue, d, tm) || !IsValidMoment(d, tm)) return;
    t.wYear = static_cast<WORD>(d.Year);
    t.wMonth = static_cast<WORD>(d.Month);
    t.wDay = static_cast<WORD>(d.Day);
    t.wHour = static_cast<WORD>(tm.Hour);
    t.wMinute = static_cast<WORD>(tm.Minute);
    // The cast drops fractional seconds; milliseconds stay zero.
    t.wSecond = static_cast<WORD>(tm.Second);
  }
  row.m_picker.SetTime(&t);
}

// A box hidden or destroyed with the focus hands it to the next box, whose
// keyboard would open on its own: the host holds the focus while rows move
// or are replaced.
void HoldFocus(CWnd& host) {
  CWnd* focus = CWnd::GetFocus();
  if (focus && host.IsChild(focus)) host.SetFocus();
}
}  // namespace

void CEntity_Attribute_PartDlg::BuildRows() {
  if (!m_pEntity) return;
  // Rows built again replace the old ones, which go with the focus.
  HoldFocus(*this);
  const int h = StandardRowHeight();
  for (INT_PTR k = 0; k < m_pEntity->m_Attributes.GetSize(); ++k) {
    CEntityAttribute* a = m_pEntity->m_Attributes[k];
    if (!a) continue;
    const int type = a->GetType();
    if (type == ATTRIBUTE_TYPE_STEPMENU) {
      const auto* s = dynamic_cast<const CEntityAttribute_StepRelationShipMenu*>(a);
      // A cascaded list gets room for two steps per standard row plus a margin. With 3 steps the
      // height is h * 4 / 2 + 10. An attribute that is not of the step class is sized for 5 steps.
      a->m_nRowHeight = h * ((s ? s->STEPRELATIONSHIPMENU_TOTALSTEP : 5) + 1) / 2 + 10;
    }
    // The unique_ptr deletes a row whose Create fails; a null row from an unknown kind is skipped.
    std::unique_ptr<CEntity_Attribute_RowDlg> row(MakeRow(type));
    if (!row) continue;
    if (!row->Create(RowTemplate(type), this)) continue;
    // Rows start hidden; LayoutRows decides which ones are shown.
    row->ShowWindow(SW_HIDE);

    CString label;
    if (type != ATTRIBUTE_TYPE_SEPARATOR) {
      const auto* n = dynamic_cast<const CEntityAttribute_Numeric*>(a);
      if (n && !n->NUMERIC_UNIT.IsEmpty())
        label.Format(u"%s(%s):", a->GetName(), n->NUMERIC_UNIT);
      else
        label.Format(u"%s:", a->GetName());
    }
    // The head's entry flag for this mode decides the row's state: 1 adds the required marker to
    // the label (never on separators), and 2 disables the whole row.
    const int flag = m_nUpdateMode == 1 ? a->m_Head.ATTRIBUTE_ENTER_UPDATE : a->m_Head.ATTRIBUTE_ENTER_CREATE;
    if (flag == 1 && type != ATTRIBUTE_TYPE_SEPARATOR) label += u"(必填)";
    if (flag == 2) row->ModifyStyle(0, WS_DISABLED);
    if (type != ATTRIBUTE_TYPE_SEPARATOR)
      row->SetDlgItemText(type == ATTRIBUTE_TYPE_STEPMENU ? 1016 : 1084, label);

    switch (type) {
      case ATTRIBUTE_TYPE_MENU:
        PresetMenu(static_cast<CEntity_Attribute_MenuDlg&>(*row), static_cast<CEntityAttribute_Menu&>(*a));
        break;
      case ATTRIBUTE_TYPE_NUMERIC:
        PresetNumber(static_cast<CEntity_Attribute_NumericDlg&>(*row), static_cast<CEntityAttribute_Numeric&>(*a),
                     m_nUpdateMode);
        // PresetNumber and PresetText set only m_strValue; UpdateData(FALSE) moves it into the
        // edit box.
        row->UpdateData(FALSE);
        break;
      case ATTRIBUTE_TYPE_TEXT:
        PresetText(static_cast<CEntity_Attribute_TextDlg&>(*row), static_cast<CEntityAttribute_Text&>(*a),
                   m_nUpdateMode);
        row->UpdateData(FALSE);
        break;
      case ATTRIBUTE_TYPE_DATE:
      case ATTRIBUTE_TYPE_TIME:
        PresetPicker(static_cast<CEntity_Attribute_PickerRowDlg&>(*row),
                     static_cast<CEntityAttribute_DateTime&>(*a), m_nUpdateMode);
        break;
      case ATTRIBUTE_TYPE_FILE: {
        auto& file = static_cast<CEntity_Attribute_FileDlg&>(*row);
        file.m_strPrefix = m_pEntity->m_Head.EntityName;
        if (m_nUpdateMode == 1 && a->m_bHasValue) file.m_strFileList = a->m_strValue;
        file.UpdateData(FALSE);
        break;
      }
      case ATTRIBUTE_TYPE_SEPARATOR: {
        auto& sep = static_cast<CEntity_Attribute_SeparatorDlg&>(*row);
        sep.m_staticText.SetWindowText(a->m_bHasValue ? a->m_strValue : a->GetName());
        break;
      }
      case ATTRIBUTE_TYPE_STEPMENU: {
        auto& step = static_cast<CEntity_Attribute_StepRelationShipMenuDlg&>(*row);
        const auto& s = static_cast<CEntityAttribute_StepRelationShipMenu&>(*a);
        step.m_bAllowEdit = s.STEPRELATIONSHIPMENU_ALLOWEDIT;
        step.m_nStepCount = s.STEPRELATIONSHIPMENU_TOTALSTEP;
        for (int i = 0; i < 5; ++i) step.m_strTitle[i] = s.STEPRELATIONSHIPMENU_STEPTITLE[i];
        step.m_strValue = s.m_strValue;
        step.m_Items.Copy(s.m_Items);
        step.FillAll();
        break;
      }
      default:
        break;
    }
    // The preset values are cached now, so the attribute can read them through the editor even
    // when the row is never shown or changed.
    row->SaveControls();
    // The row leaves the unique_ptr and becomes the attribute's editor, which LayoutRows later
    // finds through GetEditor.
    a->SetEditor(row.release());
  }
}

void CEntity_Attribute_PartDlg::LayoutRows(int first) {
  if (!m_pEntity) return;
  CRect client;
  GetClientRect(&client);
  const int width = client.Width() - 10;
  const INT_PTR n = m_pEntity->m_Attributes.GetSize();
  auto rowOf = [&](INT_PTR k) -> CWnd* {
    CEntityAttribute* a = m_pEntity->m_Attributes[k];
    if (!a) return nullptr;
    auto* row = dynamic_cast<CEntity_Attribute_RowDlg*>(a->GetEditor());
    return row && row->GetSafeHwnd() ? row : nullptr;
  };
  HoldFocus(*this);
  // Every row is hidden first, so rows above first that have scrolled out do not stay visible.
  for (INT_PTR k = 0; k < n; ++k)
    if (CWnd* row = rowOf(k)) row->ShowWindow(SW_HIDE);
  int y = 0;
  for (INT_PTR k = first < 0 ? 0 : first; k < n; ++k) {
    CWnd* row = rowOf(k);
    if (!row) continue;
    // A new row starts only while its top is more than 50 pixels above the bottom, so the last row
    // placed may run past the bottom. Example: with a height of 400 and rows of 80, rows go at 0,
    // 80, 160, 240 and 320, then the loop stops at 400.
    if (y >= client.Height() - 50) break;
    const int height = m_pEntity->m_Attributes[k]->m_nRowHeight;
    row->SetWindowPos(nullptr, 0, y, width, height, SWP_NOOWNERZORDER);
    if (auto* fit = dynamic_cast<CEntity_Attribute_RowDlg*>(row)) fit->FitControls(width);
    row->ShowWindow(SW_SHOW);
    y += height;
  }
}

// ---------------------------------------------------------------- rows

BOOL CEntity_Attribute_RowDlg::SaveControls() {
  // Without a window nothing is read and FALSE is returned; otherwise DDX copies the controls into
  // the fields.
  if (!GetSafeHwnd()) return FALSE;
  return UpdateData(TRUE);
}

void CEntity_Attribute_RowDlg::FitControls(int width) {
  if (!GetSafeHwnd() || width <= 0) return;
  // The places are taken once, from the template's layout before any fit, so each later fit scales
  // from the template rather than from the previous fit.
  if (m_templatePlaces.empty()) {
    for (CWnd* c = GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
      CRect r;
      c->GetWindowRect(&r);
      ScreenToClient(&r);
      m_templatePlaces.emplace_back(c->GetSafeHwnd(), r);
    }
  }
  int reach = 0;
  for (const auto& [hwnd, r] : m_templatePlaces) reach = std::max(reach, static_cast<int>(r.right));
  // Rows as wide as their controls, or wider, keep the template's places.
  const double scale = reach > width ? static_cast<double>(width) / reach : 1.0;
  for (const auto& [hwnd, r] : m_templatePlaces) {
    CWnd* c = CWnd::FromHandle(hwnd);
    if (!c || !c->GetSafeHwnd()) continue;
    const int left = static_cast<int>(r.left * scale);
    const int right = std::min(width, static_cast<int>(r.right * scale));
    c->MoveWindow(left, r.top, std::max(0, right - left), r.Height(), FALSE);
  }
}

CEntity_Attribute_MenuDlg::CEntity_Attribute_MenuDlg(CWnd* parent)
    : CEntity_Attribute_RowDlg(IDD_ENTITY_ATTRIBUTE_MENU, parent) {}

void CEntity_Attribute_MenuDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1084, m_staticLabel);
  DDX_Control(dx, 1122, m_cbList);
  DDX_Control(dx, 1114, m_cbEdit);
}

BOOL CEntity_Attribute_MenuDlg::SaveControls() {
  if (!GetSafeHwnd()) return FALSE;
  // Both boxes are read whichever one MENU_ALLOWEDIT chose. GetBoxText then returns either the
  // edit text or the list selection, which is empty when nothing is selected.
  m_cbEdit.GetWindowText(m_strEdit);
  const int sel = m_cbList.GetCurSel();
  m_strList.Empty();
  if (sel >= 0) m_cbList.GetLBText(sel, m_strList);
  return TRUE;
}

BOOL CEntity_Attribute_EditRowDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return FALSE;
}

void CEntity_Attribute_EditRowDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1084, m_staticLabel);
  // Edit() is the subclass's own control, bound to the shared id, so the number and text rows
  // share this exchange.
  DDX_Control(dx, 1018, Edit());
  DDX_Text(dx, 1018, m_strValue);
}

CEntity_Attribute_NumericDlg::CEntity_Attribute_NumericDlg(CWnd* parent)
    : CEntity_Attribute_EditRowDlg(IDD_ENTITY_ATTRIBUTE_NUMERIC, parent) {}

CEntity_Attribute_TextDlg::CEntity_Attribute_TextDlg(CWnd* parent)
    : CEntity_Attribute_EditRowDlg(IDD_ENTITY_ATTRIBUTE_TEXT, parent) {}

void CEntity_Attribute_PickerRowDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1084, m_staticLabel);
  DDX_Control(dx, 1017, m_picker);
}

BOOL CEntity_Attribute_PickerRowDlg::SaveControls() {
  if (!GetSafeHwnd()) return FALSE;
  // The picker's time is kept so that GetPickerTime still answers after the row is hidden.
  m_picker.GetTime(&m_Time);
  return TRUE;
}

CEntity_Attribute_DateDlg::CEntity_Attribute_DateDlg(CWnd* parent)
    : CEntity_Attribute_PickerRowDlg(IDD_ENTITY_ATTRIBUTE_DATE, parent) {}

CEntity_Attribute_TimeDlg::CEntity_Attribute_TimeDlg(CWnd* parent)
    : CEntity_Attribute_PickerRowDlg(IDD_ENTITY_ATTRIBUTE_TIME, parent) {}

BEGIN_MESSAGE_MAP(CEntity_Attribute_FileDlg, CDialog)
ON_BN_CLICKED(1085, OnCamera)
ON_BN_CLICKED(1127, OnBrowse)
END_MESSAGE_MAP()

CEntity_Attribute_FileDlg::CEntity_Attribute_FileDlg(CWnd* parent)
    : CEntity_Attribute_RowDlg(IDD_ENTITY_ATTRIBUTE_FILE, parent) {}

void CEntity_Attribute_FileDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, 1018, m_strFileList);
  DDX_Control(dx, 1084, m_staticLabel);
  DDX_Control(dx, 1018, m_editFile);
}

void CEntity_Attribute_FileDlg::OnCamera() {
  // The typed list is read first, so the UpdateData(FALSE) after the camera writes back the user's
  // edits with the new name appended.
  UpdateData(TRUE);
  CCameraDlg camera;
  // Photos are saved in the project's picture folder, with names starting with the feature's name.
  camera.SetSavePath(g_pMainFrame ? g_pMainFrame->m_Project.GetPicturePath() : CString());
  camera.SetFilePrefix(m_strPrefix);
  if (camera.DoModal() != IDOK) return;
  m_strFileList += camera.GetFileName() + u";";
  UpdateData(FALSE);
}

void CEntity_Attribute_FileDlg::OnBrowse() {
  // The list is read first for the same reason as in OnCamera; on cancel it is written back
  // unchanged.
  UpdateData(TRUE);
  CSelectFileDlg chooser;
  chooser.AddFilter(u".jpg");
  chooser.SetAllFilesFilter(TRUE);
  chooser.SetSaveMode(FALSE);
  chooser.SetDefaultExt(u".jpg");
  if (chooser.DoModal() == IDOK) {
    const CString path = chooser.GetFilePath();
    const int slash = path.ReverseFind(u'\\');
    const CString name = slash < 0 ? path : path.Mid(slash + 1);
    CString target;
    target.Format(u"%s\\%s", PictureFolder(), name);
    // An existing photo of that name is never overwritten, nor listed twice.
    if (::CopyFile(path, target, TRUE)) m_strFileList += name + u";";
  }
  UpdateData(FALSE);
}

CEntity_Attribute_SeparatorDlg::CEntity_Attribute_SeparatorDlg(CWnd* parent)
    : CEntity_Attribute_RowDlg(IDD_ENTITY_ATTRIBUTE_SEPARATOR, parent) {}

void CEntity_Attribute_SeparatorDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1084, m_staticText);
}

// ---------------------------------------------------------------- cascaded list

BEGIN_MESSAGE_MAP(CEntity_Attribute_StepRelationShipMenuDlg, CDialog)
ON_WM_SHOWWINDOW()
ON_CONTROL_RANGE(CBN_SELCHANGE, 1083, 1092, OnStepChange)
END_MESSAGE_MAP()

CEntity_Attribute_StepRelationShipMenuDlg::CEntity_Attribute_StepRelationShipMenuDlg(CWnd* parent)
    : CEntity_Attribute_RowDlg(IDD_ENTITY_ATTRIBUTE_STEPMENU, parent) {}

void CEntity_Attribute_StepRelationShipMenuDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1016, m_staticLabel);
  for (int i = 0; i < 5; ++i) {
    DDX_Control(dx, 1100 + i, m_staticTitle[i]);
    // Each step's edit box has the odd id 1083 + 2i and its list the even id 1084 + 2i, so the
    // message map's range 1083 to 1092 covers all ten boxes.
    DDX_Control(dx, 1084 + 2 * i, m_cbList[i]);
    DDX_Control(dx, 1083 + 2 * i, m_cbEdit[i]);
    DDX_Text(dx, 1100 + i, m_strTitle[i]);
  }
}

BOOL CEntity_Attribute_StepRelationShipMenuDlg::OnInitDialog() {
  // This runs inside Create, before BuildRows sets the step count, value and items, so FillAll
  // repeats this work once they are set.
  CDialog::OnInitDialog();
  ShowStepControls();
  SplitValue();
  UpdateData(FALSE);
  return TRUE;
}

CString CEntity_Attribute_StepRelationShipMenuDlg::GetStepText(int step, BOOL editable) const {
  // Index 1 holds the edit boxes' texts and index 0 the lists' selections, as of the last
  // SaveControls. A step outside 0 to 4 gives an empty text.
  return step >= 0 && step < 5 ? m_strSaved[editable ? 1 : 0][step] : CString();
}

BOOL CEntity_Attribute_StepRelationShipMenuDlg::SaveControls() {
  if (!GetSafeHwnd()) return FALSE;
  for (int i = 0; i < 5; ++i) {
    m_cbEdit[i].GetWindowText(m_strSaved[1][i]);
    const int sel = m_cbList[i].GetCurSel();
    m_strSaved[0][i].Empty();
    // A list with no selection saves an empty text.
    if (sel >= 0) m_cbList[i].GetLBText(sel, m_strSaved[0][i]);
  }
  return TRUE;
}

void CEntity_Attribute_StepRelationShipMenuDlg::SplitValue() { SplitStepValues(m_strValue, m_strStepValue); }

void CEntity_Attribute_StepRelationShipMenuDlg::ShowStepControls() {
  for (int i = 0; i < 5; ++i) {
    // Steps past m_nStepCount are hidden. Of each shown step, only the edit box or only the list
    // is shown, as m_bAllowEdit decides.
    const bool shown = i < m_nStepCount;
    m_cbEdit[i].ShowWindow(shown && m_bAllowEdit ? SW_SHOW : SW_HIDE);
    m_cbList[i].ShowWindow(shown && !m_bAllowEdit ? SW_SHOW : SW_HIDE);
    m_staticTitle[i].ShowWindow(shown ? SW_SHOW : SW_HIDE);
  }
}

void CEntity_Attribute_StepRelationShipMenuDlg::FillStep(int k) {
  CComboBox& box = Box(k - 1);
  box.ResetContent();
  CString parent;
  // From step 2 on, the box stays empty unless the step above has a selection that is not blank.
  // Its items are then this step's items whose Parent equals that text.
  if (k > 1) {
    CComboBox& above = Box(k - 2);
    const int sel = above.GetCurSel();
    if (sel < 0) return;
    above.GetLBText(sel, parent);
    parent.Trim();
    if (parent.IsEmpty()) return;
  }
  for (INT_PTR i = 0; i < m_Items.GetSize(); ++i) {
    const StepMenuItem& item = m_Items[i];
    if (item.Step == k && (k == 1 || item.Parent == parent)) box.AddString(item.Text);
  }
  const CString& value = m_strStepValue[k - 1];
  // The step's part of the value text is selected when it is listed. An editable box also shows it
  // as typed, listed or not.
  for (int i = 0; i < box.GetCount(); ++i) {
    CString text;
    box.GetLBText(i, text);
    if (text == value) {
      box.SetCurSel(i);
      break;
    }
  }
  if (m_bAllowEdit) box.SetWindowText(value);
}

void CEntity_Attribute_StepRelationShipMenuDlg::FillAll() {
  // Set before filling, so that a later showing does not refill the lists and drop the user's
  // choices.
  m_bFilled = TRUE;
  ShowStepControls();
  SplitValue();
  // Steps fill in order, so each one finds the selection just made in the step above.
  for (int k = 1; k <= 5; ++k) FillStep(k);
  // This writes the step titles into their labels.
  UpdateData(FALSE);
}

// The lists come from the value text only the first time: a row scrolled
// out of view and back keeps the choices not yet taken into the value.
void CEntity_Attribute_StepRelationShipMenuDlg::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (!show || m_bFilled) return;
  FillAll();
}

void CEntity_Attribute_StepRelationShipMenuDlg::OnStepChange(UINT id) {
  // Example: id 1086, step 2's list, gives 3 / 2 + 1 = 2, and so does 1085, step 2's edit box.
  const int step = static_cast<int>(id - 1083) / 2 + 1;  // 1 to 5
  SaveControls();
  // The controls are saved, then every later step is refilled under the new choice, reselecting
  // its part of the value text where that part is still offered.
  for (int k = step + 1; k <= 5; ++k) FillStep(k);
}
