// One typed attribute of a feature type, and in a feature its value. The
// kind is carried in the head's ATTRIBUTE_TYPE; one class per kind adds the
// settings the dictionary gives it (date and time share one class).
#pragma once

#include "platform/afx.h"

class CEntityAttributeEditor;

enum {
  ATTRIBUTE_TYPE_MENU = 0,
  ATTRIBUTE_TYPE_NUMERIC = 1,
  ATTRIBUTE_TYPE_TEXT = 2,
  ATTRIBUTE_TYPE_DATE = 3,
  ATTRIBUTE_TYPE_TIME = 4,
  ATTRIBUTE_TYPE_FILE = 5,
  ATTRIBUTE_TYPE_SEPARATOR = 6,
  ATTRIBUTE_TYPE_STEPMENU = 7,
};

struct AttributeHead {
  CString ATTRIBUTE_NAME;
  int ATTRIBUTE_TYPE = 0;
  CString ATTRIBUTE_NOTE;
  int ATTRIBUTE_ENTER_CREATE = 0;
  int ATTRIBUTE_ENTER_UPDATE = 0;
};

// One item of a cascaded list, offered at Step under the item of the step
// before whose text is Parent (empty at step 1).
struct StepMenuItem {
  CString Parent;
  CString Text;
  int Step = 0;
};

class CEntityAttribute {
 public:
  CEntityAttribute();
  virtual ~CEntityAttribute();
  CEntityAttribute(const CEntityAttribute&) = delete;
  CEntityAttribute& operator=(const CEntityAttribute&) = delete;

  // Takes the value from the editor; FALSE without an editor or when the
  // value is refused (the value then stays as it was).
  virtual BOOL UpdateValue() { return FALSE; }

  CString GetName() const { return m_Head.ATTRIBUTE_NAME; }
  int GetType() const { return m_Head.ATTRIBUTE_TYPE; }
  CString GetValue() const { return m_bHasValue ? m_strValue : CString(); }
  void SetValue(const CString& value) {
    m_strValue = value;
    m_bHasValue = 1;
  }
  // "" or the prompt naming this attribute as required and empty.
  CString GetMissingText(BOOL update) const;

  // A new attribute of the class for the kind (the base class for kinds
  // outside 0 to 7) with the kind's defaults and the type set.
  static CEntityAttribute* CreateByType(int type);
  // A new object of this attribute's class with its head and settings (no
  // value, no editor): a stored feature is rebuilt on its type's definitions.
  CEntityAttribute* CopyDefinition() const;

  // Owned; deleted with the attribute or when another one is set.
  void SetEditor(CEntityAttributeEditor* editor);
  CEntityAttributeEditor* GetEditor() const { return m_pEditor; }

  AttributeHead m_Head;
  CEntityAttributeEditor* m_pEditor = nullptr;
  int m_nRowHeight;
  int m_bHasValue = 0;
  CString m_strValue;

 protected:
  // Copies the kind settings; the classes override it for their own.
  virtual void CopySettingsFrom(const CEntityAttribute& other) { (void)other; }
  // Reads the editor's box and stores it, refusing an apostrophe.
  BOOL StoreCheckedText(const CString& text);
};

class CEntityAttribute_Menu : public CEntityAttribute {
 public:
  BOOL UpdateValue() override;
  CStringArray MENU_ARRAY;
  CString MENU_DEFAULT;
  int MENU_USEDEFAULT = 0;
  int MENU_ALLOWEDIT = 0;

 protected:
  void CopySettingsFrom(const CEntityAttribute& other) override;
};

class CEntityAttribute_Numeric : public CEntityAttribute {
 public:
  BOOL UpdateValue() override;
  int NUMERIC_DECIMALDIGITS = 3;
  int NUMERIC_USEMIN = 0;
  double NUMERIC_MIN = 0.0;
  int NUMERIC_USEMAX = 0;
  double NUMERIC_MAX = 0.0;
  int NUMERIC_USEDEFAULT = 0;
  double NUMERIC_DEFAULT = 0.0;
  CString NUMERIC_UNIT;
  int NUMERIC_AUTOINCREASE = 0;
  double NUMERIC_AUTOINCREASE_SETP = 1.0;

 protected:
  void CopySettingsFrom(const CEntityAttribute& other) override;
};

class CEntityAttribute_Text : public CEntityAttribute {
 public:
  BOOL UpdateValue() override;
  int TEXT_LENGTH = 100;
  int TEXT_USEDEFAULT = 0;
  CString TEXT_DEFAULT;
  int TEXT_AUTOINCREASE = 0;
  int TEXT_AUTOINCREASE_SETP = 1;

 protected:
  void CopySettingsFrom(const CEntityAttribute& other) override;
};

// Date (type 3) and time (type 4): the time settings live in the same fields.
class CEntityAttribute_DateTime : public CEntityAttribute {
 public:
  BOOL UpdateValue() override;
  int DATE_FORMAT = 0;
  int DATE_AUTOGET_CREATE = 1;
  int DATE_AUTOGET_UPDATE = 0;

 protected:
  void CopySettingsFrom(const CEntityAttribute& other) override;
};

class CEntityAttribute_File : public CEntityAttribute {
 public:
  BOOL UpdateValue() override;
  CString FILE_FILENAME;

 protected:
  void CopySettingsFrom(const CEntityAttribute& other) override;
};

class CEntityAttribute_Separator : public CEntityAttribute {
 public:
  BOOL UpdateValue() override { return TRUE; }
  CString SEPARATOR_DEFAULT;
  int SEPARATOR_USEDEFAULT = 0;

 protected:
  void CopySettingsFrom(const CEntityAttribute& other) override;
};

class CEntityAttribute_StepRelationShipMenu : public CEntityAttribute {
 public:
  BOOL UpdateValue() override;
  CArray<StepMenuItem, const StepMenuItem&> m_Items;
  int STEPRELATIONSHIPMENU_ALLOWEDIT = 1;
  int STEPRELATIONSHIPMENU_TOTALSTEP = 5;
  CString STEPRELATIONSHIPMENU_STEPTITLE[5];

 protected:
  void CopySettingsFrom(const CEntityAttribute& other) override;
};
