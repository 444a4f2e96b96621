// What the shapefile layer's sources share (not exported): GDAL kept quiet,
// features released on scope exit, layer 0, field text.
#pragma once

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/CString.h"

namespace cartwell::shape {

// GDAL's own messages stay quiet on this thread while the object lives.
class QuietGdal {
 public:
  QuietGdal() { CPLPushErrorHandler(CPLQuietErrorHandler); }
  ~QuietGdal() { CPLPopErrorHandler(); }
  QuietGdal(const QuietGdal&) = delete;
  QuietGdal& operator=(const QuietGdal&) = delete;
};

struct FeatureDeleter {
  void operator()(OGRFeature* f) const { OGRFeature::DestroyFeature(f); }
};
using FeaturePtr = std::unique_ptr<OGRFeature, FeatureDeleter>;

struct GeometryDeleter {
  void operator()(OGRGeometry* g) const { OGRGeometryFactory::destroyGeometry(g); }
};
using GeometryPtr = std::unique_ptr<OGRGeometry, GeometryDeleter>;

// True when every vertex has finite coordinates. GEOS, which computes the
// intersections, can crash on a vertex that is no number (a shapefile may
// hold one), so such a geometry is never handed to it.
inline bool HasFiniteVertices(const OGRGeometry* geometry) {
  struct Check : OGRDefaultConstGeometryVisitor {
    using OGRDefaultConstGeometryVisitor::visit;
    void visit(const OGRPoint* p) override {
      if (!std::isfinite(p->getX()) || !std::isfinite(p->getY()) || (p->Is3D() && !std::isfinite(p->getZ())))
        finite = false;
    }
    bool finite = true;
  } check;
  if (geometry) geometry->accept(&check);
  return check.finite;
}

inline OGRLayer* Layer0(GDALDataset* source) {
  return (source && source->GetLayerCount() > 0) ? source->GetLayer(0) : nullptr;
}

std::filesystem::path HostPath(const CString& path);

// A field's text: UTF-8 when the layer says so, else the device's code page.
CString FieldText(OGRLayer* layer, OGRFeature* feature, int field);

}  // namespace cartwell::shape
