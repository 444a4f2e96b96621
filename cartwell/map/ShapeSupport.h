// What the shapefile layer's sources share (not exported): GDAL kept quiet,
// features released on scope exit, layer 0, field text.
#pragma once

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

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

inline OGRLayer* Layer0(GDALDataset* source) {
  return (source && source->GetLayerCount() > 0) ? source->GetLayer(0) : nullptr;
}

std::filesystem::path HostPath(const CString& path);

// A field's text: UTF-8 when the layer says so, else the device's code page.
CString FieldText(OGRLayer* layer, OGRFeature* feature, int field);

}  // namespace cartwell::shape
