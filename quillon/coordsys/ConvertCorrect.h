// CConvertCorrect: the pair of the last applied one-point correction,
// "CorrectPoint.CP" in the project's configuration folder. One line:
//   "[CORRECT]" then known name, x, y, h, WGS 84 point name, B, L, H (the
//   record's eight texts), the horizontal and vertical residual ("%.4f"),
//   the two use flags ("Y"/"N"), a trailing comma and CR LF.
// Unlike a control-point file it keeps the WGS 84 point name.
#pragma once

#include "cartwell/CoordinateCalculate.h"
#include "platform/afx.h"

class CConvertCorrect : public CObject {
 public:
  CConvertCorrect() = default;
  virtual ~CConvertCorrect() = default;

  // Stores the configuration folder and reads the file from it.
  void SetPath(CString path);
  // 1 when all twelve fields were read and they can be a pair's
  // (IsControlPairSound); the file missing changes nothing.
  int Read();
  // 1 when the file was written.
  int Save();
  void SetData(ControlCoordinateLibraryData data) { m_Data = data; }
  ControlCoordinateLibraryData GetData() const { return m_Data; }
  int IsValid() const { return m_bValid; }

  // The file's line for a pair, CR LF included.
  static CString FormatLine(const ControlCoordinateLibraryData& data);

  CString m_strPath;
  ControlCoordinateLibraryData m_Data;
  int m_bValid = 0;

 private:
  CString FilePath() const;
};
