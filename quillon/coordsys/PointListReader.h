// The points of a text point list as the coordinate point library imports
// them: lines split at the separator, the pieces matched to the layout's
// field numbers (0 name, 1 north, 2 east, 3 height, 4 latitude, 5 longitude,
// 6 ellipsoidal height, 7 code), angles read in the import's angle format.
#pragma once

#include <memory>

#include "platform/afx.h"
#include "project/PointData.h"

class CPointListReader {
 public:
  CPointListReader(const CString& path, const CArray<int, int>& fields, const CString& separator, int angleFormat,
                   int propertyType);
  ~CPointListReader();
  CPointListReader(const CPointListReader&) = delete;
  CPointListReader& operator=(const CPointListReader&) = delete;

  BOOL IsOpen() const;
  // The next point, with what its line gives (the other side is not
  // computed); FALSE when the list ends. Lines without the separator, too
  // short or too long, and lines whose values cannot be coordinates, are
  // skipped.
  BOOL Next(PointData& point);
  // TRUE when reading the file failed part way.
  BOOL Failed() const;

  // A line's pieces as a point made from the default one; FALSE when its
  // values cannot be coordinates: a latitude or longitude beyond 90 or 360
  // degrees, or a number that is not finite.
  static BOOL PointFromPieces(const CStringArray& pieces, const CArray<int, int>& fields, int angleFormat,
                              int propertyType, PointData& point);
  // TRUE when the point's latitude and longitude can be angles and its
  // numbers are finite: the test of every importer of points.
  static BOOL IsCoordinates(const PointData& point);
  // The pieces of a line between the separators; the text after the last
  // one is a piece too, even when empty. None without a separator.
  static CStringArray SplitLine(const CString& line, const CString& separator);

 private:
  class Lines;
  std::unique_ptr<Lines> m_Lines;
  CArray<int, int> m_Fields;
  CString m_Separator;
  int m_AngleFormat = 0;
  int m_PropertyType = 0;
  int m_Taken = 0;  // lines taken from the file
  bool m_Stopped = false;
};
