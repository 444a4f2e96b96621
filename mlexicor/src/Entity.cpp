/*
 * Holds a feature definition and its ordered attributes, and gives each copy of a feature
 * attributes of its own through Clone. Index-based access checks bounds and reports failure by
 * returning null or FALSE.
 */
#include "Entity.h"

void CEntity::ResetDefaults() {
  strName.Empty();
  strNote.Empty();
  nType = 0;
  StylePoint = {u"Plexaro Default Symbol", 0, 13111205, 12};
  StyleLine = {0, 4966415, 1};
  StylePlane = {0, 0xFF00FF, 1, 0, 0xFFFF00};
}

CEntity& CEntity::operator=(const CEntity& other) {
  if (&other == this) return *this;
  strName = other.strName;
  strNote = other.strNote;
  nType = other.nType;
  StylePoint = other.StylePoint;
  StyleLine = other.StyleLine;
  StylePlane = other.StylePlane;
  strLabel1 = other.strLabel1;
  strLabel2 = other.strLabel2;
  // Null entries of the source are dropped, so the copy may have fewer attributes than the source.
  std::vector<std::shared_ptr<CEntityAttribute>> copies;
  copies.reserve(other.m_Attributes.size());
  for (const auto& a : other.m_Attributes)
    if (a) copies.push_back(a->Clone());
  m_Attributes = std::move(copies);
  return *this;
}

std::shared_ptr<CEntityAttribute> CEntity::GetAttribute(int index) const {
  if (index < 0 || index >= GetAttributeCount()) return nullptr;
  return m_Attributes[static_cast<size_t>(index)];
}

void CEntity::AddAttribute(std::shared_ptr<CEntityAttribute> attribute) {
  if (attribute) m_Attributes.push_back(std::move(attribute));
}

BOOL CEntity::RemoveAttribute(int index) {
  if (index < 0 || index >= GetAttributeCount()) return FALSE;
  m_Attributes.erase(m_Attributes.begin() + index);
  return TRUE;
}

BOOL CEntity::SwapAttributes(int index) {
  // The last index has no neighbour: with three attributes, index 1 swaps 1 and 2, and index 2
  // returns FALSE.
  if (index < 0 || index + 1 >= GetAttributeCount()) return FALSE;
  std::swap(m_Attributes[static_cast<size_t>(index)], m_Attributes[static_cast<size_t>(index) + 1]);
  return TRUE;
}
