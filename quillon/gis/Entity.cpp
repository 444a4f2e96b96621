#include "gis/Entity.h"

CEntity::~CEntity() {
  for (INT_PTR i = 0; i < m_Attributes.GetSize(); ++i) delete m_Attributes[i];
  for (INT_PTR i = 0; i < m_Vertices.GetSize(); ++i) {
    if (m_Vertices[i]) delete m_Vertices[i]->pGPSCoordinate;
    delete m_Vertices[i];
  }
}
