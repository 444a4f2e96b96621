// Geoid undulation from a GGF or SGF grid file. Loading a file reads its
// grid into memory (shared by copies, never changed); a grid too large for
// that stays on disk and every query reads only the nodes it needs.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/CString.h"

#pragma pack(push, 1)
struct _SGFhdr {
  char szReserved0[16];
  char cVersion;           // '2': the method byte chooses; '3': scrambled values
  signed char cMethod;     // version 2: >= 1 chooses the interpolation
  char szReserved1[78];
  double dSouth, dNorth, dWest, dEast;  // degrees
  double dLatSpacing, dLonSpacing;      // degrees
  int32_t nRows, nCols;
  double dOutside;    // undulation given outside the grid
  double dNorthPole;
  double dSouthPole;
  char szKey[11];     // version 3 only
  char szReserved2[69];
};
struct _GGFhdr {
  char szReserved0[48];
  double dSouth, dNorth, dWest, dEast;
  double dLatSpacing, dLonSpacing;
  int32_t nRows, nCols;
  double dOutside;
  double dNorthPole;
  double dSouthPole;
  char szReserved1[32];  // the last 14 bytes already belong to the grid
};
#pragma pack(pop)
static_assert(sizeof(_SGFhdr) == 256 && sizeof(_GGFhdr) == 160);

class CGeoidFileConvert {
 public:
  // Results of ResolveNewH.
  enum {
    Resolve_OK = 0,
    Resolve_NoFile = 2,    // cannot be opened, or a node could not be read
    Resolve_Outside = 3,   // *N is the header's outside value
    Resolve_NoMethod = 4,  // Mode (or the file's method) names no interpolation; *N untouched
  };

  CGeoidFileConvert();
  ~CGeoidFileConvert();
  CGeoidFileConvert(const CGeoidFileConvert& other);
  CGeoidFileConvert& operator=(const CGeoidFileConvert& other);

  // 1 when the file was loaded; 0 for an empty path, a missing or unreadable
  // file, an inconsistent header, or a scrambled (version 3) file. A failed
  // call keeps the previous file.
  int SetGeoidFile(CString path);
  void SetGeoidFileKey(CString key);
  int read_headerSGF(CString path, _SGFhdr* hdr);
  int read_headerGGF(CString path, _GGFhdr* hdr);

  // Undulation at B, L (radians); see the Resolve_ results.
  int ResolveNewH(double B, double L, double* N, int Mode);
  int ResolveNewH0(double B, double L, int row, int column, double* N);
  int ResolveNewH1(double B, double L, int row, int column, double* N);
  int ResolveNewH2(double B, double L, int row, int column, double* N);
  int ResolveShenyang(double B, double L, int row, int column, double* N);
  int ResolveShepard(double B, double L, int row, int column, double* N);

  static double qfit(double x, double f0, double f1, double f2);
  // Natural cubic spline through y[0..n-1] at unit spacing, evaluated at x.
  static double CalSpline(double x, const float* y, int n);

 private:
  bool ReadNode(int row, int column, float& value);
  bool GlobalInLongitude() const;

  _SGFhdr m_Header{};
  _GGFhdr m_GGFHeader{};
  int m_nDataOffset = 256;
  uint32_t m_nKey = 0;
  CString m_strKey;
  CString m_strPath;
  int m_nMethod = 0;
  std::ifstream* m_pFile = nullptr;  // open only during a query of a grid on disk
  std::shared_ptr<const std::vector<float>> m_Grid;  // the nodes, row by row, when in memory
};
