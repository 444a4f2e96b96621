// One colour group of a DXF drawing: every drawable entity of one colour
// index, drawn with one pen and one brush.
#pragma once

#include <memory>
#include <vector>

#include "cartwell/Map_DXFData.h"

class CMap_DXFLayer : public CObject {
 public:
  explicit CMap_DXFLayer(int color) : m_nColor(color) {}
  ~CMap_DXFLayer() override = default;
  int GetLayerName() const { return m_nColor; }
  void SetConvert(CMapConvert* convert) { m_pConvert = convert; }
  // The group owns what it is given; 0 for a null pointer.
  int AddData(CMap_DXFPointData* p);
  int AddData(CMap_DXFLineData* p);
  int AddData(CMap_DXFPlaneData* p);
  int AddData(CMap_DXFTextData* p);
  int AddData(CMap_DXFEllipseData* p);
  void Draw(CDC* dc, unsigned long background) const;

  const std::vector<std::unique_ptr<CMap_DXFPointData>>& Points() const { return m_Points; }
  const std::vector<std::unique_ptr<CMap_DXFLineData>>& Lines() const { return m_Lines; }
  const std::vector<std::unique_ptr<CMap_DXFPlaneData>>& Planes() const { return m_Planes; }
  const std::vector<std::unique_ptr<CMap_DXFTextData>>& Texts() const { return m_Texts; }
  const std::vector<std::unique_ptr<CMap_DXFEllipseData>>& Ellipses() const { return m_Ellipses; }
  // Stored vertices of every entity (the import's memory budget).
  size_t VertexCount() const;

  // The screen colour of an AutoCAD colour index: colour 256 (by layer on a
  // layer the table lacks) shows as 7; indices outside 0..256 are not drawn.
  static bool ColorOf(int index, COLORREF* color);

 private:
  int m_nColor;
  CMapConvert* m_pConvert = nullptr;
  int m_nPenWidth = 0;
  int m_nPenStyle = 0;
  std::vector<std::unique_ptr<CMap_DXFPointData>> m_Points;
  std::vector<std::unique_ptr<CMap_DXFLineData>> m_Lines;
  std::vector<std::unique_ptr<CMap_DXFPlaneData>> m_Planes;
  std::vector<std::unique_ptr<CMap_DXFTextData>> m_Texts;
  std::vector<std::unique_ptr<CMap_DXFEllipseData>> m_Ellipses;
};
