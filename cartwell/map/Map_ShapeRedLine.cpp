// Red-line analysis: the polygon features a boundary cuts, with their
// attributes and the area of each that lies inside the boundary.
#include <ogr_geometry.h>

#include "ShapeSupport.h"
#include "cartwell/Map_Shape.h"

using namespace cartwell::shape;

namespace {

// Sums the area over a polygon or multipolygon; any other geometry type counts as zero.
double AreaOf(const OGRGeometry* g) {
  switch (wkbFlatten(g->getGeometryType())) {
    case wkbPolygon:
      return g->toPolygon()->get_Area();
    case wkbMultiPolygon: {
      double sum = 0;
      for (const OGRPolygon* p : *g->toMultiPolygon()) sum += p->get_Area();
      return sum;
    }
    default:
      return 0;
  }
}

// Appends the exterior ring's vertices and flags the first one, so the row records where this
// polygon starts; interior rings are left out, and a null polygon or ring adds nothing.
void AddOuterRing(CResultData* row, const OGRPolygon* p) {
  const OGRLinearRing* ring = p ? p->getExteriorRing() : nullptr;
  if (!ring) return;
  for (int i = 0; i < ring->getNumPoints(); ++i)
    row->AddPoint(xyhCoord{ring->getX(i), ring->getY(i), ring->getZ(i)}, i == 0 ? 1 : 0);
}

}  // namespace

// Returns 0 on missing input or when Style is not 3, with result cleared if it was given;
// otherwise returns 1, even when no feature yields a row. The columns are the kept fields in layer
// order, then JoinArea, and each row's values follow that order.
int CMap_Shape::RedLineAnalyse(OGRPolygon* boundary, CAnalyseResult* result, int withOutline,
                               CArray<unsigned int, unsigned int>* mask) {
  if (result) result->Clear();
  OGRLayer* layer = Layer0(m_pDataSource);
  if (!boundary || !result || !m_pEntityInfo || m_MapItem.Style != 3 || !layer) return 0;
  QuietGdal quiet;
  OGRFeatureDefn* definition = layer->GetLayerDefn();
  std::vector<int> fields;
  for (int i = 0; i < definition->GetFieldCount(); ++i) {
    // A field is dropped only when mask has an entry for it that is not 1; fields beyond the
    // mask's size are kept.
    if (mask && i < mask->GetSize() && (*mask)[i] != 1) continue;
    int type = -1;
    switch (definition->GetFieldDefn(i)->GetType()) {
      case OFTInteger:
      case OFTInteger64:  // what GDAL makes of wide DBF numbers
        // Column type codes passed to AddField: 0 integer, 1 real, 2 text.
        type = 0;
        break;
      case OFTReal:
        type = 1;
        break;
      case OFTString:
      case OFTDate:
      case OFTTime:
      case OFTDateTime:
        type = 2;
        break;
      default:
        break;  // lists and binaries get no column
    }
    if (type < 0) continue;
    fields.push_back(i);
    result->AddField(type, CString::FromUtf8(definition->GetFieldDefn(i)->GetNameRef()));
  }
  result->AddField(1, u"JoinArea");
  OGREnvelope e;
  boundary->getEnvelope(&e);
  const RangeData window{e.MinY, e.MaxY, e.MinX, e.MaxX};
  // Only the boundary's exterior ring is used, so holes in the boundary never reduce a cut;
  // closeRings makes sure the ring is closed.
  OGRPolygon outer;
  if (const OGRLinearRing* ring = boundary->getExteriorRing()) {
    OGRLinearRing copy(*ring);
    copy.closeRings();
    outer.addRing(&copy);
  }
  for (int i = 0; i < m_nEntityCount; ++i) {
    if (!EntityInRect(i, window)) continue;
    FeaturePtr f{layer->GetFeature(m_pEntityInfo[i].FID)};
    if (!f || !f->GetGeometryRef() || !HasFiniteVertices(f->GetGeometryRef())) continue;
    GeometryPtr cut{outer.Intersection(f->GetGeometryRef())};
    if (!cut) continue;
    const OGRwkbGeometryType t = wkbFlatten(cut->getGeometryType());
    // Cuts that come out as lines or points, such as features only touching the boundary, give no
    // row.
    if (t != wkbPolygon && t != wkbMultiPolygon) continue;
    auto* row = new CResultData();
    for (int field : fields) row->AddFieldValue(FieldText(layer, f.get(), field));
    CString area;
    area.Format(u"%f", AreaOf(cut.get()));
    row->AddFieldValue(area);
    cut.reset();
    if (withOutline) {
      const OGRGeometry* own = f->GetGeometryRef();
      // The outline is the feature's whole shape, not the part inside the boundary.
      if (wkbFlatten(own->getGeometryType()) == wkbPolygon)
        AddOuterRing(row, own->toPolygon());
      else if (wkbFlatten(own->getGeometryType()) == wkbMultiPolygon)
        for (const OGRPolygon* p : *own->toMultiPolygon()) AddOuterRing(row, p);
    }
    result->AddResultData(row);
  }
  return 1;
}
