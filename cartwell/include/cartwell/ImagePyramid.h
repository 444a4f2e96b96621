// A georeferenced image stored as a pyramid of JPEG tiles: the descriptor
// (where the image lies in the grid, its pixel sizes, each level's tiling),
// the pack of tile bytes beside it, and the choice of the tiles a view needs.
#pragma once

#include <vector>

#include "cartwell/CoordinateConvert.h"
#include "platform/CString.h"
#include "platform/Geometry.h"
#include "platform/Types.h"

// One level line of the descriptor.
struct ImagePyramidLevel {
  int TileRows = 0;
  int TileColumns = 0;
  double PixelSizeX = 0.0;
  double PixelSizeY = 0.0;
};

// One tile a view needs: its pixel size, grid edges and file.
struct ImagePyramidTile {
  int Width = 0;
  int Height = 0;
  double South = 0.0;  // minimum x
  double North = 0.0;  // maximum x
  double West = 0.0;   // minimum y
  double East = 0.0;   // maximum y
  CString Path;
};

class CImagePyramid : public CObject {
 public:
  CImagePyramid();
  ~CImagePyramid() override;

  void Reset();
  // Reads the descriptor's cleaned lines (at least 6); the converter turns
  // an origin given in degrees into the grid.
  void ReadLines(const std::vector<CString>& lines, const CString& path);
  // Chooses the level and the tiles of the stored view, extracting missing
  // ones from the pack; false when nothing can be drawn.
  bool SelectTiles();
  // Writes tile (row, column) of a level from the pack to the file; false
  // for anything the pack does not hold soundly.
  bool ExtractTile(int level, int row, int column, const CString& file) const;
  // Whether a tile of the image is at hand: the pack beside the descriptor,
  // or tile files of a level in the tile folder.
  bool HasTiles() const;

  void SetView(double minX, double maxX, double minY, double maxY, CRect client);
  const std::vector<ImagePyramidTile>& GetNeededTiles() const { return m_NeededTiles; }
  int GetChosenLevel() const { return m_nChosenLevel; }
  void GetImageSize(int& columns, int& rows) const {
    columns = m_nImageColumns;
    rows = m_nImageRows;
  }
  void GetRange(double& minX, double& maxX, double& minY, double& maxY) const;
  CString GetPackPath() const { return m_strDescriptorPath + u"S"; }
  CString GetFolder() const { return m_strFolder; }

  int m_bOriginIsGrid = 1;
  double m_dOriginX = 0.0, m_dOriginY = 0.0;
  int m_nImageColumns = 0, m_nImageRows = 0;
  double m_dPixelSizeX = 0.0, m_dPixelSizeY = 0.0;
  int m_nTileWidth = 0, m_nTileHeight = 0;
  int m_nDeclaredLevels = 0;
  std::vector<ImagePyramidLevel> m_Levels;
  double m_dViewMinX = 0.0, m_dViewMaxX = 0.0, m_dViewMinY = 0.0, m_dViewMaxY = 0.0;
  CRect m_ClientRect;
  CString m_strDescriptorPath;
  CString m_strFolder;
  int m_bLoaded = 0;
  CCoordinateConvert m_CoordConvert;

 private:
  CString TilePath(int level, int row, int column) const;
  std::vector<ImagePyramidTile> m_NeededTiles;
  int m_nChosenLevel = -1;
};
