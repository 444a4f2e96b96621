// CConvertControlLibrary: the control-point pairs of a localisation file
// (".CP", ".COT"), one pair a line: name, local x, y, h, geodetic B, L
// (packed d.mmss) and H, horizontal and height residuals, horizontal and
// height use flags ("Y" for used).
#pragma once

#include "cartwell/CoordinateCalculate.h"
#include "platform/afx.h"

class CConvertControlLibrary {
 public:
  // Appends the file's valid lines to m_ControlList; 1 when the file was
  // read, 0 when the path is empty or the file cannot be read.
  int ReadControlFile(CString path);
  // One line into a record; 0 when one of the first seven fields is missing.
  static int ParseControlLine(const CString& line, ControlCoordinateLibraryData& out);

  CArray<ControlCoordinateLibraryData, const ControlCoordinateLibraryData&> m_ControlList;
};
