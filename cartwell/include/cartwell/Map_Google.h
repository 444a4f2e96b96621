// A tile database: 256 x 256 spherical-Mercator JPEG tiles of zoom levels
// 4..17 in SQLite tables, drawn around the view centre at the level that
// suits the scale. Tiles are extracted once into a cache folder beside the
// database and decoded from there.
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

#include "cartwell/CoordinateConvert.h"
#include "cartwell/CoordinateSystem_Parameter.h"
#include "cartwell/MapConvert.h"
#include "platform/CString.h"
#include "platform/CppSQLite3.h"
#include "platform/Gdi.h"
#include "platform/Geometry.h"
#include "platform/Types.h"

class CJpegImage;

class CMap_Google : public CObject {
 public:
  CMap_Google();
  ~CMap_Google() override;
  CMap_Google(const CMap_Google&) = delete;
  CMap_Google& operator=(const CMap_Google&) = delete;

  int OpenMapFile(CString path, HWND progressWnd);
  void OnDraw(CDC* dc);
  // inGrid 0: south, north latitude, west, east longitude in degrees; else
  // grid x of the south-west and north-east corners, then their grid y.
  int GetRange(double& minX, double& maxX, double& minY, double& maxY, int inGrid);
  void SetRange(double minX, double maxX, double minY, double maxY, int inGrid);
  void SetDrawRect(CRect rect) { m_DrawRect = rect; }
  CRect GetDrawRect() const { return m_DrawRect; }
  void SetConvert(CMapConvert* convert) { m_pMapConvert = convert; }
  void SetDestinationEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid);
  void SetProjection(CoordinateSystem_ProjectParameter projection);

  // Whether a tile table of the opened database holds a row.
  bool HasTiles() const { return m_bHasTiles; }
  CString GetCacheFolder() const { return m_strCacheFolder; }
  int GetLowestZoom() const { return m_nLowestZoom; }
  int GetHighestZoom() const { return m_nHighestZoom; }
  double GetZoomFactor() const { return m_dZoomFactor; }
  double GetCenterLatitude() const { return m_dCenterLatitude; }
  double GetCenterLongitude() const { return m_dCenterLongitude; }
  // The zoom level and screen pixels per tile pixel the last draw used.
  int GetDrawnZoom() const { return m_nDrawnZoom; }
  double GetDrawnScale() const { return m_dDrawnScale; }
  CRect GetTileRange(int zoom) const { return zoom >= 0 && zoom < 18 ? m_TileRange[zoom] : CRect(); }
  // Tile statements run since construction (cache misses).
  int GetTileRowsRead() const { return m_nTileRowsRead.load(); }
  // Tile pictures decoded since construction.
  int GetTilesDecoded() const { return m_nTilesDecoded.load(); }
  // The cache folder of a database path: its file name without the
  // extension, or the path + "_tiles" when the name has none.
  static CString CacheFolderOf(const CString& path);

 protected:
  int DrawSegment(CDC* dc, const CRect& source, const CRect& destination, int zoom, int column, int row);

 private:
  bool ExtractTile(int zoom, int column, int row, const CString& file);

  CString m_strCacheFolder;
  CppSQLite3DB m_Database;
  CRect m_DrawRect;
  double m_dCenterLongitude = 0.0;
  double m_dCenterLatitude = 0.0;
  double m_dZoomFactor = 8.0;
  CMapConvert* m_pMapConvert = nullptr;
  CCoordinateConvert m_CoordConvert;
  CRect m_TileRange[18];
  int m_nLowestZoom = 17;
  int m_nHighestZoom = 4;
  bool m_bHasTiles = false;
  int m_nDrawnZoom = 0;
  double m_dDrawnScale = 0.0;
  // The database file's time when it was opened: older cached tiles came
  // from an earlier database and are extracted again.
  std::filesystem::file_time_type m_SourceTime{};
  std::atomic<int> m_nTileRowsRead{0};
  std::atomic<int> m_nTilesDecoded{0};
  // The pictures of the last pass by zoom, column and row, with the time of
  // the file each came from: a tile still in view whose file is unchanged
  // is drawn again without decoding. Tiles that left the view are dropped.
  struct DecodedTile {
    std::unique_ptr<CJpegImage> picture;
    std::filesystem::file_time_type time{};
    std::filesystem::path host;  // the file found for it, looked at again each pass
    bool used = false;
  };
  std::map<std::tuple<int, int, int>, DecodedTile> m_Decoded;
};
