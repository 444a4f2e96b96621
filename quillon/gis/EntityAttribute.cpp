/*
 * Behaviour of the attribute kinds: creating one by type, copying a definition onto a new object
 * of the same class, and taking a value from the attached editor. Each UpdateValue first asks the
 * editor to save its controls, then reads its text, picker time or step texts. It stores the
 * result in m_strValue and m_bHasValue, refusing some text values that contain an apostrophe with
 * a warning. Definition copying copies the head in the base class and the kind settings through
 * the new object's virtual CopySettingsFrom.
 */
#include "gis/EntityAttribute.h"

#include "gis/EntityAttributeEditor.h"
#include "platform/Notifier.h"
#include "platform/Numbers.h"
#include "shell/FrameServices.h"

namespace {

// Values go into quoted SQL text in the survey database.
const char16_t kNoApostrophe[] = u"值不能含有字符(')，请检查！";

// Returns TRUE, after warning the user, when the text contains an apostrophe; FALSE means the text
// may be stored.
BOOL RefuseApostrophe(const CString& text) {
  if (text.Find(u'\'') < 0) return FALSE;
  MessageBox(nullptr, kNoApostrophe, u"Warning", MB_OK | MB_ICONEXCLAMATION);
  return TRUE;
}

// Returns null when the attribute is of another class, so CopySettingsFrom copies nothing from a
// mismatched source.
template <class T>
const T* As(const CEntityAttribute& a) {
  return dynamic_cast<const T*>(&a);
}

}  // namespace

CEntityAttribute::CEntityAttribute() : m_nRowHeight(40 * g_ScreenMetrics[2]) {}

CEntityAttribute::~CEntityAttribute() { delete m_pEditor; }

void CEntityAttribute::SetEditor(CEntityAttributeEditor* editor) {
  // Setting the current editor again must not delete it.
  if (editor == m_pEditor) return;
  delete m_pEditor;
  m_pEditor = editor;
}

CString CEntityAttribute::GetMissingText(BOOL update) const {
  int flag = update ? m_Head.ATTRIBUTE_ENTER_UPDATE : m_Head.ATTRIBUTE_ENTER_CREATE;
  CString text;
  // Only a flag of 1 marks the attribute as required. The check reads m_strValue directly, not
  // GetValue.
  if (flag == 1 && m_strValue.IsEmpty()) text.Format(u"%s的值为空！", m_Head.ATTRIBUTE_NAME);
  return text;
}

CEntityAttribute* CEntityAttribute::CreateByType(int type) {
  CEntityAttribute* a = nullptr;
  switch (type) {
    case ATTRIBUTE_TYPE_MENU:
      a = new CEntityAttribute_Menu;
      break;
    case ATTRIBUTE_TYPE_NUMERIC:
      a = new CEntityAttribute_Numeric;
      break;
    case ATTRIBUTE_TYPE_TEXT:
      a = new CEntityAttribute_Text;
      break;
    case ATTRIBUTE_TYPE_DATE:
    case ATTRIBUTE_TYPE_TIME:
      a = new CEntityAttribute_DateTime;
      break;
    case ATTRIBUTE_TYPE_FILE:
      a = new CEntityAttribute_File;
      break;
    case ATTRIBUTE_TYPE_SEPARATOR:
      a = new CEntityAttribute_Separator;
      break;
    case ATTRIBUTE_TYPE_STEPMENU:
      a = new CEntityAttribute_StepRelationShipMenu;
      break;
    default:
      a = new CEntityAttribute;
      break;
  }
  // The type is set after construction, so an unknown kind keeps its number on a base-class
  // object. Types 3 and 4 share the date-time class but stay distinguishable here.
  a->m_Head.ATTRIBUTE_TYPE = type;
  return a;
}

CEntityAttribute* CEntityAttribute::CopyDefinition() const {
  CEntityAttribute* a = nullptr;
  // Tests each kind's class in turn and falls back to the base class. The value, m_bHasValue and
  // the editor are not copied, and the row height comes from the constructor.
  if (dynamic_cast<const CEntityAttribute_Menu*>(this))
    a = new CEntityAttribute_Menu;
  else if (dynamic_cast<const CEntityAttribute_Numeric*>(this))
    a = new CEntityAttribute_Numeric;
  else if (dynamic_cast<const CEntityAttribute_Text*>(this))
    a = new CEntityAttribute_Text;
  else if (dynamic_cast<const CEntityAttribute_DateTime*>(this))
    a = new CEntityAttribute_DateTime;
  else if (dynamic_cast<const CEntityAttribute_File*>(this))
    a = new CEntityAttribute_File;
  else if (dynamic_cast<const CEntityAttribute_Separator*>(this))
    a = new CEntityAttribute_Separator;
  else if (dynamic_cast<const CEntityAttribute_StepRelationShipMenu*>(this))
    a = new CEntityAttribute_StepRelationShipMenu;
  else
    a = new CEntityAttribute;
  a->m_Head = m_Head;
  // Called on the new object: its class matches this one, so its As cast succeeds and the kind
  // settings are copied.
  a->CopySettingsFrom(*this);
  return a;
}

BOOL CEntityAttribute::StoreCheckedText(const CString& text) {
  // A refused value is not stored: the previous one stays, as for a number
  // the user declines.
  if (RefuseApostrophe(text)) return FALSE;
  m_strValue = text;
  // An accepted empty text counts as no value.
  m_bHasValue = text.IsEmpty() ? 0 : 1;
  return TRUE;
}

// ---------------------------------------------------------------- kinds

BOOL CEntityAttribute_Menu::UpdateValue() {
  if (!m_pEditor) return FALSE;
  m_pEditor->SaveControls();
  return StoreCheckedText(m_pEditor->GetBoxText(MENU_ALLOWEDIT != 0));
}

void CEntityAttribute_Menu::CopySettingsFrom(const CEntityAttribute& other) {
  if (const auto* o = As<CEntityAttribute_Menu>(other)) {
    MENU_ARRAY.Copy(o->MENU_ARRAY);
    MENU_DEFAULT = o->MENU_DEFAULT;
    MENU_USEDEFAULT = o->MENU_USEDEFAULT;
    MENU_ALLOWEDIT = o->MENU_ALLOWEDIT;
  }
}

BOOL CEntityAttribute_Numeric::UpdateValue() {
  if (!m_pEditor) return FALSE;
  m_pEditor->SaveControls();
  CString text = m_pEditor->GetBoxText(TRUE);
  // Clearing the box clears the value without any range check.
  if (text.IsEmpty()) {
    m_strValue.Empty();
    m_bHasValue = 0;
    return TRUE;
  }
  double v = _tstof(text);
  // Bounds are checked only when enabled, with 1e-6 slack. With NUMERIC_MIN 0, an entry of
  // -0.0000005 passes, while -0.01 prompts. Declining the prompt keeps the earlier value.
  bool outside = (NUMERIC_USEMIN && NUMERIC_MIN - v > 1e-6) || (NUMERIC_USEMAX && v - NUMERIC_MAX > 1e-6);
  if (outside) {
    CString ask;
    ask.Format(u"%s的值超出允许范围(%.3f,%.3f), 确定使用该值?", m_Head.ATTRIBUTE_NAME, NUMERIC_MIN, NUMERIC_MAX);
    if (MessageBox(nullptr, ask, u"Warning", MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return FALSE;
  }
  m_strValue = text;
  m_bHasValue = 1;
  return TRUE;
}

void CEntityAttribute_Numeric::CopySettingsFrom(const CEntityAttribute& other) {
  if (const auto* o = As<CEntityAttribute_Numeric>(other)) {
    NUMERIC_DECIMALDIGITS = o->NUMERIC_DECIMALDIGITS;
    NUMERIC_USEMIN = o->NUMERIC_USEMIN;
    NUMERIC_MIN = o->NUMERIC_MIN;
    NUMERIC_USEMAX = o->NUMERIC_USEMAX;
    NUMERIC_MAX = o->NUMERIC_MAX;
    NUMERIC_USEDEFAULT = o->NUMERIC_USEDEFAULT;
    NUMERIC_DEFAULT = o->NUMERIC_DEFAULT;
    NUMERIC_UNIT = o->NUMERIC_UNIT;
    NUMERIC_AUTOINCREASE = o->NUMERIC_AUTOINCREASE;
    NUMERIC_AUTOINCREASE_SETP = o->NUMERIC_AUTOINCREASE_SETP;
  }
}

BOOL CEntityAttribute_Text::UpdateValue() {
  if (!m_pEditor) return FALSE;
  m_pEditor->SaveControls();
  return StoreCheckedText(m_pEditor->GetBoxText(TRUE));
}

void CEntityAttribute_Text::CopySettingsFrom(const CEntityAttribute& other) {
  if (const auto* o = As<CEntityAttribute_Text>(other)) {
    TEXT_LENGTH = o->TEXT_LENGTH;
    TEXT_USEDEFAULT = o->TEXT_USEDEFAULT;
    TEXT_DEFAULT = o->TEXT_DEFAULT;
    TEXT_AUTOINCREASE = o->TEXT_AUTOINCREASE;
    TEXT_AUTOINCREASE_SETP = o->TEXT_AUTOINCREASE_SETP;
  }
}

BOOL CEntityAttribute_DateTime::UpdateValue() {
  if (!m_pEditor) return FALSE;
  m_pEditor->SaveControls();
  SYSTEMTIME t = m_pEditor->GetPickerTime();
  // Stored as year-month-day hour:minute:second from the picker time and always counted as a
  // value.
  m_strValue.Format(u"%d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  m_bHasValue = 1;
  return TRUE;
}

void CEntityAttribute_DateTime::CopySettingsFrom(const CEntityAttribute& other) {
  if (const auto* o = As<CEntityAttribute_DateTime>(other)) {
    DATE_FORMAT = o->DATE_FORMAT;
    DATE_AUTOGET_CREATE = o->DATE_AUTOGET_CREATE;
    DATE_AUTOGET_UPDATE = o->DATE_AUTOGET_UPDATE;
  }
}

BOOL CEntityAttribute_File::UpdateValue() {
  if (!m_pEditor) return FALSE;
  m_pEditor->SaveControls();
  // File paths are stored without the apostrophe check, and an empty path counts as no value.
  m_strValue = m_pEditor->GetBoxText(TRUE);
  m_bHasValue = m_strValue.IsEmpty() ? 0 : 1;
  return TRUE;
}

void CEntityAttribute_File::CopySettingsFrom(const CEntityAttribute& other) {
  if (const auto* o = As<CEntityAttribute_File>(other)) FILE_FILENAME = o->FILE_FILENAME;
}

void CEntityAttribute_Separator::CopySettingsFrom(const CEntityAttribute& other) {
  if (const auto* o = As<CEntityAttribute_Separator>(other)) {
    SEPARATOR_DEFAULT = o->SEPARATOR_DEFAULT;
    SEPARATOR_USEDEFAULT = o->SEPARATOR_USEDEFAULT;
  }
}

BOOL CEntityAttribute_StepRelationShipMenu::UpdateValue() {
  if (!m_pEditor) return FALSE;
  m_pEditor->SaveControls();
  const BOOL editable = m_pEditor->GetStepAllowEdit();
  const int n = m_pEditor->GetStepCount();
  CString value;
  int hasValue = 1;
  // There are always five slots: used ones are written as [text]<title> and the rest as []<>. Two
  // steps holding A and B under titles T1 and T2 give [A]<T1>[B]<T2>[]<>[]<>[]<>. If every used
  // text is empty, the value is cleared and counted as none.
  if (n >= 1 && n <= 5) {
    bool allEmpty = true;
    for (int i = 0; i < 5; ++i) {
      if (i < n) {
        CString text = m_pEditor->GetStepText(i, editable);
        if (!text.IsEmpty()) allEmpty = false;
        value += u"[" + text + u"]<" + m_pEditor->GetStepTitle(i) + u">";
      } else {
        value += u"[]<>";
      }
    }
    if (allEmpty) {
      value.Empty();
      hasValue = 0;
    }
  }
  // The check covers the titles as well, so an apostrophe in a step title refuses the whole value.
  if (RefuseApostrophe(value)) return FALSE;
  m_strValue = value;
  m_bHasValue = hasValue;
  return TRUE;
}

void CEntityAttribute_StepRelationShipMenu::CopySettingsFrom(const CEntityAttribute& other) {
  if (const auto* o = As<CEntityAttribute_StepRelationShipMenu>(other)) {
    m_Items.Copy(o->m_Items);
    STEPRELATIONSHIPMENU_ALLOWEDIT = o->STEPRELATIONSHIPMENU_ALLOWEDIT;
    STEPRELATIONSHIPMENU_TOTALSTEP = o->STEPRELATIONSHIPMENU_TOTALSTEP;
    // All five titles are copied, whatever the step total.
    for (int i = 0; i < 5; ++i) STEPRELATIONSHIPMENU_STEPTITLE[i] = o->STEPRELATIONSHIPMENU_STEPTITLE[i];
  }
}
