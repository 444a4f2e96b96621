// One block definition of a DXF drawing, holding its records until the
// import ends; inserts copy them into colour groups.
#pragma once

#include <memory>
#include <vector>

#include "cartwell/Map_DXFTemData.h"

// Keeps a block's records in five lists by record type, each entry held by a unique_ptr, so the
// records go when the block is destroyed.
class CMap_DXFBlock : public CObject {
 public:
  // The colour starts from the constructor argument and can be replaced later through SetColor.
  CMap_DXFBlock(const CString& name, int color) : m_strName(name), m_nColor(color) {}
  ~CMap_DXFBlock() override = default;
  CString GetBlockName() const { return m_strName; }
  int GetColor() const { return m_nColor; }
  void SetColor(int color) { m_nColor = color; }
  // The overload picks the list by the record's type; each record lands in exactly one of the five
  // lists.
  int AddData(CMap_DXFPointTemData* p);
  int AddData(CMap_DXFLineTemData* p);
  int AddData(CMap_DXFPlaneTemData* p);
  int AddData(CMap_DXFTextTemData* p);
  int AddData(CMap_DXFEllipseTemData* p);

  // The lists are handed out by const reference for walking without taking ownership; they last
  // only as long as the block, which ends with the import, so they must not be kept past it.
  const std::vector<std::unique_ptr<CMap_DXFPointTemData>>& Points() const { return m_Points; }
  const std::vector<std::unique_ptr<CMap_DXFLineTemData>>& Lines() const { return m_Lines; }
  const std::vector<std::unique_ptr<CMap_DXFPlaneTemData>>& Planes() const { return m_Planes; }
  const std::vector<std::unique_ptr<CMap_DXFTextTemData>>& Texts() const { return m_Texts; }
  const std::vector<std::unique_ptr<CMap_DXFEllipseTemData>>& Ellipses() const { return m_Ellipses; }

 private:
  CString m_strName;
  int m_nColor;
  std::vector<std::unique_ptr<CMap_DXFPointTemData>> m_Points;
  std::vector<std::unique_ptr<CMap_DXFLineTemData>> m_Lines;
  std::vector<std::unique_ptr<CMap_DXFPlaneTemData>> m_Planes;
  std::vector<std::unique_ptr<CMap_DXFTextTemData>> m_Texts;
  std::vector<std::unique_ptr<CMap_DXFEllipseTemData>> m_Ellipses;
};
