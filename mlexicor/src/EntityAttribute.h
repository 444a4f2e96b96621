// An attribute definition of the editor's dictionary: the common part and
// one class per kind. The kind lives in the type field; readers, writers and
// dialogs switch on it. Date and time share one class.
#pragma once

#include <memory>

#include "platform/afx.h"

enum {
  ATTRIBUTE_KIND_MENU = 0,
  ATTRIBUTE_KIND_NUMERIC = 1,
  ATTRIBUTE_KIND_TEXT = 2,
  ATTRIBUTE_KIND_DATE = 3,
  ATTRIBUTE_KIND_TIME = 4,
  ATTRIBUTE_KIND_FILE = 5,
  ATTRIBUTE_KIND_SEPARATOR = 6,
  ATTRIBUTE_KIND_STEPMENU = 7,
};

// Entry modes of an attribute.
enum { ENTER_MODE_NORMAL = 0, ENTER_MODE_REQUIRED = 1, ENTER_MODE_FORBIDDEN = 2 };

// One cascading-menu entry: at level 'nStep' under the entries of the level
// before whose value is 'strParent'.
struct StepMenuItem {
  CString strParent;
  CString strValue;
  int nStep = 0;
};

class CEntityAttribute {
 public:
  CEntityAttribute() = default;
  virtual ~CEntityAttribute() = default;

  int GetType() const { return nType; }
  CString GetName() const { return strName; }

  // A new definition of the kind's class with its defaults and the type set;
  // null for a code outside 0 to 7.
  static std::shared_ptr<CEntityAttribute> CreateByType(int type);
  // A new object of the same class holding a copy of every field.
  std::shared_ptr<CEntityAttribute> Clone() const;
  // Copies every field of a definition of the same kind (item arrays
  // element by element); FALSE, changing nothing, across kinds.
  BOOL Assign(const CEntityAttribute& other);

  CString strName;
  int nType = 0;
  CString strNote;
  int nEnterCreate = ENTER_MODE_NORMAL;
  int nEnterUpdate = ENTER_MODE_NORMAL;

 protected:
  CEntityAttribute(const CEntityAttribute&) = default;
  CEntityAttribute& operator=(const CEntityAttribute&) = default;
  virtual std::shared_ptr<CEntityAttribute> CloneSelf() const;
  virtual void AssignKind(const CEntityAttribute& other) { (void)other; }
};

class CEntityAttribute_Menu : public CEntityAttribute {
 public:
  CEntityAttribute_Menu() { nType = ATTRIBUTE_KIND_MENU; }
  CStringArray arrItems;
  CString strDefault;
  int bUseDefault = 0;
  int bAllowEdit = 0;

 protected:
  std::shared_ptr<CEntityAttribute> CloneSelf() const override;
  void AssignKind(const CEntityAttribute& other) override;
};

class CEntityAttribute_Numeric : public CEntityAttribute {
 public:
  CEntityAttribute_Numeric() { nType = ATTRIBUTE_KIND_NUMERIC; }
  int nDecimalDigits = 3;
  int bUseMin = 0;
  double dMin = 0.0;
  int bUseMax = 0;
  double dMax = 0.0;
  int bUseDefault = 0;
  double dDefault = 0.0;
  CString strUnit;
  int bAutoIncrease = 0;
  double dStep = 1.0;

 protected:
  std::shared_ptr<CEntityAttribute> CloneSelf() const override;
  void AssignKind(const CEntityAttribute& other) override;
};

class CEntityAttribute_Text : public CEntityAttribute {
 public:
  CEntityAttribute_Text() { nType = ATTRIBUTE_KIND_TEXT; }
  int nLength = 100;
  int bUseDefault = 0;
  CString strDefault;
  int bAutoIncrease = 0;
  int nStep = 1;

 protected:
  std::shared_ptr<CEntityAttribute> CloneSelf() const override;
  void AssignKind(const CEntityAttribute& other) override;
};

class CEntityAttribute_DateTime : public CEntityAttribute {
 public:
  CEntityAttribute_DateTime() { nType = ATTRIBUTE_KIND_DATE; }
  int nFormat = 0;
  int bAutoGetCreate = 1;
  int bAutoGetUpdate = 0;

 protected:
  std::shared_ptr<CEntityAttribute> CloneSelf() const override;
  void AssignKind(const CEntityAttribute& other) override;
};

class CEntityAttribute_File : public CEntityAttribute {
 public:
  CEntityAttribute_File() { nType = ATTRIBUTE_KIND_FILE; }
  CString strFileName;

 protected:
  std::shared_ptr<CEntityAttribute> CloneSelf() const override;
  void AssignKind(const CEntityAttribute& other) override;
};

class CEntityAttribute_Separator : public CEntityAttribute {
 public:
  CEntityAttribute_Separator() { nType = ATTRIBUTE_KIND_SEPARATOR; }
  CString strDefault;
  int bUseDefault = 0;

 protected:
  std::shared_ptr<CEntityAttribute> CloneSelf() const override;
  void AssignKind(const CEntityAttribute& other) override;
};

class CEntityAttribute_StepRelationShipMenu : public CEntityAttribute {
 public:
  CEntityAttribute_StepRelationShipMenu() { nType = ATTRIBUTE_KIND_STEPMENU; }
  CArray<StepMenuItem, const StepMenuItem&> arrItems;
  int bAllowEdit = 1;
  int nTotalStep = 5;
  CString strStepTitle[5];

 protected:
  std::shared_ptr<CEntityAttribute> CloneSelf() const override;
  void AssignKind(const CEntityAttribute& other) override;
};
