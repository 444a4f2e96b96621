/*
 * Loads an image pyramid from a text descriptor file and draws the tiles it picks for the current
 * view. SetImage reads the whole file, converts it from the ANSI code page and splits it into
 * trimmed lines with DescriptorLines. It then hands those lines to m_Pyramid. Draw asks
 * m_pMapConvert for the world corners of the client area, lets the pyramid select tiles, and keeps
 * m_TileCache in step with that selection. GetRange and GetMaxScale answer only after a pyramid
 * has loaded with a nonzero pixel size.
 */
#include "cartwell/Map_Image.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "cartwell/MapLayer.h"
#include "map/MapImageTile.h"
#include "platform/CodePage.h"
#include "platform/DevicePath.h"
#include "platform/File.h"

namespace {

// The descriptor's lines: cut at LF (at CR once no LF remains), at most 200
// cuts, text after the last break ignored; trimmed, empty ones dropped.
std::vector<CString> DescriptorLines(const CString& text) {
  std::vector<CString> lines;
  int start = 0;
  for (int cuts = 0; cuts < 200; ++cuts) {
    int end = text.Find(u'\n', start);
    // A CR counts as a break only when no LF follows; for "a\rb\nc\r" the first line is "a\rb"
    // (Trim leaves the inner CR) and the second is "c".
    if (end < 0) end = text.Find(u'\r', start);
    if (end < 0) break;
    CString line = text.Mid(start, end - start);
    line.Trim();
    if (!line.IsEmpty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

CMap_Image::CMap_Image() { Clear(); }

CMap_Image::~CMap_Image() { Clear(); }

void CMap_Image::Clear() {
  m_strPath.Empty();
  m_nFlag = 0;
  m_Pyramid.Reset();
  // The cache owns its tiles, so they are deleted here before the pointers are removed.
  for (INT_PTR i = 0; i < m_TileCache.GetSize(); ++i) delete m_TileCache[i];
  m_TileCache.RemoveAll();
}

int CMap_Image::SetImage(CString path, int flag, HWND progressWnd) {
  m_strPath = path;
  m_nFlag = flag;
  // An early return keeps the previously loaded pyramid and tiles, while m_strPath and m_nFlag
  // already hold the new values.
  if (::GetFileAttributes(path.GetString()) == INVALID_FILE_ATTRIBUTES) return 0;
  std::ifstream in(platform::MapDevicePath(path.GetString()), std::ios::binary);
  if (!in) return 0;
  CMapProgress progress(progressWnd, path);
  std::string bytes;
  try {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const CString text(platform::FromMultiByte(bytes, CP_ACP).c_str());
  const std::vector<CString> lines = DescriptorLines(text);
  // A descriptor with fewer than six nonempty lines is rejected before m_Pyramid is reset.
  if (lines.size() < 6) return 0;
  progress.Report(50);
  m_Pyramid.Reset();
  m_Pyramid.ReadLines(lines, path);
  progress.Report(100);
  m_strPath = path;
  return 1;
}

void CMap_Image::Draw(CDC* dc) {
  if (!m_Pyramid.m_bLoaded || !m_pMapConvert) return;
  const CRect client = m_pMapConvert->GetClientRect();
  double topX = 0, topY = 0, bottomX = 0, bottomY = 0;
  m_pMapConvert->ClientToWorld(client.left, client.top, topX, topY);
  m_pMapConvert->ClientToWorld(client.right, client.bottom, bottomX, bottomY);
  m_Pyramid.SetView(bottomX, topX, topY, bottomY, client);
  // When no tiles are selected, the cache stays as it is and nothing is drawn.
  if (!m_Pyramid.SelectTiles()) return;
  const std::vector<ImagePyramidTile>& needed = m_Pyramid.GetNeededTiles();
  auto isNeeded = [&needed](const CString& path) {
    for (const ImagePyramidTile& tile : needed)
      if (tile.Path == path) return true;
    return false;
  };
  // The loop walks backwards so that RemoveAt does not shift an unvisited entry into the index
  // just checked.
  for (INT_PTR i = m_TileCache.GetSize() - 1; i >= 0; --i) {
    CMapImageTile* tile = m_TileCache[i];
    if (isNeeded(tile->GetTile().Path)) continue;
    tile->ReleaseTile();
    delete tile;
    m_TileCache.RemoveAt(i);
  }
  for (const ImagePyramidTile& record : needed) {
    CMapImageTile* picture = nullptr;
    for (INT_PTR i = 0; i < m_TileCache.GetSize() && !picture; ++i)
      if (m_TileCache[i]->GetTile().Path == record.Path) picture = m_TileCache[i];
    if (!picture) {
      picture = new CMapImageTile;
      picture->SetConvert(m_pMapConvert);
      picture->SetTile(record);
      m_TileCache.Add(picture);
    }
    // m_nDecoded grows by one for each tile whose DrawTile returns true, on every call to Draw.
    if (picture->DrawTile(dc)) ++m_nDecoded;
  }
}

int CMap_Image::GetRange(double& minX, double& maxX, double& minY, double& maxY) {
  if (!m_Pyramid.m_bLoaded) return 0;
  // The range is refused only when both pixel sizes are below 1e-8; a single zero size still
  // passes.
  if (std::fabs(m_Pyramid.m_dPixelSizeX) < 1e-8 && std::fabs(m_Pyramid.m_dPixelSizeY) < 1e-8) return 0;
  m_Pyramid.GetRange(minX, maxX, minY, maxY);
  return 1;
}

int CMap_Image::GetMaxScale(double& scale) {
  if (!m_Pyramid.m_bLoaded || m_Pyramid.m_Levels.empty()) return 0;
  if (std::fabs(m_Pyramid.m_dPixelSizeX) < 1e-8 && std::fabs(m_Pyramid.m_dPixelSizeY) < 1e-8) return 0;
  // The larger of the two pixel sizes is reported, for example 0.5 when X is 0.5 and Y is 0.25.
  scale = std::max(m_Pyramid.m_dPixelSizeX, m_Pyramid.m_dPixelSizeY);
  return 1;
}
