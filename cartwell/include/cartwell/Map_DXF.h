// A DXF drawing as a background map layer: dxflib reports the drawing's
// entities through the creation callbacks below, which turn them into colour
// groups of drawable entities in survey axes (x = drawing Y, y = drawing X).
// Block definitions live only while the drawing is imported.
#pragma once

#include <dxflib/dl_creationadapter.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cartwell/DxfGroupReader.h"
#include "cartwell/MapConfigItem.h"
#include "cartwell/Map_DXFBlock.h"
#include "cartwell/Map_DXFLayer.h"
#include "cartwell/Vector.h"

class CDC;
class CMapConvert;

class CMap_DXF : public DL_CreationAdapter {
 public:
  CMap_DXF();
  ~CMap_DXF() override;
  CMap_DXF(const CMap_DXF&) = delete;
  CMap_DXF& operator=(const CMap_DXF&) = delete;

  void Release();
  BOOL Open();
  virtual BOOL Import();
  void StopLoading() { m_Reader.Stop(); }
  // The intersection of the unbounded lines a1-a2 and b1-b2; 0 when parallel.
  static int GetPointOfLineLine(CVector a1, CVector a2, CVector b1, CVector b2, CVector& result);
  int GetLoadPos() const { return m_Reader.GetLoadPos(); }
  int GetLength() const { return m_Reader.GetLength(); }
  // Minimum north, maximum north, minimum east, maximum east.
  int GetRange(double& minNorth, double& maxNorth, double& minEast, double& maxEast) const;
  CString GetFileName() const { return m_MapItem.FullPathName; }
  void Draw(CDC* dc);
  void SetConvert(CMapConvert* convert) { m_pConvert = convert; }
  void SetMapItem(MapConfigItem item);
  MapConfigItem GetMapItem() const { return m_MapItem; }
  void SetProgressHWND(HWND wnd) { m_hProgressWnd = wnd; }
  void ClearBlockData();

  // What the import produced, for whoever inspects a loaded drawing.
  const std::vector<std::unique_ptr<CMap_DXFLayer>>& GetColorGroups() const { return m_Layers; }
  const std::vector<std::unique_ptr<CMap_DXFBlock>>& GetBlocks() const { return m_Blocks; }
  int GetLayerColor(const CString& name, int* color) const;

  // Values the import driver hands over beside the entities.
  virtual void SetDimTxtHigh(double height) { m_dDimTxtHigh = height; }
  virtual void SetDimBlk(const CString& name) { m_strDimBlk = name; }
  virtual int addDimensionInsert(const CString& name);
  // The driver has passed an entity's end to the library.
  void EntityReported(const DxfEntityGroups& groups);

  // dxflib's creation callbacks.
  void addLayer(const DL_LayerData& data) override;
  void addTextStyle(const DL_StyleData& data) override { addStyle(data); }
  virtual void addStyle(const DL_StyleData&) {}
  void addBlock(const DL_BlockData& data) override;
  void endBlock() override;
  void addPoint(const DL_PointData& data) override;
  void addLine(const DL_LineData& data) override;
  void addXLine(const DL_XLineData& data) override;
  void addArc(const DL_ArcData& data) override;
  void addCircle(const DL_CircleData& data) override;
  void addEllipse(const DL_EllipseData& data) override;
  void addPolyline(const DL_PolylineData& data) override;
  void addVertex(const DL_VertexData& data) override;
  void addSpline(const DL_SplineData& data) override;
  void addControlPoint(const DL_ControlPointData& data) override;
  void addKnot(const DL_KnotData&) override {}
  void addInsert(const DL_InsertData& data) override;
  void addTrace(const DL_TraceData&) override {}
  void addSolid(const DL_SolidData& data) override;
  void addMText(const DL_MTextData& data) override;
  void addMTextChunk(const std::string& text) override;
  void addText(const DL_TextData& data) override;
  void addAttribute(const DL_AttributeData& data) override;
  void addDimAlign(const DL_DimensionData& data, const DL_DimAlignedData& edata) override;
  void addDimLinear(const DL_DimensionData& data, const DL_DimLinearData& edata) override;
  void addDimRadial(const DL_DimensionData& data, const DL_DimRadialData& edata) override;
  void addDimDiametric(const DL_DimensionData& data, const DL_DimDiametricData& edata) override;
  void addDimAngular(const DL_DimensionData& data, const DL_DimAngular2LData& edata) override;
  void addDimAngular3P(const DL_DimensionData& data, const DL_DimAngular3PData& edata) override;
  void addDimOrdinate(const DL_DimensionData& data, const DL_DimOrdinateData& edata) override;
  void addLeader(const DL_LeaderData& data) override;
  void addLeaderVertex(const DL_LeaderVertexData& data) override;
  void addHatch(const DL_HatchData&) override {}
  void addHatchLoop(const DL_HatchLoopData& data) override;
  void addHatchEdge(const DL_HatchEdgeData& data) override;
  void addImage(const DL_ImageData&) override {}
  void linkImage(const DL_ImageDefData&) override {}
  void endEntity() override;
  void endSequence() override {}
  void setVariableDouble(const std::string& key, double value, int code) override;

 protected:
  CMap_DXFLayer* GetActiveLayer(int color);
  CMap_DXFBlock* GetBlock(const CString& name) const;
  void endSpline();
  // The colour an entity outside a block is drawn in.
  int ResolveColor(int raw, const CString& layer) const;
  int ResolveColor(int raw) const { return ResolveColor(raw, CurrentLayerName()); }
  int RawColor() const { return attributes.getColor(); }
  CString CurrentLayerName() const { return m_Reader.Decode(attributes.getLayer()); }
  // A multi-line text whose rotation is in degrees (the text is in the
  // MText text already).
  void StoreMText(double x, double y, double height, int attachment, double degrees);
  // Stores an elliptical arc from start to end polar angle as points.
  void AddEllipseCurve(const CMap_DXFEllipseCurve& curve, double start, double end);
  void StoreLine(std::unique_ptr<CMap_DXFLineTemData> line, const CString& layer);
  // Block inserts, dimensions, leaders and hatches.
  void InsertBlock(const DL_InsertData& data);
  // Inserts copy blocks, and nested inserts multiply them: past this many
  // copied vertices a drawing is refused as malformed (real drawings stay
  // far below it).
  static constexpr size_t kInsertVertexBudget = 20000000;
  bool ChargeInsert(size_t vertices);
  // The ellipse record an arc of a hatch or dimension would give.
  void AddHatchArc(const DL_HatchEdgeData& edge);

  double m_dMinNorth = 0.0;
  double m_dMinEast = 0.0;
  double m_dMaxNorth = 0.0;
  double m_dMaxEast = 0.0;
  std::string m_MTextBytes;
  CString m_strDimBlk;
  double m_dDimTxtHigh = 0.0;
  CDxfGroupReader m_Reader;
  std::unique_ptr<CMap_DXFLineTemData> m_pCurPolyline;
  std::unique_ptr<CMap_DXFPlaneTemData> m_pCurLoop;
  std::unique_ptr<CMap_DXFSplineTemData> m_pCurSpline;
  bool m_bRepeatFirstVertex = false;  // a closed LWPOLYLINE being collected
  std::map<std::u16string, int> m_LayerTable;
  CMap_DXFLayer* m_pActiveLayer = nullptr;
  std::vector<std::unique_ptr<CMap_DXFLayer>> m_Layers;
  CMap_DXFBlock* m_pActiveBlock = nullptr;
  std::vector<std::unique_ptr<CMap_DXFBlock>> m_Blocks;
  MapConfigItem m_MapItem;
  HWND m_hProgressWnd = nullptr;
  CMapConvert* m_pConvert = nullptr;
  // Per drawing, so that one malformed leader or loop cannot shorten the
  // next ones.
  int m_nLeaderVertexCount = 0;
  int m_nHatchEdgeCount = 0;
  size_t m_nInsertVertices = 0;
};
