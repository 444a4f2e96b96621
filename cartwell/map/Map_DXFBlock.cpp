/*
 * A block owns the template entities added to it, kept in one list per kind. A null pointer is
 * refused with 0; otherwise the block takes ownership and returns 1.
 */
#include "cartwell/Map_DXFBlock.h"

namespace {
template <typename T>
int Append(std::vector<std::unique_ptr<T>>& list, T* p) {
  if (!p) return 0;
  list.emplace_back(p);
  return 1;
}
}  // namespace

int CMap_DXFBlock::AddData(CMap_DXFPointTemData* p) { return Append(m_Points, p); }
int CMap_DXFBlock::AddData(CMap_DXFLineTemData* p) { return Append(m_Lines, p); }
int CMap_DXFBlock::AddData(CMap_DXFPlaneTemData* p) { return Append(m_Planes, p); }
int CMap_DXFBlock::AddData(CMap_DXFTextTemData* p) { return Append(m_Texts, p); }
int CMap_DXFBlock::AddData(CMap_DXFEllipseTemData* p) { return Append(m_Ellipses, p); }
