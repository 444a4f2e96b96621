// One decoded tile of an image pyramid, drawn clipped to the view.
#pragma once

#include "cartwell/ImagePyramid.h"
#include "cartwell/MapConvert.h"
#include "map/JpegImage.h"

class CMapImageTile : public CJpegImage {
 public:
  CMapImageTile() = default;
  ~CMapImageTile() override;

  void SetConvert(CMapConvert* convert) { m_pMapConvert = convert; }
  void SetTile(const ImagePyramidTile& tile) { m_Tile = tile; }
  const ImagePyramidTile& GetTile() const { return m_Tile; }
  // The tile record's edges.
  double GetSouth() const { return m_Tile.South; }
  double GetNorth() const { return m_Tile.North; }
  double GetWest() const { return m_Tile.West; }
  double GetEast() const { return m_Tile.East; }
  // Draws the part of the tile inside the client rectangle; true when this
  // call decoded the tile's file.
  bool DrawTile(CDC* dc);
  // Frees the picture and forgets both rectangles.
  void ReleaseTile();

  CRect m_SourceRect;
  CRect m_DestinationRect;

 private:
  ImagePyramidTile m_Tile;
  CMapConvert* m_pMapConvert = nullptr;
};
