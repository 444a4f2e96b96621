// CConvertControlLibrary: the control-point pairs a project keeps for its
// localisation ("ConvertPoint.CP" in the configuration folder, the same text
// format as exported ".COT" files) and the calculation options ("Convert.cfg").
//
// Control-point line, ANSI code page, fields in order:
//   0 known name, 1 x, 2 y, 3 h (texts as typed), 4 latitude B, 5 longitude
//   L (packed d.mmss texts), 6 ellipsoidal height H, 7 horizontal and 8
//   vertical residual ("%.4f"), 9 and 10 the horizontal and vertical use
//   flags ("Y" set, anything else clear), then a trailing comma and CR LF.
// The WGS 84 point name of a pair is not kept in this file.
#pragma once

#include <vector>

#include "cartwell/CoordinateCalculate.h"
#include "platform/afx.h"

class CConvertControlLibrary : public CObject {
 public:
  CConvertControlLibrary() = default;
  virtual ~CConvertControlLibrary() = default;

  // Stores the configuration folder and reads "Convert.cfg" from it.
  void SetPath(CString path);
  int ConfigRead();
  int ConfigSave();
  CoordinateSystem_ConvertCalculateParameter GetConvertCalculatePar() const { return m_ConvertCalculatePar; }
  // Stores the options and saves "Convert.cfg".
  void SetConvertCalculatePar(CoordinateSystem_ConvertCalculateParameter par);

  // "ConvertPoint.CP" of the folder, through ReadControlFile / WriteControlFile.
  int ControlPointRead();
  int ControlPointSave();

  // Appends the file's valid lines to m_ControlList; 1 when the file was
  // read, 0 when the path is empty or the file cannot be read.
  int ReadControlFile(CString path);
  // Writes the whole list; 1 when the file was written.
  int WriteControlFile(CString path);
  // One line into a record; 0 when one of the first seven fields is missing
  // or the pair's values cannot be coordinates (IsControlPairSound).
  static int ParseControlLine(const CString& line, ControlCoordinateLibraryData& out);
  // The line a record is written as, CR LF included.
  static CString FormatControlLine(const ControlCoordinateLibraryData& data);

  CArray<ControlCoordinateLibraryData, const ControlCoordinateLibraryData&> m_ControlList;
  CString m_strPath;
  CoordinateSystem_ConvertCalculateParameter m_ConvertCalculatePar;

 private:
  CString FilePath(const char16_t* name) const;
};

// The lines of a whole text file: a line ends at the first LF, or at the
// first CR when no LF is left; the text after the last line end is a line
// too. At most maxLines lines; a CR left at a line's end is dropped.
std::vector<CString> ControlFileLines(const CString& text, int maxLines);

// TRUE when the pair's latitude and longitude texts read as angles of at
// most 90 and 360 degrees and its x, y, h and H texts as finite numbers. A
// text that holds no number reads as 0, as everywhere else.
BOOL IsControlPairSound(const ControlCoordinateLibraryData& pair);

// The fields of a line split at every comma (a line without one is one field).
std::vector<CString> ControlLineFields(const CString& line);

// A device folder without its closing "\", for the "%s\name" paths.
CString FolderWithoutClosingSlash(CString folder);
