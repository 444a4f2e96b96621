/*
 * Runs the steps every kind dialog shares around a working copy made by CreateByType. OnInitDialog
 * moves the copy's name, note and entry modes into members, and LoadKind adds the kind's own
 * fields before they are shown. OnOK trims and checks the name and runs CheckKind; only then does
 * it write the members back and call StoreKind for the kind's fields. CreateAttributeKindDlg picks
 * the derived dialog for a kind code.
 */
#include "AttributeKindDlg.h"

#include "DataInputSetDlg.h"
#include "EntityAttributeDateTimeDlg.h"
#include "EntityAttributeFileDlg.h"
#include "EntityAttributeMenuDlg.h"
#include "EntityAttributeNumericDlg.h"
#include "EntityAttributeStepRelationshipMenuDlg.h"
#include "EntityAttributeTextDlg.h"
#include "MainFrame.h"
#include "platform/Numbers.h"
#include "res/LexicorResource.h"

int LenientInt(const CString& text) { return _ttoi(text.GetString()); }
double LenientDouble(const CString& text) { return _tstof(text.GetString()); }

BEGIN_MESSAGE_MAP(CAttributeKindDlg, CDialog)
ON_BN_CLICKED(IDC_DATA_INPUT, OnDataInput)
END_MESSAGE_MAP()

CAttributeKindDlg::CAttributeKindDlg(UINT templateId, int kind, CWnd* parent)
    : CDialog(templateId, parent), m_pAttribute(CEntityAttribute::CreateByType(kind)), m_nKind(kind) {}

void CAttributeKindDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_ATTRIBUTE_NAME, m_strName);
  DDX_Text(dx, IDC_ATTRIBUTE_NOTE, m_strNote);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CAttributeKindDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(IDI_OK, g_nIconWidth, g_nIconHeight);
  m_btnCancel.SetIcon(IDI_CANCEL, g_nIconWidth, g_nIconHeight);
  // These are read here, so the caller's Assign into the working copy must come before DoModal.
  m_strName = m_pAttribute->strName;
  m_strNote = m_pAttribute->strNote;
  m_nEnterCreate = m_pAttribute->nEnterCreate;
  m_nEnterUpdate = m_pAttribute->nEnterUpdate;
  LoadKind();
  UpdateData(FALSE);
  return TRUE;
}

void CAttributeKindDlg::OnDataInput() {
  CDataInputSetDlg dlg(this);
  dlg.m_nEnterCreate = m_nEnterCreate;
  dlg.m_nEnterUpdate = m_nEnterUpdate;
  if (dlg.DoModal() != IDOK) return;
  // Kept in the dialog; they reach the working copy only with OK.
  m_nEnterCreate = dlg.m_nEnterCreate;
  m_nEnterUpdate = dlg.m_nEnterUpdate;
}

// Returns FALSE so that a CheckKind can end with return Refuse(...).
BOOL CAttributeKindDlg::Refuse(const char16_t* text, int focusId) {
  MessageBox(text, _T("提示"), MB_OK | MB_ICONEXCLAMATION);
  if (CWnd* control = GetDlgItem(focusId)) control->SetFocus();
  return FALSE;
}

void CAttributeKindDlg::OnOK() {
  UpdateData(TRUE);
  // The name is trimmed first, so a name of only blanks counts as empty and the stored name has no
  // outer blanks.
  m_strName.Trim();
  if (m_strName.IsEmpty()) {
    Refuse(_T("名称不能为空，请重新输入！"), IDC_ATTRIBUTE_NAME);
    return;
  }
  // A failed check leaves the dialog open and the working copy untouched.
  if (!CheckKind()) return;
  m_pAttribute->strName = m_strName;
  m_pAttribute->strNote = m_strNote;
  // A kind that answers FALSE keeps the working copy's entry modes as they were.
  if (HasEntryModes()) {
    m_pAttribute->nEnterCreate = m_nEnterCreate;
    m_pAttribute->nEnterUpdate = m_nEnterUpdate;
  }
  // Set from the dialog's kind because date and time share one class, so only the type code tells
  // them apart.
  m_pAttribute->nType = m_nKind;
  StoreKind();
  EndDialog(IDOK);
}

std::unique_ptr<CAttributeKindDlg> CreateAttributeKindDlg(int kind, CWnd* parent) {
  switch (kind) {
    case ATTRIBUTE_KIND_MENU:
      return std::make_unique<CEntityAttributeMenuDlg>(parent);
    case ATTRIBUTE_KIND_NUMERIC:
      return std::make_unique<CEntityAttributeNumericDlg>(parent);
    case ATTRIBUTE_KIND_TEXT:
      return std::make_unique<CEntityAttributeTextDlg>(parent);
    case ATTRIBUTE_KIND_DATE:
      return std::make_unique<CEntityAttributeDateDlg>(parent);
    case ATTRIBUTE_KIND_TIME:
      return std::make_unique<CEntityAttributeTimeDlg>(parent);
    case ATTRIBUTE_KIND_FILE:
      return std::make_unique<CEntityAttributeFileDlg>(parent);
    case ATTRIBUTE_KIND_SEPARATOR:
      return std::make_unique<CEntityAttributeSeparatorDlg>(parent);
    case ATTRIBUTE_KIND_STEPMENU:
      return std::make_unique<CEntityAttributeStepRelationshipMenuDlg>(parent);
    default:
      return nullptr;
  }
}
