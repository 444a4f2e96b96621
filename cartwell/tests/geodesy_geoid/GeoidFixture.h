// Small geoid grids written by the tests: GGF, SGF and the GTX form PROJ reads.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace geotest {

// Bounds and steps are in degrees. Rows count latitudes and cols count longitudes.
struct Grid {
  double south, north, west, east, dlat, dlon;
  int rows, cols;
  // These are the header values the writers store for outside-the-grid and the two poles.
  double outside = -999.0, northPole = 11.0, southPole = -22.0;
  // Node values by latitude index from the south (i = 0 at the south bound)
  // and longitude index from the west.
  std::vector<float> v;
  // v is row-major from the south, so v must hold rows × cols values.
  float at(int iSouth, int j) const { return v[static_cast<size_t>(iSouth) * cols + j]; }
};

enum class RowOrder { FromNorth, FromSouth };

inline void PutD(std::vector<char>& b, size_t off, double d) { std::memcpy(&b[off], &d, 8); }
inline void PutI(std::vector<char>& b, size_t off, int32_t i) { std::memcpy(&b[off], &i, 4); }

inline void AppendNodes(std::vector<char>& b, const Grid& g, RowOrder order) {
  for (int r = 0; r < g.rows; ++r) {
    // FromNorth writes the northernmost row first; FromSouth writes the southern row first.
    const int i = order == RowOrder::FromNorth ? g.rows - 1 - r : r;
    for (int j = 0; j < g.cols; ++j) {
      const float f = g.at(i, j);
      const char* p = reinterpret_cast<const char*>(&f);
      // Floats are written in the host's byte order.
      b.insert(b.end(), p, p + 4);
    }
  }
}

inline void WriteSGF(const std::filesystem::path& path, const Grid& g, RowOrder order,
                     char version = '1', signed char method = 0) {
  // The SGF header is 256 bytes: version at 16, method at 17, and bounds, steps, counts and the
  // three fill values from offset 96.
  std::vector<char> b(256, 0);
  b[16] = version;
  b[17] = static_cast<char>(method);
  PutD(b, 96, g.south);
  PutD(b, 104, g.north);
  PutD(b, 112, g.west);
  PutD(b, 120, g.east);
  PutD(b, 128, g.dlat);
  PutD(b, 136, g.dlon);
  PutI(b, 144, g.rows);
  PutI(b, 148, g.cols);
  PutD(b, 152, g.outside);
  PutD(b, 160, g.northPole);
  PutD(b, 168, g.southPole);
  AppendNodes(b, g, order);
  std::ofstream(path, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
}

inline void WriteGGF(const std::filesystem::path& path, const Grid& g, RowOrder order) {
  // The GGF header is 146 bytes, with the same fields as SGF starting at offset 48.
  std::vector<char> b(146, 0);
  PutD(b, 48, g.south);
  PutD(b, 56, g.north);
  PutD(b, 64, g.west);
  PutD(b, 72, g.east);
  PutD(b, 80, g.dlat);
  PutD(b, 88, g.dlon);
  PutI(b, 96, g.rows);
  PutI(b, 100, g.cols);
  PutD(b, 104, g.outside);
  PutD(b, 112, g.northPole);
  PutD(b, 120, g.southPole);
  AppendNodes(b, g, order);
  std::ofstream(path, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
}

// GTX: big-endian header (lat origin, lon origin, lat step, lon step, rows,
// columns) and big-endian floats, rows from the south.
inline void WriteGTX(const std::filesystem::path& path, const Grid& g) {
  std::vector<char> b;
  auto putBE = [&](const void* p, size_t n) {
    const char* c = static_cast<const char*>(p);
    // Each value's bytes are reversed, which gives big-endian on a little-endian host.
    for (size_t k = 0; k < n; ++k) b.push_back(c[n - 1 - k]);
  };
  // A negative west bound is moved into 0–360 degrees; for example, -10 becomes 350.
  const double west = g.west < 0 ? g.west + 360.0 : g.west;
  for (double d : {g.south, west, g.dlat, g.dlon}) putBE(&d, 8);
  for (int32_t i : {g.rows, g.cols}) putBE(&i, 4);
  for (int i = 0; i < g.rows; ++i)
    for (int j = 0; j < g.cols; ++j) {
      const float f = g.at(i, j);
      putBE(&f, 4);
    }
  std::ofstream(path, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
}

}  // namespace geotest
