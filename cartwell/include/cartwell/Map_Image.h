// A georeferenced image pyramid on the map: read from its descriptor, drawn
// axis-parallel in the grid from the level that suits the scale, its decoded
// tiles kept while they stay in view.
#pragma once

#include "cartwell/ImagePyramid.h"
#include "cartwell/MapConvert.h"
#include "platform/Collections.h"
#include "platform/Gdi.h"

class CMapImageTile;

class CMap_Image : public CObject {
 public:
  CMap_Image();
  ~CMap_Image() override;
  CMap_Image(const CMap_Image&) = delete;
  CMap_Image& operator=(const CMap_Image&) = delete;

  int SetImage(CString path, int flag, HWND progressWnd);
  void Draw(CDC* dc);
  void Clear();
  void SetConvert(CMapConvert* convert) { m_pMapConvert = convert; }
  int GetRange(double& minX, double& maxX, double& minY, double& maxY);
  int GetMaxScale(double& scale);

  CImagePyramid* GetPyramid() { return &m_Pyramid; }
  CCoordinateConvert* GetCoordConvert() { return &m_Pyramid.m_CoordConvert; }
  // Decoded tile pictures held now, and tile files decoded since opening.
  int GetCachedTileCount() const { return static_cast<int>(m_TileCache.GetSize()); }
  int GetDecodedTileCount() const { return m_nDecoded; }
  CMapImageTile* GetCachedTile(int i) const { return m_TileCache[i]; }

 private:
  CMapConvert* m_pMapConvert = nullptr;
  CString m_strPath;
  int m_nFlag = 0;
  CArray<CMapImageTile*, CMapImageTile*> m_TileCache;
  CImagePyramid m_Pyramid;
  int m_nDecoded = 0;
};
