/*
 * Creates, copies and assigns attribute definitions by kind. CreateByType picks the class for a
 * code and stamps the code on it. Clone calls the virtual CloneSelf, which for each kind class
 * makes a default object and fills it through Assign. Assign checks that both sides are the same
 * class, copies the common fields, then lets the virtual AssignKind copy the kind's own fields.
 */
#include "EntityAttribute.h"

#include <typeinfo>

std::shared_ptr<CEntityAttribute> CEntityAttribute::CreateByType(int type) {
  std::shared_ptr<CEntityAttribute> a;
  switch (type) {
    case ATTRIBUTE_KIND_MENU:
      a = std::make_shared<CEntityAttribute_Menu>();
      break;
    case ATTRIBUTE_KIND_NUMERIC:
      a = std::make_shared<CEntityAttribute_Numeric>();
      break;
    case ATTRIBUTE_KIND_TEXT:
      a = std::make_shared<CEntityAttribute_Text>();
      break;
    case ATTRIBUTE_KIND_DATE:
    // Date and time share one class, so only the nType stamped below tells a time attribute from a
    // date one.
    case ATTRIBUTE_KIND_TIME:
      a = std::make_shared<CEntityAttribute_DateTime>();
      break;
    case ATTRIBUTE_KIND_FILE:
      a = std::make_shared<CEntityAttribute_File>();
      break;
    case ATTRIBUTE_KIND_SEPARATOR:
      a = std::make_shared<CEntityAttribute_Separator>();
      break;
    case ATTRIBUTE_KIND_STEPMENU:
      a = std::make_shared<CEntityAttribute_StepRelationShipMenu>();
      break;
    default:
      return nullptr;
  }
  a->nType = type;
  return a;
}

std::shared_ptr<CEntityAttribute> CEntityAttribute::CloneSelf() const {
  // Copies only the common fields; each kind class overrides it.
  return std::shared_ptr<CEntityAttribute>(new CEntityAttribute(*this));
}

std::shared_ptr<CEntityAttribute> CEntityAttribute::Clone() const { return CloneSelf(); }

BOOL CEntityAttribute::Assign(const CEntityAttribute& other) {
  if (&other == this) return TRUE;
  // Compares dynamic classes, so date and time definitions assign to each other and nType is
  // carried over, while any other pair of different kinds is refused.
  if (typeid(other) != typeid(*this)) return FALSE;
  strName = other.strName;
  nType = other.nType;
  strNote = other.strNote;
  nEnterCreate = other.nEnterCreate;
  nEnterUpdate = other.nEnterUpdate;
  // Called only after the class check, which is what lets each AssignKind static_cast the other
  // side to its own class.
  AssignKind(other);
  return TRUE;
}

// Each kind's copy starts from default fields and is filled by Assign, which carries nType, so a
// time attribute clones as a time.
#define KIND_COPY(Class)                                       \
  std::shared_ptr<CEntityAttribute> Class::CloneSelf() const { \
    auto copy = std::make_shared<Class>();                     \
    copy->Assign(*this);                                       \
    return copy;                                               \
  }

KIND_COPY(CEntityAttribute_Menu)
KIND_COPY(CEntityAttribute_Numeric)
KIND_COPY(CEntityAttribute_Text)
KIND_COPY(CEntityAttribute_DateTime)
KIND_COPY(CEntityAttribute_File)
KIND_COPY(CEntityAttribute_Separator)
KIND_COPY(CEntityAttribute_StepRelationShipMenu)

void CEntityAttribute_Menu::AssignKind(const CEntityAttribute& other) {
  const auto& o = static_cast<const CEntityAttribute_Menu&>(other);
  // Copy replaces the whole array, so no items of the old list remain.
  arrItems.Copy(o.arrItems);
  strDefault = o.strDefault;
  bUseDefault = o.bUseDefault;
  bAllowEdit = o.bAllowEdit;
}

void CEntityAttribute_Numeric::AssignKind(const CEntityAttribute& other) {
  const auto& o = static_cast<const CEntityAttribute_Numeric&>(other);
  nDecimalDigits = o.nDecimalDigits;
  bUseMin = o.bUseMin;
  dMin = o.dMin;
  bUseMax = o.bUseMax;
  dMax = o.dMax;
  bUseDefault = o.bUseDefault;
  dDefault = o.dDefault;
  strUnit = o.strUnit;
  bAutoIncrease = o.bAutoIncrease;
  dStep = o.dStep;
}

void CEntityAttribute_Text::AssignKind(const CEntityAttribute& other) {
  const auto& o = static_cast<const CEntityAttribute_Text&>(other);
  nLength = o.nLength;
  bUseDefault = o.bUseDefault;
  strDefault = o.strDefault;
  bAutoIncrease = o.bAutoIncrease;
  nStep = o.nStep;
}

void CEntityAttribute_DateTime::AssignKind(const CEntityAttribute& other) {
  const auto& o = static_cast<const CEntityAttribute_DateTime&>(other);
  nFormat = o.nFormat;
  bAutoGetCreate = o.bAutoGetCreate;
  bAutoGetUpdate = o.bAutoGetUpdate;
}

void CEntityAttribute_File::AssignKind(const CEntityAttribute& other) {
  strFileName = static_cast<const CEntityAttribute_File&>(other).strFileName;
}

void CEntityAttribute_Separator::AssignKind(const CEntityAttribute& other) {
  const auto& o = static_cast<const CEntityAttribute_Separator&>(other);
  strDefault = o.strDefault;
  bUseDefault = o.bUseDefault;
}

void CEntityAttribute_StepRelationShipMenu::AssignKind(const CEntityAttribute& other) {
  const auto& o = static_cast<const CEntityAttribute_StepRelationShipMenu&>(other);
  arrItems.Copy(o.arrItems);
  bAllowEdit = o.bAllowEdit;
  nTotalStep = o.nTotalStep;
  // All five step titles are copied, whatever nTotalStep says.
  for (int i = 0; i < 5; ++i) strStepTitle[i] = o.strStepTitle[i];
}
