// A feature type of the dictionary, or a collected feature.
#pragma once

#include <cstdint>

#include "platform/afx.h"
#include "gis/EntityAttribute.h"
#include "project/PointData.h"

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

class CEntity {
 public:
  CEntity() = default;
  virtual ~CEntity();
  CEntity(const CEntity&) = delete;
  CEntity& operator=(const CEntity&) = delete;

  EntityIndexData m_Head;
  CString LABEL1;
  CString LABEL2;
  // Owned.
  CArray<CEntityAttribute*, CEntityAttribute*> m_Attributes;
  CArray<PointGPSData*, PointGPSData*> m_Vertices;
};
