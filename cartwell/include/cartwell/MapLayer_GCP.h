// The map layer of georeferenced image pyramids (format 1).
#pragma once

#include "cartwell/MapLayer.h"
#include "cartwell/Map_Image.h"

// Unlike the DXF and tile layers, it overrides all five coordinate system setters, so the
// four-parameter, seven-parameter and correction settings reach this layer; selection and snapping
// stay with CMapLayer.
class CMapLayer_GCP : public CMapLayer {
 public:
  CMapLayer_GCP();
  ~CMapLayer_GCP() override;

  void SetConvert(CMapConvert* convert) override;
  void SetHWND(HWND wnd) override;
  int SetMapItem(MapConfigItem item) override;
  MapConfigItem GetMapItem() override;
  void Clear() override;
  int GetRange(double& minX, double& maxX, double& minY, double& maxY, int merge) override;
  void DrawAll(CDC* dc, int overlay) override;
  int GetType() override { return 1; }
  int Open() override;
  // A file that opens but yields nothing drawable answers 0 here.
  int HasData() override;
  void Close() override;
  void SetEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid) override;
  void SetProjection(CoordinateSystem_ProjectParameter projection) override;
  void SetFourParameter(CoordinateSystem_FourParameter par) override;
  void SetSevenParameter(CoordinateSystem_SevenParameter par) override;
  void SetCorrectPar(CoordinateSystem_CorrectParameter par) override;

  // Never null: the image is a member, so the pointer stays valid for the layer's lifetime.
  CMap_Image* GetMapImage() { return &m_MapImage; }

 private:
  CMap_Image m_MapImage;
};
