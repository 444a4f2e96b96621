// The benchmarks' 1,000-element alignment: tangent, entry spiral, arc, exit
// spiral, turning left and right in turn so that the road meanders instead
// of closing on itself; written as a ".TDFE" file from start mileage 1000.
#pragma once

#include <filesystem>
#include <fstream>

inline void WriteBenchRoad(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  out << "CURVE FILE(RP) Ver1.0\r\nMETRES\r\nDEGREES\r\nSTART CHAINAGE,1000.0\r\nHORIZ\r\nRN,bench\r\n"
      << "PT,500000.0,3000000.0,\r\nR.,120.0,45.0,\r\n";
  for (int i = 0; i < 250; ++i) {
    const double radius = (i % 2 ? -1.0 : 1.0) * (300.0 + 10.0 * (i % 7));
    if (i > 0) out << "R.,120.0,0,\r\n";
    out << "CL,60.0,0,\r\nCC,80.0," << radius << ",\r\nCL,60.0,0,\r\n";
  }
  out << "R.,100.0,0,\r\n";
}
