// A feature type of the dictionary, or a collected or stored feature: the
// same class serves both.
#pragma once

#include <cstdint>

#include "cartwell/RangeData.h"
#include "gis/EntityAttribute.h"
#include "platform/afx.h"
#include "project/PointData.h"

class CDC;
class CMapConvert;

struct EntityIndexData {
  std::int32_t EntityID = 0;
  CString EntityName;
  CString Note;
  std::int32_t Type = 0;  // 0 point, 1 line, 2 area
  CString LabelValue1;
  CString LabelValue2;
  double Perimeter = 0.0;
  double Area = 0.0;
};

struct EntityStylePoint {
  CString strFontName = u"Plexaro Default Symbol";
  int nIndex = 0;
  COLORREF clrPoint = 13111205;  // RGB 165, 15, 200
  int nSize = 12;
};

struct EntityStyleLine {
  int nStyle = 0;
  COLORREF clrLine = 4966415;  // RGB 15, 200, 75
  int nWidth = 1;
};

struct EntityStylePlane {
  int nOutlineStyle = 0;
  COLORREF clrOutline = 0xFF00FF;
  int nOutlineWidth = 1;
  int nFillStyle = 0;
  COLORREF clrFill = 0xFFFF00;
};

class CEntity {
 public:
  CEntity() = default;
  virtual ~CEntity();
  CEntity(const CEntity&) = delete;
  CEntity& operator=(const CEntity&) = delete;

  // Smallest and largest x (north) and y (east) over the vertices; all 0
  // without vertices.
  RangeData& GetRange(RangeData& range) const;
  // Plane length of the vertex chain, closed for areas.
  double GetLength() const;
  // Plane area of the closed vertex ring, whatever its direction.
  double GetArea() const;
  // Copies the values of the label attributes into the head; the last
  // attribute of a name wins.
  BOOL UpdateLabelValues();
  // The vertex chain with its numbers.
  void DrawVertices(CDC* dc, CMapConvert* convert) const;
  // Only the newest segment and the newest vertex number.
  void DrawLastSegment(CDC* dc, CMapConvert* convert) const;

  EntityIndexData m_Head;
  EntityStylePoint StylePoint;
  EntityStyleLine StyleLine;
  EntityStylePlane StylePlane;
  CString LABEL1;
  CString LABEL2;
  // Owned.
  CArray<CEntityAttribute*, CEntityAttribute*> m_Attributes;
  CArray<PointGPSData*, PointGPSData*> m_Vertices;
  // Texts of required attributes left empty, for the missing-value prompt.
  CStringArray m_PromptTexts;
  // Non-zero while attribute entry changes a stored feature.
  int m_nUpdateMode = 0;
};
