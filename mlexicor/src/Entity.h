// A feature definition of the editor's dictionary: name, note, geometry
// type, the three style records, two label attribute names and the ordered
// attribute definitions.
#pragma once

#include <memory>
#include <vector>

#include "EntityAttribute.h"
#include "platform/afx.h"

struct EntityStylePoint {
  CString strFontName;
  int nIndex;
  COLORREF clrPoint;
  int nSize;
};

struct EntityStyleLine {
  int nStyle;  // 0 solid, 1 dashed
  COLORREF clrLine;
  int nWidth;
};

struct EntityStylePlane {
  int nOutlineStyle;  // 0 solid, 1 dashed
  COLORREF clrOutline;
  int nOutlineWidth;
  int nFillStyle;  // 0 filled with clrFill, 1 none
  COLORREF clrFill;
};

class CEntity {
 public:
  CEntity() { ResetDefaults(); }
  CEntity(const CEntity& other) { *this = other; }
  virtual ~CEntity() = default;

  // Name, note, type and styles to the defaults; labels and attributes stay.
  void ResetDefaults();
  // Copies every field; the attributes as definitions of their own, so that
  // an edit through one feature never changes another.
  CEntity& operator=(const CEntity& other);

  int GetAttributeCount() const { return static_cast<int>(m_Attributes.size()); }
  std::shared_ptr<CEntityAttribute> GetAttribute(int index) const;
  void AddAttribute(std::shared_ptr<CEntityAttribute> attribute);
  BOOL RemoveAttribute(int index);
  // Exchanges the attributes at index and index + 1.
  BOOL SwapAttributes(int index);

  CString strName;
  CString strNote;
  int nType = 0;  // 0 point, 1 line, 2 area
  EntityStylePoint StylePoint;
  EntityStyleLine StyleLine;
  EntityStylePlane StylePlane;
  CString strLabel1;
  CString strLabel2;
  std::vector<std::shared_ptr<CEntityAttribute>> m_Attributes;
};
