// The shapefile layer's feature table: built from the cache file or from the
// features, ordered for limited loads, and the loading of a view's entities
// and labels from it.
#include <ogr_geometry.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>
#include <vector>

#include "MapText.h"
#include "ShapeSupport.h"
#include "cartwell/MapLayer.h"
#include "cartwell/Map_Shape.h"
#include "platform/Message.h"
#include "platform/Notifier.h"

using namespace cartwell::shape;

namespace {

// The size the table is sorted by: a size that is no number (a box beyond
// a float's range gives infinity minus infinity) sorts last. Compared as it
// stands it would stop the partition's pointers for good.
float SortKey(const ShapeEntityInfo& r) { return std::isnan(r.Size) ? -INFINITY : r.Size; }

constexpr int kSpreadAbove = 300000;  // features above which any layer is spread
// Vertex total, counted over the first three table entries, from which TestIsBigEntityFile calls a
// layer big; layers under kBigMinimum features never are.
constexpr int kBigVertexTotal = 30000;
constexpr int kBigMinimum = 10;
// At most this many in-view entries are loaded per view, or kBigViewLimit for a big layer, whose
// polygons are then cut to kBigVertexLimit vertices.
constexpr int kViewLimit = 100;
constexpr int kBigViewLimit = 60;
constexpr int kBigVertexLimit = 200;
constexpr int kSmallView = 10;
// Crowded point layers consider one table entry in every n / kPointsPerView + 1: 2000 points in
// view give skip 4, so every fifth entry is considered.
constexpr int kPointsPerView = 500;
constexpr int kLabelLimit = 50;
constexpr int kRefineLabels = 8;  // placement is refined while fewer labels exist
constexpr unsigned char kEndMark[4] = {0xFF, 0xFF, 0xFF, 0xFF};

// Diagnostics are appended to a text file; the trace calls below mark progress through loading.
void Trace(const CString& text) { cartwell::AppendTextFile(u"Debug_Cartwell_SHP.txt", text, FALSE); }

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The data files a cache must not be older than: ".shp"/".dbf" beside a
// shapefile, ".tab"/".map"/".dat" beside a TAB file, found in any case.
bool NewerDataFileThan(const std::filesystem::path& data, std::filesystem::file_time_type cacheTime) {
  // The extension is lowered, so a ".TAB" file also selects the TAB set of siblings.
  std::string ext = data.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const char* const kShape[] = {".shp", ".dbf"};
  static const char* const kTab[] = {".tab", ".map", ".dat"};
  std::vector<std::string> names;
  for (const char* e : ext == ".tab" ? std::vector<const char*>(kTab, kTab + 3) : std::vector<const char*>(kShape, kShape + 2)) {
    std::filesystem::path p = data;
    p.replace_extension(e);
    names.push_back(p.filename().string());
  }
  std::error_code ec;
  // The directory is scanned rather than the names opened, so a sibling whose case differs from
  // the expected name still counts; a listing error yields false.
  for (const auto& entry : std::filesystem::directory_iterator(data.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    for (const std::string& wanted : names) {
      if (!SameNameIgnoringCase(name, wanted)) continue;
      const auto t = std::filesystem::last_write_time(entry.path(), ec);
      // A sibling whose time can't be read is ignored; the first one newer than the cache decides.
      if (!ec && t > cacheTime) return true;
    }
  }
  return false;
}

// Number of chunks SortTable cuts the table into, each quicksorted and then merged: 100000
// features give 3, and anything from 200000 up gives 8.
int SortChunks(int count) {
  if (count <= 39999) return 1;
  if (count <= 79999) return 2;
  if (count <= 119999) return 3;
  if (count <= 159999) return 4;
  if (count <= 199999) return 5;
  return 8;
}

// A real label as "%f" without trailing zeros and point: 12.5, 3.
CString RealText(double value) {
  CString text;
  text.Format(u"%f", value);
  // The point stops the zero trim, so 100.000000 still gives 100.
  text.TrimRight(u'0');
  text.TrimRight(u'.');
  return text;
}

}  // namespace

// ---------------------------------------------------------------- table

int CMap_Shape::AllocateTable() {
  // The heap is tried first. If that is refused or fails, the table lives in a named memory-mapped
  // region instead, which ReleaseTable tells apart by IsMapped.
  const size_t bytes = sizeof(ShapeEntityInfo) * static_cast<size_t>(m_nEntityCount);
  if (!m_bRefuseHeapTable) m_pEntityInfo = new (std::nothrow) ShapeEntityInfo[static_cast<size_t>(m_nEntityCount)];
  if (m_pEntityInfo) return 1;
  // MapMemory takes a DWORD size, so a table past 4 GiB has nowhere to go.
  if (bytes > 0xFFFFFFFFu) return 0;
  static std::atomic<unsigned> serial{0};
  // The region's number is drawn once per layer object from a process-wide counter and kept across
  // reloads, so layers of one process get distinct names.
  if (!m_nTableSerial) m_nTableSerial = static_cast<int>(++serial);
  CString name;
  name.Format(u"MMSHPFILE_%d", m_nTableSerial);
  if (!m_MemMapFile.MapMemory(name, static_cast<DWORD>(bytes))) return 0;
  m_pEntityInfo = static_cast<ShapeEntityInfo*>(m_MemMapFile.Open());
  // A region that maps but can't be opened is undone at once.
  if (!m_pEntityInfo) m_MemMapFile.UnMap();
  return m_pEntityInfo ? 1 : 0;
}

int CMap_Shape::HasGeometry() const {
  // Entries whose feature had no geometry keep FID -1, so any non-negative FID means the layer has
  // some.
  for (int i = 0; m_pEntityInfo && i < m_nEntityCount; ++i)
    if (m_pEntityInfo[i].FID >= 0) return 1;
  return 0;
}

void CMap_Shape::ReleaseTable() {
  // A mapped table is closed if open and then unmapped; a heap table is deleted.
  if (m_MemMapFile.IsMapped()) {
    if (m_MemMapFile.IsLocked()) m_MemMapFile.Close();
    m_MemMapFile.UnMap();
  } else {
    delete[] m_pEntityInfo;
  }
  m_pEntityInfo = nullptr;
  // Dropping the cache path stops the next Clear from writing a table that no longer exists.
  m_strCachePath.Empty();
}

int CMap_Shape::LoadShapeData() {
  OGRLayer* layer = Layer0(m_pDataSource);
  if (!layer || m_nEntityCount <= 0) return 0;
  m_bStopLoading = 0;
  m_bBigEntityFile = 0;
  // Clear runs while the previous table and cache path still stand, so a missing cache of the old
  // table is written before ReleaseTable discards both.
  Clear();
  ClearSelectEntity();
  ReleaseTable();
  if (!AllocateTable()) return 0;
  Trace(u"MemMap--2\r\n");
  Trace(u"MemMap--2----00\r\n");
  CMapProgress progress(m_hProgressWnd, m_MapItem.FullPathName);
  Trace(u"MemMap--2--0\r\n");
  // The cache sits beside the data under its full name plus "inf": roads.shp gives roads.shpinf.
  const CString cache = m_MapItem.FullPathName + u"inf";
  if (ReadCacheFile(cache)) {
    m_strCachePath = cache;
    // The cached table keeps the order it was written in, so only the big-file test remains.
    m_bBigEntityFile = TestIsBigEntityFile();
    return 1;
  }
  if (!RebuildTable()) {
    ReleaseTable();
    return 0;
  }
  m_strCachePath = cache;  // written by the next Clear, the file being missing
  m_bBigEntityFile = TestIsBigEntityFile();
  // Rebuilding reports progress below 100; the full mark is sent once the table is finished.
  if (m_hProgressWnd) ::SendMessage(m_hProgressWnd, WM_MAP_PROGRESS, 100, 0);
  return 1;
}

int CMap_Shape::ReadCacheFile(const CString& cache) {
  const std::filesystem::path host = HostPath(cache);
  std::error_code ec;
  if (!std::filesystem::exists(host, ec)) {
    CString text;
    text.Format(u"%s--Not Exist!\r\n", cache.GetString());
    Trace(text);
    return 0;
  }
  const int count = m_nEntityCount;
  int read = 0;
  {
    std::ifstream in(host, std::ios::binary);
    if (in) {
      const auto length = static_cast<long long>(std::filesystem::file_size(host, ec));
      unsigned char mark[4] = {0, 0, 0, 0};
      // A file shorter than the mark leaves it zeroed, which fails the check below.
      if (length >= 4) {
        in.seekg(length - 4);
        in.read(reinterpret_cast<char*>(mark), 4);
        in.seekg(0);
      }
      // Trusted only when whole and at least as new as the data it describes.
      const bool sound = std::memcmp(mark, kEndMark, 4) == 0 &&
                         length == 28LL * count + 4 &&
                         !NewerDataFileThan(HostPath(m_MapItem.FullPathName), std::filesystem::last_write_time(host, ec));
      // The size must be 28 bytes per record plus the 4-byte end mark, as WriteCacheFile lays it
      // out. Any newer .shp/.dbf or TAB sibling makes the cache stale.
      if (sound) {
        CString text;
        text.Format(u"MemMap--2--1--Info size:%ld\r\n", 4L);
        Trace(text);
        // Progress is checked every hundredth of the records: 250 records give step 3, and a
        // message goes out only when the percentage changes.
        const int step = (count + 99) / 100;
        int last = 0;
        for (; read < count; ++read) {
          ShapeEntityInfo& r = m_pEntityInfo[read];
          if (!in.read(reinterpret_cast<char*>(&r), sizeof r)) break;
          // An FID outside -1..count stops the read short, and with it the cache is discarded.
          if (r.FID < -1 || r.FID > count) break;  // not this layer's table
          // Nothing is loaded yet, whatever the file says.
          r.Loaded = 0;
          if ((read + 1) % step == 0 && m_hProgressWnd) {
            const int p = static_cast<int>(static_cast<long long>(read + 1) * 100 / count);
            if (p != last) ::SendMessage(m_hProgressWnd, WM_MAP_PROGRESS, static_cast<WPARAM>(p), 0);
            last = p;
          }
        }
      }
    }
  }
  Trace(u"MemMap--2--2\r\n");
  CString text;
  text.Format(u"MemMap--2--3----nLoadPos:%d, m_nEntityCount:%d\r\n", read, count);
  Trace(text);
  // Only a full read is accepted; a short or rejected file is deleted so the next load rebuilds
  // and rewrites it.
  if (read == count) return 1;
  Trace(u"MemMap--2--4\r\n");
  std::filesystem::remove(host, ec);
  return 0;
}

int CMap_Shape::RebuildTable() {
  OGRLayer* layer = Layer0(m_pDataSource);
  Trace(u"MemMap--3\r\n");
  QuietGdal quiet;
  // Only geometries are needed: the attributes are left unread meanwhile.
  struct AttributesUnread {
    explicit AttributesUnread(OGRLayer* l) : layer(l) {
      OGRFeatureDefn* d = layer->GetLayerDefn();
      std::vector<const char*> names;
      for (int i = 0; i < d->GetFieldCount(); ++i) names.push_back(d->GetFieldDefn(i)->GetNameRef());
      names.push_back(nullptr);
      layer->SetIgnoredFields(names.data());
    }
    ~AttributesUnread() { layer->SetIgnoredFields(nullptr); }
    OGRLayer* layer;
  } unread(layer);
  // Table slot i is feature i in reading order unless the layer is spread.
  layer->ResetReading();
  const int count = m_nEntityCount;
  // Point layers and very large layers are spread instead of sorted by size.
  const bool spread = m_MapItem.Style == 1 || count > kSpreadAbove;
  int L = 1, O = count;
  if (spread) {
    // L rows of O columns: 10000 features give sqrt 100, so L = 50 and O = 200; from 10000
    // features on L is always 50, and 3 features give L = 1.
    L = static_cast<int>(std::sqrt(static_cast<double>(count)));
    L = L > 100 ? 50 : std::max(L / 2, 1);
    O = count / L;
    Trace(u"MemMap--4\r\n");
  }
  const int step = (count + 99) / 100;
  int last = 0;
  for (int i = 0; i < count; ++i) {
    // Features without geometry keep FID -1 and an empty box.
    ShapeEntityInfo r{-1, 0, 0, 0, 0, 0, 0};
    FeaturePtr f{layer->GetNextFeature()};
    const OGRGeometry* g = f ? f->GetGeometryRef() : nullptr;
    if (g) {
      OGREnvelope e;
      g->getEnvelope(&e);
      r.FID = static_cast<int32_t>(f->GetFID());
      // Axes are swapped: the table's X is the geometry's Y, the same order every Load* call
      // passes to SetPoint.
      r.MinX = static_cast<float>(e.MinY);
      r.MinY = static_cast<float>(e.MinX);
      r.MaxX = static_cast<float>(e.MaxY);
      r.MaxY = static_cast<float>(e.MaxX);
    }
    // The feature is released before the next is read, so only one is held at a time.
    f.reset();
    int at = i;
    if (spread) {
      // Feature i goes to column i % O, row i / O, so the table's first L slots hold features 0,
      // O, 2O... and a load taking the first entries samples the whole file. For 10000 features,
      // feature 1 lands at 50 and feature 200 at 1; features past O * L keep their own slot.
      if (i < O * L) at = (i % O) * L + i / O;
    } else {
      // Width plus height of the box is the key the table is sorted by, largest first; spread
      // tables keep Size 0.
      r.Size = (r.MaxX - r.MinX) + (r.MaxY - r.MinY);
    }
    m_pEntityInfo[at] = r;
    if (!spread && !g) continue;
    // A stop request leaves the table half built, and LoadShapeData releases it.
    if (m_bStopLoading) return 0;
    if (i % step == 0 && m_hProgressWnd) {
      const int p = static_cast<int>(static_cast<long long>(i) * 100 / count);
      if (p != last) ::SendMessage(m_hProgressWnd, WM_MAP_PROGRESS, static_cast<WPARAM>(p), 0);
      last = p;
    }
  }
  if (!spread) SortTable();
  return 1;
}

void CMap_Shape::SortTable() {
  // The table is cut into k nearly equal chunks, the last taking the remainder: 100000 gives
  // bounds 0, 33333, 66666, 100000.
  const int n = m_nEntityCount, k = SortChunks(n);
  int b[9];
  for (int i = 0; i < k; ++i) b[i] = i * (n / k);
  b[k] = n;
  for (int i = 0; i < k; ++i) QSortInfoForSize(b[i], b[i + 1] - 1);
  // Merges chunks lo..mid-1 with mid..hi-1 into one sorted run.
  auto merge = [&](int lo, int mid, int hi) { CoalitionSortData(b[lo], b[mid], b[hi] - 1); };
  // Runs are merged pairwise and then the pairs, until one run spans the table; with 5 chunks the
  // fifth joins last.
  switch (k) {
    case 2:
      merge(0, 1, 2);
      break;
    case 3:
      merge(0, 1, 2);
      merge(0, 2, 3);
      break;
    case 4:
    case 5:
      merge(0, 1, 2);
      merge(2, 3, 4);
      merge(0, 2, 4);
      if (k == 5) merge(0, 4, 5);
      break;
    case 8:
      for (int i = 0; i < 8; i += 2) merge(i, i + 1, i + 2);
      merge(0, 2, 4);
      merge(4, 6, 8);
      merge(0, 4, 8);
      break;
    default:
      break;
  }
}

void CMap_Shape::QSortInfoForSize(int low, int high) {
  // Recursing into the smaller side keeps the stack shallow. The partition
  // moves a whole run of equal sizes (a grid of equal parcels, features
  // without geometry) one record at a time: past the passes a sane range
  // needs, the rest is sorted by merging, which orders any distinct sizes
  // as the partition would.
  int passes = 2 * static_cast<int>(std::bit_width(static_cast<unsigned>(high - low + 1))) + 8;
  while (low < high) {
    if (--passes < 0) {
      // This is the same descending order as the partition, with NaN sizes last.
      std::stable_sort(m_pEntityInfo + low, m_pEntityInfo + high + 1,
                       [](const ShapeEntityInfo& a, const ShapeEntityInfo& b) { return SortKey(a) > SortKey(b); });
      return;
    }
    const int pivot = Partition(low, high);
    if (pivot - low < high - pivot) {
      QSortInfoForSize(low, pivot - 1);
      low = pivot + 1;
    } else {
      QSortInfoForSize(pivot + 1, high);
      high = pivot - 1;
    }
  }
}

int CMap_Shape::Partition(int low, int high) {
  ShapeEntityInfo* t = m_pEntityInfo;
  // On more than five records the middle one is swapped in as pivot, so a table already in order
  // is not split at its end.
  if (high - low > 4) std::swap(t[low], t[(low + high) / 2]);
  // The pivot is copied out, leaving t[low] as the first hole.
  const ShapeEntityInfo pivot = t[low];
  const float key = SortKey(pivot);
  while (low < high) {
    while (low < high && SortKey(t[high]) <= key) --high;
    // From the right, records no larger than the pivot stay and the first larger one fills the
    // left hole; then the left sends its first smaller one right. The result is descending by
    // SortKey.
    t[low] = t[high];
    while (low < high && SortKey(t[low]) >= key) ++low;
    t[high] = t[low];
  }
  // The pivot drops into the last hole, with larger sizes before it and smaller after; its index
  // is returned.
  t[low] = pivot;
  return low;
}

void CMap_Shape::CoalitionSortData(int low, int mid, int high) {
  // Merges [low, mid) with [mid, high], both already descending; an empty first run or a bad range
  // leaves the table as it is.
  if (!m_pEntityInfo || low >= mid || mid > high) return;
  // The scratch is sized for the whole table, whatever the runs' length; if it can't be had, the
  // runs stay unmerged.
  ShapeEntityInfo* scratch = new (std::nothrow) ShapeEntityInfo[static_cast<size_t>(m_nEntityCount)];
  if (!scratch) return;
  int a = low, b = mid, out = 0;
  while (a < mid && b <= high) scratch[out++] = SortKey(m_pEntityInfo[a]) > SortKey(m_pEntityInfo[b]) ? m_pEntityInfo[a++] : m_pEntityInfo[b++];
  while (a < mid) scratch[out++] = m_pEntityInfo[a++];
  while (b <= high) scratch[out++] = m_pEntityInfo[b++];
  // Only the out merged records are copied back over low..high.
  std::memcpy(m_pEntityInfo + low, scratch, sizeof(ShapeEntityInfo) * static_cast<size_t>(out));
  delete[] scratch;
}

int CMap_Shape::TestIsBigEntityFile() {
  OGRLayer* layer = Layer0(m_pDataSource);
  // Point layers, tables under kBigMinimum entries and missing layers are never big.
  if (!m_pEntityInfo || m_nEntityCount < kBigMinimum || m_MapItem.Style == 1 || !layer) return 0;
  QuietGdal quiet;
  long total = 0;
  // Polygons count their exterior ring only.
  auto ring = [](const OGRPolygon* p) { return p && p->getExteriorRing() ? p->getExteriorRing()->getNumPoints() : 0; };
  // Only the first three table entries are read; in a sorted table these have the largest boxes.
  for (int i = 0; i < 3 && i < m_nEntityCount; ++i) {
    FeaturePtr f{layer->GetFeature(m_pEntityInfo[i].FID)};
    const OGRGeometry* g = f ? f->GetGeometryRef() : nullptr;
    if (!g) continue;
    switch (wkbFlatten(g->getGeometryType())) {
      case wkbLineString:
        total += g->toLineString()->getNumPoints();
        break;
      case wkbPolygon:
        total += ring(g->toPolygon());
        break;
      case wkbMultiLineString:
        for (const OGRLineString* l : *g->toMultiLineString()) total += l->getNumPoints();
        break;
      case wkbMultiPolygon:
        for (const OGRPolygon* p : *g->toMultiPolygon()) total += ring(p);
        break;
      default:
        break;
    }
    // The test stops at the first entry that brings the sum to kBigVertexTotal.
    if (total >= kBigVertexTotal) return 1;
  }
  return 0;
}

void CMap_Shape::WriteCacheFile() {
  // Nothing is written without a table and a cache path, nor over an existing cache.
  if (!m_pEntityInfo || m_strCachePath.IsEmpty()) return;
  const std::filesystem::path host = HostPath(m_strCachePath);
  std::error_code ec;
  if (std::filesystem::exists(host, ec)) return;
  // Through a temporary file, so that a crash never leaves half a table.
  std::filesystem::path tmp = host;
  tmp += ".writing";
  bool ok = false;
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    for (int i = 0; out && i < m_nEntityCount; ++i) {
      ShapeEntityInfo r = m_pEntityInfo[i];
      // Loaded flags are zeroed in the copy, so the file never records a view's state.
      r.Loaded = 0;
      out.write(reinterpret_cast<const char*>(&r), sizeof r);
    }
    // ReadCacheFile checks this end mark after the records first.
    out.write(reinterpret_cast<const char*>(kEndMark), 4);
    ok = static_cast<bool>(out);
  }
  if (ok) std::filesystem::rename(tmp, host, ec);
  // A failed write or rename leaves no temporary file behind.
  if (!ok || ec) std::filesystem::remove(tmp, ec);
}

// ---------------------------------------------------------------- entities

namespace {

template <class T>
void DeleteAll(CArray<T*, T*>& array) {
  for (INT_PTR i = array.GetSize() - 1; i >= 0; --i) delete array[i];
  array.RemoveAll();
}

// Deletes the run of entities of one FID that starts at its first entity.
template <class T>
void RemoveRun(CArray<T*, T*>& array, long fid) {
  // Only the first run is removed. LoadGeometry appends one feature's entities together, so they
  // sit next to each other.
  INT_PTR first = 0;
  while (first < array.GetSize() && array[first]->GetFID() != fid) ++first;
  INT_PTR end = first;
  while (end < array.GetSize() && array[end]->GetFID() == fid) delete array[end++];
  if (end > first) array.RemoveAt(first, end - first);
}

}  // namespace

void CMap_Shape::Clear() {
  DeleteAll(m_arPoint);
  DeleteAll(m_arLine);
  DeleteAll(m_arPlane);
  DeleteAll(m_arText);
  m_nLoadCount = 0;
  if (m_pEntityInfo)
    for (int i = 0; i < m_nEntityCount; ++i) m_pEntityInfo[i].Loaded = 0;
  // This writes the cache only when the path is set and no file exists yet.
  WriteCacheFile();
  // An empty last range keeps the next LoadDataOfRect from returning early.
  m_LastLoadRange = RangeData();
}

void CMap_Shape::RemoveEntity(long fid) {
  RemoveRun(m_arPoint, fid);
  RemoveRun(m_arLine, fid);
  RemoveRun(m_arPlane, fid);
}

int CMap_Shape::GetCountInRect(RangeData range) const {
  int n = 0;
  for (int i = 0; m_pEntityInfo && i < m_nEntityCount; ++i) n += EntityInRect(i, range);
  return n;
}

int CMap_Shape::EntityInRect(int index, RangeData range) const {
  if (!m_pEntityInfo) return 0;
  const ShapeEntityInfo& r = m_pEntityInfo[index];
  // Touching the edge counts as overlap; only a box wholly to one side is out.
  if (r.MaxX < range.MinX || r.MinX > range.MaxX || r.MaxY < range.MinY || r.MinY > range.MaxY) return 0;
  return 1;
}

int CMap_Shape::PointInEntity(int index, double x, double y) const {
  if (!m_pEntityInfo) return 0;
  const ShapeEntityInfo& r = m_pEntityInfo[index];
  // The point must be strictly inside the box: a point on its edge gives 0.
  return (r.MinX < x && x < r.MaxX && r.MinY < y && y < r.MaxY) ? 1 : 0;
}

int CMap_Shape::LoadRecord(int index, int vertexLimit) {
  OGRLayer* layer = Layer0(m_pDataSource);
  ShapeEntityInfo& r = m_pEntityInfo[index];
  // Returns 0 when the feature can't be fetched, -1 when it has no geometry or memory ran out, and
  // 1 once loaded.
  FeaturePtr f{layer->GetFeature(r.FID)};
  if (!f) return 0;
  OGRGeometry* g = f->GetGeometryRef();
  if (!g) return -1;
  if (!LoadGeometry(f.get(), g, vertexLimit)) {
    // Out of memory: what was made of this feature goes, the view load ends.
    RemoveEntity(r.FID);
    m_bMemoryFailed = 1;
    return -1;
  }
  r.Loaded = 1;
  ++m_nLoadCount;
  return 1;
}

void CMap_Shape::UnloadRecord(int index) {
  RemoveEntity(m_pEntityInfo[index].FID);
  m_pEntityInfo[index].Loaded = 0;
  // This mirrors LoadRecord: the flag and the count move together, so the count follows the flags.
  --m_nLoadCount;
}

void CMap_Shape::ReleaseSpareCapacity() {
  // Arrays shrink to their size after a view load has dropped entities.
  m_arPoint.FreeExtra();
  m_arLine.FreeExtra();
  m_arPlane.FreeExtra();
}

int CMap_Shape::LoadDataOfRect(RangeData view) {
  // Once every entry is loaded, no view needs work.
  if (m_pEntityInfo && m_nLoadCount == m_nEntityCount) return 1;
  if (!Layer0(m_pDataSource) || !m_pEntityInfo) return 0;
  const RangeData& last = m_LastLoadRange;
  // A view strictly inside the last fully loaded range needs nothing new; a big layer skips this
  // only while it holds a small view's full-detail load.
  if (last.MinX < view.MinX && last.MaxX > view.MaxX && last.MinY < view.MinY && last.MaxY > view.MaxY &&
      (!m_bBigEntityFile || m_nLoadCount <= kSmallView))
    return 1;
  QuietGdal quiet;
  // The number of entries overlapping the view decides which of three loads follows.
  const int n = GetCountInRect(view);
  int limit = kViewLimit, vertexLimit = 0;
  if (m_bBigEntityFile) {
    limit = kBigViewLimit;
    vertexLimit = kBigVertexLimit;
    // Switching between the small-view and the crowded detail loads afresh.
    if ((n <= kSmallView && m_nLoadCount > kSmallView) || (n > kSmallView && m_nLoadCount <= kSmallView)) Clear();
    // A view of at most ten entries loads polygons with every vertex; a crowded one cuts them to
    // kBigVertexLimit.
    if (n <= kSmallView) vertexLimit = 0;
  }
  // With few enough entries, every overlapping entry is loaded, every other one unloaded, and the
  // view becomes the range later calls can skip within.
  if (n > 0 && n < limit) {
    for (int i = 0; i < m_nEntityCount; ++i) {
      const bool in = EntityInRect(i, view);
      if (in && !m_pEntityInfo[i].Loaded) {
        if (LoadRecord(i, vertexLimit) < 0) return 0;
      } else if (!in && m_pEntityInfo[i].Loaded) {
        UnloadRecord(i);
      }
    }
    m_LastLoadRange = view;
  } else if (m_MapItem.Style == 1) {
    // For too many points, each considered entry is loaded or unloaded by overlap, and the skip
    // entries after it are unloaded whatever their box.
    const int skip = n / kPointsPerView;
    for (int i = 0; i < m_nEntityCount; ++i) {
      const bool in = EntityInRect(i, view);
      if (in && !m_pEntityInfo[i].Loaded) {
        if (LoadRecord(i, 0) < 0) return 0;
      } else if (!in && m_pEntityInfo[i].Loaded) {
        UnloadRecord(i);
      }
      for (int s = 0; s < skip && i + 1 < m_nEntityCount; ++s) {
        ++i;
        if (m_pEntityInfo[i].Loaded) UnloadRecord(i);
      }
    }
    // A thinned load is never reused: the next view reloads.
    m_LastLoadRange = RangeData();
  } else {
    // Otherwise the first limit overlapping entries in table order are kept (in a sorted table,
    // the largest) and all others are unloaded.
    int taken = 0;
    for (int i = 0; i < m_nEntityCount; ++i) {
      if (EntityInRect(i, view) && taken < limit) {
        ++taken;
        if (!m_pEntityInfo[i].Loaded && LoadRecord(i, vertexLimit) < 0) return 0;
      } else if (m_pEntityInfo[i].Loaded) {
        UnloadRecord(i);
      }
    }
    m_LastLoadRange = RangeData();
  }
  ReleaseSpareCapacity();
  return 1;
}

int CMap_Shape::LoadGeometry(OGRFeature* feature, OGRGeometry* g, int vertexLimit) {
  // Every part of a multi-part geometry is stored under the feature's FID, which lets RemoveRun
  // find them as one run.
  const long fid = static_cast<long>(feature->GetFID());
  switch (wkbFlatten(g->getGeometryType())) {
    case wkbPoint:
      return LoadPoint(fid, g);
    case wkbLineString:
      return LoadLineString(fid, g);
    case wkbPolygon:
      return LoadPolygon(feature, g, vertexLimit);
    case wkbMultiPoint:
    case wkbMultiLineString:
    case wkbMultiPolygon:
    case wkbGeometryCollection: {
      // Members recurse, so nested collections load too; the first allocation failure stops the
      // feature.
      for (OGRGeometry* member : *g->toGeometryCollection())
        if (!LoadGeometry(feature, member, vertexLimit)) return 0;
      return 1;
    }
    default:
      // Other geometry types add nothing and count as loaded.
      return 1;
  }
}

int CMap_Shape::LoadPoint(long fid, OGRGeometry* g) {
  const OGRPoint* p = g->toPoint();
  auto* point = new (std::nothrow) CMap_ShapePoint(fid);
  if (!point) return 0;
  // Y is passed first, matching the table's swapped axes.
  point->SetPoint(static_cast<float>(p->getY()), static_cast<float>(p->getX()));
  m_arPoint.Add(point);
  return 1;
}

int CMap_Shape::LoadLineString(long fid, OGRGeometry* g) {
  const OGRLineString* l = g->toLineString();
  const int count = l->getNumPoints();
  auto* line = new (std::nothrow) CMap_ShapeLine(count, fid);
  // A point count that differs from the request means the vertex array could not be allocated.
  if (!line || line->GetPointNum() != count) {
    delete line;
    return count < 1 && line ? 1 : 0;
  }
  for (int i = 0; i < count; ++i) line->SetPoint(i, static_cast<float>(l->getY(i)), static_cast<float>(l->getX(i)));
  m_arLine.Add(line);
  return 1;
}

int CMap_Shape::LoadPolygon(OGRFeature* feature, OGRGeometry* g, int vertexLimit) {
  const OGRLinearRing* ring = g->toPolygon()->getExteriorRing();
  const int count = ring ? ring->getNumPoints() : 0;
  // A polygon without an exterior ring or vertices loads as nothing and succeeds.
  if (count < 1) return 1;
  // Only the exterior ring is kept, and it is cut when the limit is set and the ring has at least
  // that many vertices.
  const bool all = vertexLimit <= 0 || count < vertexLimit;
  const int kept = all ? count : vertexLimit;
  const long fid = static_cast<long>(feature->GetFID());
  auto* plane = new (std::nothrow) CMap_ShapePlane(kept, fid);
  if (!plane || plane->GetPointNum() != kept) {
    delete plane;
    return 0;
  }
  // Every step-th vertex is taken, with the last slot taking the ring's last vertex so the outline
  // closes: 1000 vertices at limit 200 give step 5, vertices 0, 5, ..., 990, then 999.
  const int step = all ? 1 : count / vertexLimit;
  for (int i = 0; i < kept; ++i) {
    const int v = (all || i < kept - 1) ? i * step : count - 1;
    plane->SetPoint(i, static_cast<float>(ring->getY(v)), static_cast<float>(ring->getX(v)));
  }
  OGRLayer* layer = Layer0(m_pDataSource);
  // The fill colour is chosen per feature, told whether the layer's strings are UTF-8.
  const bool utf8 = layer && layer->TestCapability(OLCStringsAsUTF8);
  plane->SetFillColor(static_cast<COLORREF>(m_ShapeConfigFillColor.GetFillColor(feature, utf8)));
  m_arPlane.Add(plane);
  return 1;
}

void CMap_Shape::ReportMemoryFailure() {
  // exchange clears the flag as it reads it, so one failure raises one message box.
  if (m_bMemoryFailed.exchange(0)) ::MessageBox(nullptr, u"分配内存失败!", u"提示", MB_OK);
}

// ---------------------------------------------------------------- labels

namespace {

template <class T>
INT_PTR FirstOf(const CArray<T*, T*>& array, long fid) {
  for (INT_PTR i = 0; i < array.GetSize(); ++i)
    if (array[i]->GetFID() == fid) return i;
  return -1;
}

// Edges are included, unlike in PointInEntity.
bool Inside(const RangeData& r, float x, float y) { return r.MinX <= x && x <= r.MaxX && r.MinY <= y && y <= r.MaxY; }

}  // namespace

void CMap_Shape::LoadFieldData(RangeData view) {
  // Labels are rebuilt from scratch on each call.
  DeleteAll(m_arText);
  OGRLayer* layer = Layer0(m_pDataSource);
  if (!layer || !m_pEntityInfo) return;
  const int field = m_MapItem.DisplayField;
  // No label field configured, or one the layer lacks, means no labels.
  if (field < 0 || field >= layer->GetLayerDefn()->GetFieldCount()) return;
  const OGRFieldType type = layer->GetLayerDefn()->GetFieldDefn(field)->GetType();
  QuietGdal quiet;
  auto add = [&](float x, float y, const CString& text) {
    auto* label = new (std::nothrow) CMap_ShapeText();
    if (!label) return;
    label->SetPos(x, y);
    label->SetFieldText(text);
    m_arText.Add(label);
  };
  // At most kLabelLimit labels are made, taken in table order from loaded entries whose box meets
  // the view.
  for (int i = 0; i < m_nEntityCount && m_arText.GetSize() < kLabelLimit; ++i) {
    const ShapeEntityInfo& r = m_pEntityInfo[i];
    if (!r.Loaded || r.FID < 0 || !EntityInRect(i, view)) continue;
    CString text;
    {
      FeaturePtr f{layer->GetFeature(r.FID)};
      if (!f) continue;
      // Integers print whole, reals without trailing zeros, and anything else as the field's text
      // with spaces removed.
      if (type == OFTInteger || type == OFTInteger64)
        text.Format(u"%lld", static_cast<long long>(f->GetFieldAsInteger64(field)));
      else if (type == OFTReal)
        text = RealText(f->GetFieldAsDouble(field));
      else {
        text = FieldText(layer, f.get(), field);
        text.Remove(u' ');
      }
    }
    // Empty text makes no label.
    if (text.IsEmpty()) continue;
    const long fid = r.FID;
    // Style 1 labels points, 2 lines and 3 planes; other styles get none.
    if (m_MapItem.Style == 1 || m_MapItem.Style == 2) {
      auto labelRun = [&](const auto& array) {
        for (INT_PTR k = FirstOf(array, fid); k >= 0 && k < array.GetSize() && array[k]->GetFID() == fid; ++k) {
          if (m_arText.GetSize() >= kLabelLimit) return;
          float x = 0, y = 0;
          array[k]->GetTextPos(x, y);
          // Each entity of the feature gets its own label if its anchor lies in the view.
          if (Inside(view, x, y)) add(x, y, text);
        }
      };
      if (m_MapItem.Style == 1)
        labelRun(m_arPoint);
      else
        labelRun(m_arLine);
    } else if (m_MapItem.Style == 3) {
      // A plane whose box strictly encloses the view is labelled at the view's centre when that
      // point lies in the plane, so a large area stays labelled while zoomed in.
      const bool covers = r.MinX < view.MinX && r.MaxX > view.MaxX && r.MinY < view.MinY && r.MaxY > view.MaxY;
      for (INT_PTR k = FirstOf(m_arPlane, fid); k >= 0 && k < m_arPlane.GetSize() && m_arPlane[k]->GetFID() == fid;
           ++k) {
        if (m_arText.GetSize() >= kLabelLimit) break;
        if (covers) {
          const double cx = (view.MinX + view.MaxX) / 2, cy = (view.MinY + view.MaxY) / 2;
          if (m_arPlane[k]->PointInPlane(cx, cy)) add(static_cast<float>(cx), static_cast<float>(cy), text);
        } else {
          float x = 0, y = 0;
          // Other planes ask for a position within the view; the last argument is 1 only while
          // fewer than kRefineLabels labels exist.
          if (m_arPlane[k]->GetTextPos(x, y, view, m_arText.GetSize() < kRefineLabels ? 1 : 0)) add(x, y, text);
        }
      }
    }
  }
}
