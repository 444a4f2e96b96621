#include "cartwell/Map_Google.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <system_error>

#include "cartwell/MapLayer.h"
#include "map/JpegImage.h"
#include "map/MapText.h"
#include "platform/DevicePath.h"
#include "platform/File.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

// A statement in the ANSI code page, as the wrapper takes it.
std::string Ansi(const CString& text) {
  std::unique_ptr<char[]> bytes(cartwell::ToMultiByte(text, 0));
  return bytes ? std::string(bytes.get()) : std::string();
}

}  // namespace

CMap_Google::CMap_Google() {
  CoordinateSystem_EllipsoidParameter wgs84;
  wgs84.Name = u"WGS84";
  wgs84.Axis = 6378137.0;
  wgs84.ReciprocalofFlatRate = 298.257223563;
  m_CoordConvert.SetSouceEllipsoid(wgs84);
}

CMap_Google::~CMap_Google() {
  if (m_Database.isOpen()) m_Database.close();
}

CString CMap_Google::CacheFolderOf(const CString& path) {
  // Only the file name's extension goes: a dot in a folder name must not
  // move the cache, and a name without a dot must not put it at the root.
  int nameStart = 0;
  for (int i = path.GetLength() - 1; i >= 0; --i)
    if (path[i] == u'\\' || path[i] == u'/') {
      nameStart = i + 1;
      break;
    }
  const int dot = path.ReverseFind(u'.');
  if (dot > nameStart) return path.Left(dot);
  return path + u"_tiles";
}

int CMap_Google::OpenMapFile(CString path, HWND progressWnd) {
  if (::GetFileAttributes(path.GetString()) == INVALID_FILE_ATTRIBUTES) return 0;
  if (m_Database.isOpen()) m_Database.close();
  m_Decoded.clear();
  m_bHasTiles = false;
  {
    std::unique_ptr<char[]> utf8(cartwell::ToMultiByte(path, 65001));
    try {
      if (utf8) m_Database.open(utf8.get());
    } catch (const CppSQLite3Exception&) {
    }
  }
  if (!m_Database.isOpen()) return 0;
  CMapProgress progress(progressWnd, path);
  try {
    for (int z = 4; z <= 17; ++z) {
      CString sql;
      sql.Format(u"select MIN(X), MIN(Y), MAX(X), MAX(Y) from Tiles%d;", z);
      CppSQLite3Query query = m_Database.execQuery(Ansi(sql).c_str());
      if (!query.eof()) {
        m_TileRange[z] = CRect(query.getIntField(0), query.getIntField(1), query.getIntField(2), query.getIntField(3));
        // The aggregates of a table without rows are NULL; a tile at column
        // and row 0 reads as 0 like them, yet is a tile.
        for (int field = 0; field < 4; ++field)
          if (!query.fieldIsNull(field)) m_bHasTiles = true;
      } else {
        m_TileRange[z] = CRect(0, 0, 0, 0);
      }
      progress.Report((z - 3) * 100 / 14);
    }
  } catch (const CppSQLite3Exception&) {
    cartwell::NotifyOnce(u"读取地图边界出错!", u"Warning", path + u"|bounds");
    m_Database.close();
    m_bHasTiles = false;
    return 0;
  }
  m_nLowestZoom = 4;
  while (m_TileRange[m_nLowestZoom].right == 0 && m_TileRange[m_nLowestZoom].bottom == 0 && m_nLowestZoom < 17)
    ++m_nLowestZoom;
  m_nHighestZoom = 17;
  while (m_TileRange[m_nHighestZoom].right == 0 && m_TileRange[m_nHighestZoom].bottom == 0 && m_nHighestZoom > 4)
    --m_nHighestZoom;
  std::error_code ec;
  m_SourceTime = fs::last_write_time(platform::MapDevicePath(path.GetString()), ec);
  m_strCacheFolder = CacheFolderOf(path);
  // A database without tiles has nothing to cache: no folder of its name is
  // made beside it (a tile drawn later makes the folders it needs).
  if (m_bHasTiles) cartwell::MakeFolders(m_strCacheFolder);
  return 1;
}

void CMap_Google::SetDestinationEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid) {
  m_CoordConvert.SetDestinationEllipsoid(ellipsoid);
}

void CMap_Google::SetProjection(CoordinateSystem_ProjectParameter projection) {
  m_CoordConvert.SetProjection(projection);
}

void CMap_Google::SetRange(double minX, double maxX, double minY, double maxY, int inGrid) {
  double lat1 = minX, lat2 = maxX, lon1 = minY, lon2 = maxY;
  if (inGrid) {
    double h = 0.0;
    m_CoordConvert.xyhToBLH(minX, minY, 0.0, lat1, lon1, h);
    m_CoordConvert.xyhToBLH(maxX, maxY, 0.0, lat2, lon2, h);
    lat1 = lat1 * 180.0 / kPi;
    lon1 = lon1 * 180.0 / kPi;
    lat2 = lat2 * 180.0 / kPi;
    lon2 = lon2 * 180.0 / kPi;
  }
  m_dCenterLatitude = (lat1 + lat2) / 2;
  m_dCenterLongitude = (lon1 + lon2) / 2;
  if (m_DrawRect.left == m_DrawRect.right || m_DrawRect.top == m_DrawRect.bottom) {
    m_dZoomFactor = 8.0;
    return;
  }
  const double down = (lat2 - lat1) / m_DrawRect.Height();
  const double across = (lon2 - lon1) / m_DrawRect.Width();
  const double perPixel = down > across ? down : across;
  m_dZoomFactor = std::ldexp(1.0, m_nHighestZoom + 8) * perPixel / 360.0;
}

void CMap_Google::OnDraw(CDC* dc) {
  if (!m_Database.isOpen() || !m_pMapConvert || !dc || m_nHighestZoom < m_nLowestZoom) return;
  m_DrawRect = m_pMapConvert->GetClientRect();
  double topX = 0, topY = 0, bottomX = 0, bottomY = 0;
  m_pMapConvert->ClientToWorld(m_DrawRect.left, m_DrawRect.top, topX, topY);
  m_pMapConvert->ClientToWorld(m_DrawRect.right, m_DrawRect.bottom, bottomX, bottomY);
  SetRange(bottomX, topX, topY, bottomY, 1);
  // A view outside the projection's domain has no tiles to show.
  if (!std::isfinite(m_dCenterLatitude) || !std::isfinite(m_dCenterLongitude) || !std::isfinite(m_dZoomFactor) ||
      m_dZoomFactor == 0.0)
    return;

  int z = m_nHighestZoom;
  double s = 1.0 / m_dZoomFactor;
  while (s < 1 && z > m_nLowestZoom) {
    --z;
    s *= 2;
  }
  if (!(s > 0) || !std::isfinite(s)) return;
  const double n = std::ldexp(1.0, z);
  const double phi = m_dCenterLatitude / 180.0 * kPi;
  const double fx = std::floor(128 * n + m_dCenterLongitude * 256 * n / 360);
  const double fy = std::floor(128 * n - 0.5 * std::log((1 + std::sin(phi)) / (1 - std::sin(phi))) * 256 * n / (2 * kPi));
  if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1e12 || std::fabs(fy) > 1e12) return;
  const long long cx = static_cast<long long>(fx), cy = static_cast<long long>(fy);
  const int width = m_DrawRect.Width(), height = m_DrawRect.Height();
  const long long leftPixel = cx - static_cast<long long>(std::trunc(width / 2.0 / s));
  const long long topPixel = cy - static_cast<long long>(std::trunc(height / 2.0 / s));
  long long firstColumn = leftPixel > 0 ? (leftPixel >> 8) : 0;
  long long firstRow = topPixel > 0 ? (topPixel >> 8) : 0;
  const int halfWidth = width / 2, halfHeight = height / 2;
  m_nDrawnZoom = z;
  m_dDrawnScale = s;

  // Tiles outside the level's range are never drawn, so the loops start and
  // end there; pixel edges are clamped so that a huge magnification cannot
  // overflow them.
  const CRect range = m_TileRange[z];
  auto edge = [s](long long tilePixel, long long centre, int half) {
    const double v = std::trunc(static_cast<double>(tilePixel - centre) * s);
    return static_cast<int>(std::clamp(v, -1e9, 1e9)) + half;
  };
  // A pass that would visit more tile places than this draws nothing: the
  // tiles are far smaller than a pixel (a view far wider than the level,
  // as a stray row far off makes the range), and each place costs a look
  // at the cache and a statement. The places are counted first.
  constexpr long long kMaxPassTiles = 1024;
  const long long firstX = std::max<long long>(firstColumn, range.left);
  const long long firstY = std::max<long long>(firstRow, range.top);
  long long columns = 0, rows = 0;
  for (long long x = firstX; x <= range.right && columns <= kMaxPassTiles && edge(256 * x, cx, halfWidth) < width; ++x)
    ++columns;
  for (long long y = firstY; y <= range.bottom && rows <= kMaxPassTiles && edge(256 * y, cy, halfHeight) < height; ++y)
    ++rows;
  const bool tooMany = columns * rows > kMaxPassTiles;
  const int oldMode = dc->SetStretchBltMode(COLORONCOLOR);
  for (long long x = firstX; !tooMany && x <= range.right; ++x) {
    const int tileLeft = edge(256 * x, cx, halfWidth);
    const int tileRight = edge(256 * (x + 1), cx, halfWidth);
    if (tileLeft >= width) break;
    for (long long y = firstY; y <= range.bottom; ++y) {
      const int tileTop = edge(256 * y, cy, halfHeight);
      const int tileBottom = edge(256 * (y + 1), cy, halfHeight);
      if (tileTop >= height) break;
      const CRect destination(m_DrawRect.left + tileLeft, m_DrawRect.top + tileTop, m_DrawRect.left + tileRight,
                              m_DrawRect.top + tileBottom);
      DrawSegment(dc, CRect(0, 0, 256, 256), destination, z, static_cast<int>(x), static_cast<int>(y));
    }
  }
  dc->SetStretchBltMode(oldMode);
  for (auto it = m_Decoded.begin(); it != m_Decoded.end();) {
    if (!it->second.used) {
      it = m_Decoded.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

int CMap_Google::DrawSegment(CDC* dc, const CRect& source, const CRect& destination, int zoom, int column, int row) {
  if (zoom < 0 || zoom > 17) return 0;
  const CRect& range = m_TileRange[zoom];
  if (column < range.left || column > range.right || row < range.top || row > range.bottom) return 0;
  const auto key = std::make_tuple(zoom, column, row);
  // A tile on show in the last pass: one look at the file it came from tells
  // whether it is still there and unchanged (finding a device path afresh
  // costs a look at every folder on the way).
  const auto shown = m_Decoded.find(key);
  if (shown != m_Decoded.end() && shown->second.picture && !shown->second.host.empty()) {
    std::error_code ec;
    const fs::file_time_type time = fs::last_write_time(shown->second.host, ec);
    if (!ec && !(time < m_SourceTime) && time == shown->second.time) {
      shown->second.used = true;
      shown->second.picture->Draw(dc, destination, source);
      return 1;
    }
  }
  CString file;
  file.Format(u"%s\\%d\\%d\\%d.jpg", m_strCacheFolder.GetString(), zoom, column, row);
  const fs::path host = platform::MapDevicePath(file.GetString());
  std::error_code ec;
  fs::file_time_type time = fs::last_write_time(host, ec);
  if (ec || time < m_SourceTime) {
    CString folder;
    folder.Format(u"%s\\%d\\", m_strCacheFolder.GetString(), zoom);
    if (!cartwell::MakeFolders(folder)) return 0;
    folder.Format(u"%s\\%d\\%d\\", m_strCacheFolder.GetString(), zoom, column);
    if (!cartwell::MakeFolders(folder)) return 0;
    if (!m_Database.isOpen()) return 0;
    try {
      if (!ExtractTile(zoom, column, row, file)) return 0;
    } catch (const CppSQLite3Exception&) {
      cartwell::NotifyOnce(u"读取地图出错!", u"Warning", m_strCacheFolder + u"|tiles");
      m_Database.close();
      return 0;
    }
    m_Decoded.erase(key);  // a file written now is decoded now, whatever its time
    time = fs::last_write_time(host, ec);
    if (ec) return 1;  // the database has no picture for this tile
  }
  DecodedTile& tile = m_Decoded[key];
  tile.used = true;
  tile.host = host;
  if (!tile.picture || tile.time != time) {
    tile.picture = std::make_unique<CJpegImage>();
    tile.picture->Load(file);
    tile.time = time;
    ++m_nTilesDecoded;
  }
  tile.picture->Draw(dc, destination, source);
  // A picture that failed is tried again next time (loading may be back on).
  if (!tile.picture->GetBitmap()) m_Decoded.erase(key);
  return 1;
}

bool CMap_Google::ExtractTile(int zoom, int column, int row, const CString& file) {
  CString sql;
  sql.Format(u"select Tile from Tiles%d where Name = '%d_%d_%d';", zoom, zoom, column, row);
  CppSQLite3Query query = m_Database.execQuery(Ansi(sql).c_str());
  ++m_nTileRowsRead;
  const fs::path host = platform::MapDevicePath(file.GetString());
  int length = 0;
  const unsigned char* blob = query.eof() ? nullptr : query.getBlobField(0, length);
  std::error_code ec;
  if (!blob || length <= 0) {
    // No tile (or an empty one): nothing is cached, and an older copy from
    // a replaced database must not stay on show.
    fs::remove(host, ec);
    return true;
  }
  return cartwell::WriteFileWhole(file, blob, static_cast<size_t>(length));
}

int CMap_Google::GetRange(double& minX, double& maxX, double& minY, double& maxY, int inGrid) {
  if (m_nHighestZoom < m_nLowestZoom) return 0;
  const CRect range = m_TileRange[m_nHighestZoom];
  const double n = std::ldexp(1.0, m_nHighestZoom);
  const double west = (256.0 * range.left - 128 * n) / (256 * n / 360);
  // A stray row can put an edge at the largest column or row number: the
  // tile after it is counted in floating point.
  const double east = (256.0 * (static_cast<double>(range.right) + 1) - 128 * n) / (256 * n / 360);
  auto latitude = [n](double p) {
    const double v = 2 * (128 * n - p) / (256 * n / (2 * kPi));
    return std::asin((std::exp(v) - 1) / (std::exp(v) + 1)) * 180 / kPi;
  };
  const double south = latitude(256.0 * (static_cast<double>(range.bottom) + 1));
  const double north = latitude(256.0 * range.top);
  minX = south;
  maxX = north;
  minY = west;
  maxY = east;
  if (inGrid) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, h = 0;
    m_CoordConvert.BLHToxyh(south * kPi / 180, west * kPi / 180, 0.0, x1, y1, h);
    m_CoordConvert.BLHToxyh(north * kPi / 180, east * kPi / 180, 0.0, x2, y2, h);
    minX = x1;
    maxX = x2;
    minY = y1;
    maxY = y2;
  }
  return 1;
}
