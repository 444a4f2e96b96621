#include "map/MapImageTile.h"

#include <algorithm>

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
  if (west - east > 1e-4 || south - north > 1e-4) return false;

  long left = 0, top = 0, right = 0, bottom = 0;
  m_pMapConvert->WorldToClient(north, west, left, top);
  m_pMapConvert->WorldToClient(south, east, right, bottom);
  m_DestinationRect = CRect(left, top, right, bottom);
  auto round = [](double v) { return static_cast<int>(static_cast<long long>(v + 0.5)); };
  const double spanY = m_Tile.East - m_Tile.West, spanX = m_Tile.South - m_Tile.North;
  m_SourceRect = CRect(round((west - m_Tile.West) * m_Tile.Width / spanY),
                       round((north - m_Tile.North) * m_Tile.Height / spanX),
                       round((east - m_Tile.West) * m_Tile.Width / spanY),
                       round((south - m_Tile.North) * m_Tile.Height / spanX));
  if (m_DestinationRect.Width() == 0 || m_DestinationRect.Height() == 0 || m_SourceRect.Width() == 0 ||
      m_SourceRect.Height() == 0)
    return false;
  bool decoded = false;
  if (!GetBitmap()) {
    Load(m_Tile.Path);
    decoded = GetBitmap() != nullptr;
  }
  Draw(dc, m_DestinationRect, m_SourceRect);
  return decoded;
}
