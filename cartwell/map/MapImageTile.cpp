/*
 * Clips one pyramid tile to the world extent of the current view, turns the overlap into a source
 * rectangle in the tile's pixels and a destination rectangle in client pixels, and draws it,
 * decoding the tile's file the first time it is needed. X runs north–south and Y east–west, in the
 * order ClientToWorld fills them. The last placed rectangles stay in the public fields until
 * ReleaseTile frees the picture and clears them.
 */
#include "map/MapImageTile.h"

#include <algorithm>
#include <cmath>

namespace {

// Far beyond any picture's pixels, and within an int.
constexpr double kMaxPixel = 1073741824.0;  // 2^30

}  // namespace

CMapImageTile::~CMapImageTile() = default;

void CMapImageTile::ReleaseTile() {
  Release();
  m_SourceRect = CRect();
  m_DestinationRect = CRect();
}

bool CMapImageTile::DrawTile(CDC* dc) {
  if (!m_pMapConvert) return false;
  const CRect client = m_pMapConvert->GetClientRect();
  double topX = 0, topY = 0, bottomX = 0, bottomY = 0;
  m_pMapConvert->ClientToWorld(client.left, client.top, topX, topY);
  m_pMapConvert->ClientToWorld(client.right, client.bottom, bottomX, bottomY);
  const double west = std::max(m_Tile.West, topY);
  const double east = std::min(m_Tile.East, bottomY);
  const double north = std::min(m_Tile.North, topX);
  const double south = std::max(m_Tile.South, bottomX);
  // The view misses the tile on one axis, with 1e-4 of slack for rounding. North is the smaller of
  // the two X values and south the larger, matching how the clip above was built.
  if (west - east > 1e-4 || south - north > 1e-4) return false;

  // The part of the picture in view. A tile whose edges are no numbers or
  // endless, or that has no extent, cannot be placed.
  auto unplaced = [this] {
    m_SourceRect = CRect();
    m_DestinationRect = CRect();
    return false;
  };
  const double spanY = m_Tile.East - m_Tile.West, spanX = m_Tile.South - m_Tile.North;
  if (!std::isfinite(spanY) || !std::isfinite(spanX)) return unplaced();
  // Each edge is scaled from world units to tile pixels. Example: West 0, East 100, Width 1000 and
  // a clipped west of 25 give a source left edge of 25*1000/100 = 250.
  const double edges[4] = {(west - m_Tile.West) * m_Tile.Width / spanY, (north - m_Tile.North) * m_Tile.Height / spanX,
                           (east - m_Tile.West) * m_Tile.Width / spanY, (south - m_Tile.North) * m_Tile.Height / spanX};
  int source[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    // The negated test also rejects NaN, since every comparison with NaN is false; the bound keeps
    // the int cast below in range.
    if (!(std::fabs(edges[i]) <= kMaxPixel)) return unplaced();
    // Adding 0.5 before truncating rounds the non-negative edges to the nearest pixel, so 249.6
    // becomes 250.
    source[i] = static_cast<int>(edges[i] + 0.5);
  }
  m_SourceRect = CRect(source[0], source[1], source[2], source[3]);
  long left = 0, top = 0, right = 0, bottom = 0;
  m_pMapConvert->WorldToClient(north, west, left, top);
  m_pMapConvert->WorldToClient(south, east, right, bottom);
  m_DestinationRect = CRect(left, top, right, bottom);
  // A zero-size rectangle draws nothing. Both rectangles are still stored for callers to read.
  if (m_DestinationRect.Width() == 0 || m_DestinationRect.Height() == 0 || m_SourceRect.Width() == 0 ||
      m_SourceRect.Height() == 0)
    return false;
  // The result reports decoding, not drawing. A tile decoded by an earlier call draws but returns
  // false.
  bool decoded = false;
  if (!GetBitmap()) {
    Load(m_Tile.Path);
    decoded = GetBitmap() != nullptr;
  }
  Draw(dc, m_DestinationRect, m_SourceRect);
  return decoded;
}
