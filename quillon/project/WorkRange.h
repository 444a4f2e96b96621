// The survey-area range: a closed polygon of named plane points drawn in red
// over the map, kept in the project's "SurveyRange.dat".
#pragma once

#include "cartwell/SurveyCoord.h"
#include "platform/afx.h"

class CDC;
class CMapConvert;

class CWorkRange {
 public:
  // Reading stops after this many lines.
  static constexpr int kMaxLines = 100000;

  CWorkRange() = default;
  virtual ~CWorkRange() = default;

  void SetMapConvert(CMapConvert* convert) { m_pMapConvert = convert; }
  void SetFilePath(CString path) { m_strFilePath = path; }
  CString GetFilePath() const { return m_strFilePath; }

  int GetCount() const { return static_cast<int>(m_Points.GetSize()); }
  SurveyCoord GetPoint(int index) const;
  BOOL SetPoint(int index, SurveyCoord point);
  int InsertPoint(int index, SurveyCoord point);
  BOOL RemovePoint(int index);
  BOOL RemoveAll();

  BOOL SaveToFile(CString path) const;
  // Replaces the points only when the whole file reads; a bad line or an
  // unreadable file leaves the range as it was.
  BOOL LoadFromFile(CString path);
  BOOL Save() const { return SaveToFile(m_strFilePath); }
  BOOL Load() { return LoadFromFile(m_strFilePath); }

  BOOL Draw(CDC* dc) const;

 private:
  CMapConvert* m_pMapConvert = nullptr;
  CString m_strFilePath;
  CArray<SurveyCoord, const SurveyCoord&> m_Points;
};
