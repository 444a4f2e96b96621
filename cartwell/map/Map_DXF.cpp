/*
 * Collects the entities that the DXF reader reports through dxflib callbacks on this object into
 * layer groups keyed by resolved colour, plus named blocks that are filled while a block
 * definition is open. Open only scans the file's extents. Import parses the file, then flushes any
 * pending spline and drops the block definitions. Layer colours go into m_LayerTable by layer
 * name, and entity colour 256 resolves through that table. Draw paints the groups in the order
 * they were created.
 */
#include "cartwell/Map_DXF.h"

#include "cartwell/MapConvert.h"
#include "platform/Gdi.h"

CMap_DXF::CMap_DXF() { Release(); }

CMap_DXF::~CMap_DXF() { Release(); }

void CMap_DXF::Release() {
  m_dMinNorth = m_dMinEast = m_dMaxNorth = m_dMaxEast = 0.0;
  m_MTextBytes.clear();
  m_strDimBlk.Empty();
  m_dDimTxtHigh = 0.0;
  // Unfinished records are freed here rather than forgotten.
  m_pCurPolyline.reset();
  m_pCurLoop.reset();
  m_pCurSpline.reset();
  m_bRepeatFirstVertex = false;
  m_nLeaderVertexCount = 0;
  m_nHatchEdgeCount = 0;
  m_nInsertVertices = 0;
  m_pActiveLayer = nullptr;
  m_pActiveBlock = nullptr;
  m_Layers.clear();
  m_Blocks.clear();
  m_MapItem.Format = 3;
  m_MapItem.Style = 0;
  m_MapItem.Size = 1;
  m_MapItem.clrOutLine = 0;
  m_MapItem.clrFill = 0;
  m_MapItem.clrText = 0;
  m_MapItem.DisplayField = -1;
  m_MapItem.Visible = 1;
  m_MapItem.Search = 0;
  m_MapItem.Select = 0;
  m_MapItem.SemiTransparence = 0;
  m_MapItem.Reload = 0;
}

BOOL CMap_DXF::Open() {
  Release();
  return m_Reader.ScanExtents(m_MapItem.FullPathName, m_dMinNorth, m_dMinEast, m_dMaxNorth, m_dMaxEast);
}

BOOL CMap_DXF::Import() {
  // A failed import releases everything, including the extents that Open had read.
  if (!m_Reader.Import(m_MapItem.FullPathName, this, m_hProgressWnd)) {
    Release();
    return 0;
  }
  endSpline();
  ClearBlockData();
  return 1;
}

// This always returns 1. The values are those of the last Open, or zeros after a Release.
int CMap_DXF::GetRange(double& minNorth, double& maxNorth, double& minEast, double& maxEast) const {
  minNorth = m_dMinNorth;
  maxNorth = m_dMaxNorth;
  minEast = m_dMinEast;
  maxEast = m_dMaxEast;
  return 1;
}

void CMap_DXF::SetMapItem(MapConfigItem item) {
  // The style chosen at import time survives any new settings item.
  const int style = m_MapItem.Style;
  m_MapItem = item;
  m_MapItem.Style = style;
}

void CMap_DXF::ClearBlockData() {
  m_pActiveBlock = nullptr;
  m_Blocks.clear();
}

void CMap_DXF::Draw(CDC* dc) {
  if (!dc || !m_pConvert || !m_MapItem.Visible) return;
  // Circles and ellipses are outlines; the brush is left selected.
  dc->SelectStockObject(NULL_BRUSH);
  for (const auto& group : m_Layers) group->Draw(dc, m_pConvert->GetGraphPar().BackGroundColor);
}

int CMap_DXF::GetLayerColor(const CString& name, int* color) const {
  auto it = m_LayerTable.find(std::u16string(name.GetString(), static_cast<size_t>(name.GetLength())));
  // On a miss, *color is left untouched; ResolveColor relies on this to keep 256 for an unknown
  // layer.
  if (it == m_LayerTable.end()) return 0;
  *color = it->second;
  return 1;
}

void CMap_DXF::addLayer(const DL_LayerData& data) {
  // By block and by layer make no sense for a layer: shown as white.
  int color = attributes.getColor();
  if (color == 0 || color == 256) color = 7;
  if (data.off && color > 0) color = -color;
  const CString name = m_Reader.Decode(data.name);
  m_LayerTable[std::u16string(name.GetString(), static_cast<size_t>(name.GetLength()))] = color;
}

int CMap_DXF::ResolveColor(int raw, const CString& layer) const {
  // By-layer colour takes the layer's entry, or stays 256 when the layer is unknown. Colour 0
  // becomes 7, and any other value passes through unchanged.
  if (raw == 256) {
    int color = 256;
    GetLayerColor(layer, &color);
    return color;
  }
  if (raw == 0) return 7;
  return raw;
}

CMap_DXFLayer* CMap_DXF::GetActiveLayer(int color) {
  // The last group used is checked first. A colour with no group yet gets a new one, which is
  // given the converter and drawn after every existing group.
  if (m_pActiveLayer && m_pActiveLayer->GetLayerName() == color) return m_pActiveLayer;
  for (const auto& group : m_Layers) {
    if (group->GetLayerName() == color) {
      m_pActiveLayer = group.get();
      return m_pActiveLayer;
    }
  }
  m_Layers.push_back(std::make_unique<CMap_DXFLayer>(color));
  m_pActiveLayer = m_Layers.back().get();
  m_pActiveLayer->SetConvert(m_pConvert);
  return m_pActiveLayer;
}

CMap_DXFBlock* CMap_DXF::GetBlock(const CString& name) const {
  for (const auto& block : m_Blocks)
    if (block->GetBlockName().CompareNoCase(name.GetString()) == 0) return block.get();
  return nullptr;
}

void CMap_DXF::addBlock(const DL_BlockData& data) {
  endSpline();
  const CString name = m_Reader.Decode(data.name);
  CString lower = name;
  lower.MakeLower();
  // Model and paper space are the drawing itself.
  for (const char16_t* space : {u"*paper_space0", u"*paper_space", u"*model_space", u"$paper_space0", u"$paper_space",
                                u"$model_space"})
    if (lower == space) return;
  // A block opened while another is still active is not recorded.
  if (m_pActiveBlock) return;
  if (name == u"t1") return;
  m_Blocks.push_back(std::make_unique<CMap_DXFBlock>(name, RawColor()));
  m_pActiveBlock = m_Blocks.back().get();
}

void CMap_DXF::endBlock() {
  endSpline();
  m_pActiveBlock = nullptr;
}

void CMap_DXF::setVariableDouble(const std::string& key, double value, int) {
  // Only $DIMTXT is used; it becomes the text height for angular dimension labels.
  if (key == "$DIMTXT") SetDimTxtHigh(value);
}

void CMap_DXF::EntityReported(const DxfEntityGroups& groups) {
  // dxflib reports no callback at all for dimensions of type 7.
  if (groups.type == "DIMENSION" && (groups.code70 & 7) == 7) addDimensionInsert(m_strDimBlk);
}
