// What every attribute kind dialog shares: a working copy of its kind, name
// and note, the entry modes behind "数据录入设置", icon OK and Cancel, and the
// checks made only when OK is pressed.
#pragma once

#include <memory>

#include "EntityAttribute.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CAttributeKindDlg : public CDialog {
 public:
  CAttributeKindDlg(UINT templateId, int kind, CWnd* parent);

  // The working copy; the caller assigns an attribute of the kind to it
  // before DoModal and takes it back after OK.
  CEntityAttribute& WorkingCopy() { return *m_pAttribute; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnDataInput();

  CString m_strName;
  CString m_strNote;
  int m_nEnterCreate = 0;
  int m_nEnterUpdate = 0;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  // The kind's fields into the members, before they are shown.
  virtual void LoadKind() {}
  // The kind's checks at OK, in order; FALSE after the message and focus.
  virtual BOOL CheckKind() { return TRUE; }
  // The kind's fields into the working copy at OK.
  virtual void StoreKind() {}
  virtual BOOL HasEntryModes() const { return TRUE; }
  // The message box of a failed check, focus to the control.
  BOOL Refuse(const char16_t* text, int focusId);

  std::shared_ptr<CEntityAttribute> m_pAttribute;
  int m_nKind;
  DECLARE_MESSAGE_MAP()
};

// A kind dialog of the code (0 to 7) with a new working copy; null for any
// other code.
std::unique_ptr<CAttributeKindDlg> CreateAttributeKindDlg(int kind, CWnd* parent);

// Numbers typed as text, read as the old C runtime does: leading blanks
// skipped, the leading numeric part taken, 0 when there is none.
int LenientInt(const CString& text);
double LenientDouble(const CString& text);
