/*
 * Reads a tiled image pyramid's text descriptor and, for the current view, picks the level whose
 * tiles best fill the client rectangle. It then lists the tiles covering the view, extracting any
 * that are missing or older than the pack file onto disk. Calls run in this order: ReadLines on a
 * reset object, then SetView, then SelectTiles, which fills m_NeededTiles and m_nChosenLevel.
 * World X runs north-south, with rows counted southward from the origin; Y runs east-west, with
 * columns counted eastward. Tile files live under m_strFolder, named by TilePath.
 */
#include "cartwell/ImagePyramid.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <utility>
#include <vector>

#include "cartwell/Map_Google.h"
#include "map/JpegImage.h"
#include "platform/DevicePath.h"
#include "platform/Numbers.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

// Comma-separated fields; a missing one reads as 0.
class Fields {
 public:
  // Splits at every comma, so "a,,b" gives three parts with an empty middle one. A line with no
  // comma gives a single part.
  explicit Fields(const CString& line) {
    int start = 0;
    for (;;) {
      const int comma = line.Find(u',', start);
      if (comma < 0) {
        m_Parts.push_back(line.Mid(start));
        break;
      }
      m_Parts.push_back(line.Mid(start, comma - start));
      start = comma + 1;
    }
  }
  int Int(size_t i) const { return i < m_Parts.size() ? _ttoi(m_Parts[i].GetString()) : 0; }
  double Real(size_t i) const { return i < m_Parts.size() ? _tstof(m_Parts[i].GetString()) : 0.0; }

 private:
  std::vector<CString> m_Parts;
};

// Round by adding one half and truncating.
long long RoundHalfUp(double v) { return static_cast<long long>(v + 0.5); }

// Non-finite input gives 0, and values are held to ±1e15 before the cast, so that the conversion
// stays defined. For example, 3e20 becomes 1e15.
long long ClampToLong(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 1e15) return static_cast<long long>(1e15);
  if (v < -1e15) return static_cast<long long>(-1e15);
  return static_cast<long long>(v);
}

// Clears earlier failure flags first, so one short read does not make every later seek fail. Reads
// the raw bytes in host byte order and returns false when fewer than sizeof(T) bytes arrive.
template <typename T>
bool ReadAt(std::ifstream& in, std::int64_t offset, T& value) {
  in.clear();
  in.seekg(offset);
  in.read(reinterpret_cast<char*>(&value), sizeof value);
  return static_cast<bool>(in);
}

}  // namespace

CImagePyramid::CImagePyramid() = default;
CImagePyramid::~CImagePyramid() = default;

// Returns the object to its unloaded state; no tile is chosen (-1) until SelectTiles succeeds.
void CImagePyramid::Reset() {
  m_bOriginIsGrid = 1;
  m_dOriginX = m_dOriginY = 0.0;
  m_nImageColumns = m_nImageRows = 0;
  m_dPixelSizeX = m_dPixelSizeY = 0.0;
  m_nTileWidth = m_nTileHeight = 0;
  m_nDeclaredLevels = 0;
  m_Levels.clear();
  m_dViewMinX = m_dViewMaxX = m_dViewMinY = m_dViewMaxY = 0.0;
  m_ClientRect = CRect();
  m_strDescriptorPath.Empty();
  m_strFolder.Empty();
  m_bLoaded = 0;
  m_NeededTiles.clear();
  m_nChosenLevel = -1;
}

// Expects at least five lines, indexed without a check: origin kind, origin, image size with pixel
// sizes, tile size, and level count. Level lines follow these.
void CImagePyramid::ReadLines(const std::vector<CString>& lines, const CString& path) {
  m_strDescriptorPath = path;
  // Every descriptor extracts into a folder of its own name, so two images
  // in one folder never show each other's tiles; without a pack only the
  // old shared layout beside the descriptor can hold the tiles.
  std::error_code ec;
  if (fs::exists(platform::MapDevicePath(GetPackPath().GetString()), ec)) {
    m_strFolder = CMap_Google::CacheFolderOf(path) + u"\\";
  } else {
    // Cuts after the last slash or backslash. A path with no separator leaves the folder empty, so
    // tile paths become relative.
    int cut = -1;
    for (int i = path.GetLength() - 1; i >= 0 && cut < 0; --i)
      if (path[i] == u'\\' || path[i] == u'/') cut = i;
    m_strFolder = cut >= 0 ? path.Left(cut + 1) : CString();
  }

  // A first field of 0 marks the origin as grid coordinates already; any other value marks
  // degrees, which are converted below.
  m_bOriginIsGrid = Fields(lines[0]).Int(0) == 0 ? 1 : 0;
  const Fields origin(lines[1]);
  m_dOriginX = origin.Real(0);
  m_dOriginY = origin.Real(1);
  if (!m_bOriginIsGrid) {
    double x = 0, y = 0, h = 0;
    // The second field is passed first. Both fields are turned from degrees to radians, and the
    // height is taken as 0.
    m_CoordConvert.BLHToxyh(origin.Real(1) * kPi / 180, origin.Real(0) * kPi / 180, 0.0, x, y, h);
    m_dOriginX = x;
    m_dOriginY = y;
  }
  const Fields size(lines[2]);
  m_nImageRows = size.Int(0);
  m_nImageColumns = size.Int(1);
  m_dPixelSizeX = size.Real(2);
  m_dPixelSizeY = size.Real(3);
  const Fields tile(lines[3]);
  m_nTileWidth = tile.Int(0);
  m_nTileHeight = tile.Int(1);
  m_nDeclaredLevels = Fields(lines[4]).Int(0);
  // Only levels that have a line are read. For example, 6 declared levels with 8 lines give 3
  // levels, and a negative count gives none.
  const int count = std::min<long long>(m_nDeclaredLevels, static_cast<long long>(lines.size()) - 5);
  for (int i = 0; i < count; ++i) {
    const Fields f(lines[5 + static_cast<size_t>(i)]);
    m_Levels.push_back({f.Int(0), f.Int(1), f.Real(2), f.Real(3)});
  }
  m_bLoaded = 1;
}

void CImagePyramid::SetView(double minX, double maxX, double minY, double maxY, CRect client) {
  m_dViewMinX = minX;
  m_dViewMaxX = maxX;
  m_dViewMinY = minY;
  m_dViewMaxY = maxY;
  m_ClientRect = client;
}

// For example, level 2, row 5, column 7 gives "<folder>2\Sub5\5x7.jpg". The folder part must match
// the one ExtractTile creates.
CString CImagePyramid::TilePath(int level, int row, int column) const {
  CString path;
  path.Format(u"%s%d\\Sub%d\\%dx%d.jpg", m_strFolder.GetString(), level, row, row, column);
  return path;
}

bool CImagePyramid::SelectTiles() {
  m_NeededTiles.clear();
  m_nChosenLevel = -1;
  // A tile of no size cannot be placed.
  if (m_nTileWidth <= 0 || m_nTileHeight <= 0 || m_Levels.empty()) return false;
  // These are the counts of whole tiles that fit across and down the client rectangle.
  const int screenAcross = m_ClientRect.Width() / m_nTileWidth;
  const int screenDown = m_ClientRect.Height() / m_nTileHeight;
  int chosen = -1;
  // Levels are tried in listed order, and the first whose view span in tiles fits the screen in
  // either direction is taken. For example, a 1024-pixel client with 256-pixel tiles fits 4
  // across; a 10000-unit Y span at pixel size 10 needs round(3.9)=4 tiles, so that level is
  // chosen.
  for (size_t i = 0; i < m_Levels.size(); ++i) {
    const ImagePyramidLevel& level = m_Levels[i];
    if (level.PixelSizeX < 1e-8 || level.PixelSizeY < 1e-8) continue;
    const long long viewAcross =
        std::llabs(RoundHalfUp((m_dViewMaxY - m_dViewMinY) / (m_nTileWidth * level.PixelSizeY)));
    const long long viewDown = std::llabs(RoundHalfUp((m_dViewMaxX - m_dViewMinX) / (m_nTileHeight * level.PixelSizeX)));
    if (screenDown >= viewDown || screenAcross >= viewAcross) {
      chosen = static_cast<int>(i);
      break;
    }
  }
  // When no level fits, the last listed level is used.
  if (chosen < 0) chosen = static_cast<int>(m_Levels.size()) - 1;
  const ImagePyramidLevel& level = m_Levels[static_cast<size_t>(chosen)];
  // The fallback level was not tested in the loop, and negative sizes also pass that loop's test,
  // so sizes are checked again here.
  if (std::fabs(level.PixelSizeX) < 1e-8 || std::fabs(level.PixelSizeY) < 1e-8) return false;
  m_nChosenLevel = chosen;

  // These are the world extents of one tile at the chosen level: th along X and tw along Y.
  const double th = m_nTileHeight * level.PixelSizeX;
  const double tw = m_nTileWidth * level.PixelSizeY;
  // The first row counts down from the origin's X to the view's top. A view beginning before the
  // image gives a negative index, which is clamped to 0.
  long long firstRow = ClampToLong(std::trunc((m_dOriginX - m_dViewMaxX) / std::fabs(th)));
  long long firstColumn = ClampToLong(std::trunc((m_dViewMinY - m_dOriginY) / std::fabs(tw)));
  if (firstRow < 0) firstRow = 0;
  if (firstColumn < 0) firstColumn = 0;

  // A view that needs more tiles than this is not drawn: its level's tiles
  // are far smaller than a pixel (a pyramid without coarser levels, or
  // sizes that make no sense), and finding, extracting and decoding each
  // would hold the map for minutes. They are counted before any is looked
  // for; the columns in view are the same on every row.
  constexpr size_t kMaxViewTiles = 1024;
  std::vector<std::pair<double, double>> columns;  // west, east
  // Stops past the view's east edge, at the level's column count, or once the list exceeds
  // kMaxViewTiles. It may hold one entry more than the limit, so the check below sees the excess.
  for (long long k = firstColumn; k < level.TileColumns && columns.size() <= kMaxViewTiles; ++k) {
    const double c = m_dOriginY + k * tw, d = m_dOriginY + (k + 1) * tw;
    if (std::min(c, d) - m_dViewMaxY > 1e-6) break;
    columns.emplace_back(std::min(c, d), std::max(c, d));
  }
  std::vector<std::pair<double, double>> rows;  // south, north
  for (long long j = firstRow; j < level.TileRows && !columns.empty() && rows.size() * columns.size() <= kMaxViewTiles;
       ++j) {
    const double a = m_dOriginX - j * th, b = m_dOriginX - (j + 1) * th;
    // Stops once a tile's north edge is at or below the view's south edge.
    if (std::max(a, b) - m_dViewMinX < 1e-6) break;
    rows.emplace_back(std::min(a, b), std::max(a, b));
  }
  // An oversized view leaves m_NeededTiles empty and reports failure.
  if (rows.size() * columns.size() > kMaxViewTiles) return false;

  // Tiles extracted before the pack was replaced are extracted again.
  std::error_code ec;
  const fs::path pack = platform::MapDevicePath(GetPackPath().GetString());
  const bool havePack = fs::exists(pack, ec);
  // Without a pack, any tile file on disk counts as cached. With a pack, a tile older than the
  // pack is extracted again.
  const fs::file_time_type packTime = havePack ? fs::last_write_time(pack, ec) : fs::file_time_type::min();

  for (size_t r = 0; r < rows.size(); ++r) {
    const int j = static_cast<int>(firstRow + static_cast<long long>(r));
    for (size_t c = 0; c < columns.size(); ++c) {
      const int k = static_cast<int>(firstColumn + static_cast<long long>(c));
      ImagePyramidTile tile{m_nTileWidth,      m_nTileHeight,    rows[r].first, rows[r].second,
                            columns[c].first, columns[c].second, TilePath(chosen, j, k)};
      const fs::path file = platform::MapDevicePath(tile.Path.GetString());
      const bool cached = fs::exists(file, ec) && (!havePack || fs::last_write_time(file, ec) >= packTime);
      // A tile that can be neither found nor extracted is left out, and the others are still
      // listed.
      if (cached || ExtractTile(chosen, j, k, tile.Path)) m_NeededTiles.push_back(tile);
    }
  }
  // Returns false when not one tile could be supplied.
  return !m_NeededTiles.empty();
}

// The pack is read as follows: an int32 level count at byte 20, then from byte 24 one 8-byte
// offset per level, each relative to its own entry. Each level table begins with int32 columns and
// rows, followed by row-major 8-byte slots holding an int32 offset (relative to table+8) and an
// int32 size. For example, level 1's entry is at byte 32, and row 2, column 3 of 10 columns uses
// slot table+8+184.
bool CImagePyramid::ExtractTile(int level, int row, int column, const CString& file) const {
  // Every count, offset and size read from the pack is held against the
  // pack's length: a damaged entry fails its own tile only.
  const fs::path packPath = platform::MapDevicePath(GetPackPath().GetString());
  std::ifstream in(packPath, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::int64_t length = static_cast<std::int64_t>(in.tellg());
  std::int32_t levels = 0;
  if (length < 24 || !ReadAt(in, 20, levels)) return false;
  if (level < 0 || level >= levels) return false;
  const std::int64_t entry = 24 + 8 * static_cast<std::int64_t>(level);
  std::int64_t relative = 0;
  if (entry + 8 > length || !ReadAt(in, entry, relative)) return false;
  // Keeps the level table's start within the file before anything is read from it.
  if (relative < 0 || relative > length) return false;
  const std::int64_t table = entry + relative;
  std::int32_t columns = 0, rows = 0;
  if (table + 8 > length || !ReadAt(in, table, columns) || !ReadAt(in, table + 4, rows)) return false;
  if (columns <= 0 || rows <= 0) return false;
  if (row < 0 || column < 0 || row >= rows || column >= columns) return false;
  const std::int64_t index = static_cast<std::int64_t>(row) * columns + column;
  const std::int64_t slot = table + 8 + 8 * index;
  std::int32_t offset = 0, size = 0;
  if (slot + 8 > length || !ReadAt(in, slot, offset) || !ReadAt(in, slot + 4, size)) return false;
  const std::int64_t start = table + 8 + static_cast<std::int64_t>(offset);
  // A zero or negative size, or data running past the end, fails this tile only.
  if (offset < 0 || size <= 0 || start + size > length) return false;
  std::vector<unsigned char> bytes;
  // A size of up to 2^31 bytes is allowed here, so a failed allocation is reported as an ordinary
  // failure.
  try {
    bytes.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return false;
  }
  in.clear();
  in.seekg(start);
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (!in) return false;
  // Closes the pack before writing, so the tile file is written with the pack no longer open.
  in.close();

  CString folder;
  // This folder must match the one TilePath builds, or the written tile would never be found.
  folder.Format(u"%s%d\\Sub%d\\", m_strFolder.GetString(), level, row);
  if (!cartwell::MakeFolders(folder)) return false;
  return cartwell::WriteFileWhole(file, bytes.data(), bytes.size());
}

// Returns true when a non-empty pack file exists, or else when any regular file lies under a level
// folder 0 to n-1. A directory error ends the scan of that folder.
bool CImagePyramid::HasTiles() const {
  if (!m_bLoaded) return false;
  std::error_code ec;
  const fs::path pack = platform::MapDevicePath(GetPackPath().GetString());
  if (fs::is_regular_file(pack, ec) && fs::file_size(pack, ec) > 0) return true;
  for (size_t i = 0; i < m_Levels.size(); ++i) {
    CString folder;
    folder.Format(u"%s%d", m_strFolder.GetString(), static_cast<int>(i));
    const fs::path level = platform::MapDevicePath(folder.GetString());
    if (!fs::is_directory(level, ec)) continue;
    for (fs::recursive_directory_iterator it(level, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) return true;
  }
  return false;
}

// The image runs down X by rows times pixel height and along Y by columns times pixel width;
// taking min and max keeps the bounds ordered for negative sizes. For example, origin (1000,500),
// 100 rows, 200 columns and pixel size 2 give X from 800 to 1000 and Y from 500 to 900.
void CImagePyramid::GetRange(double& minX, double& maxX, double& minY, double& maxY) const {
  const double x2 = m_dOriginX - m_nImageRows * m_dPixelSizeX;
  const double y2 = m_dOriginY + m_nImageColumns * m_dPixelSizeY;
  minX = std::min(m_dOriginX, x2);
  maxX = std::max(m_dOriginX, x2);
  minY = std::min(m_dOriginY, y2);
  maxY = std::max(m_dOriginY, y2);
}
