// The table a red-line analysis fills: one column per chosen attribute field
// plus the overlap area "JoinArea", one row per polygon feature the boundary
// cuts, optionally with that feature's outer rings.
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "platform/Collections.h"
#include "platform/CString.h"

class CResultData : public CObject {
 public:
  CResultData() = default;
  ~CResultData() override { Clear(); }

  void Clear();
  void AddFieldValue(CString value) { m_FieldValueArray.Add(value); }
  // first = 1 starts a new ring at this point.
  void AddPoint(xyhCoord point, int first);
  int GetPointCount() const { return static_cast<int>(m_OutlinePointArray.GetSize()); }
  xyhCoord GetPoint(int i) const;
  int GetPolygonCount() const { return static_cast<int>(m_PolygonFirstPtIndexArray.GetSize()); }
  int GetPolygonFirstPtIndex(int i) const;
  CString GetDataFieldValue(int i) const;

  CArray<xyhCoord, xyhCoord> m_OutlinePointArray;
  CArray<int, int> m_PolygonFirstPtIndexArray;
  CArray<CString, CString> m_FieldValueArray;
};

class CAnalyseResult : public CObject {
 public:
  CAnalyseResult() = default;
  ~CAnalyseResult() override { Clear(); }
  CAnalyseResult(const CAnalyseResult&) = delete;
  CAnalyseResult& operator=(const CAnalyseResult&) = delete;

  void Clear();
  void AddField(int type, CString name);
  void AddResultData(CResultData* row);
  int GetResultCount() const { return static_cast<int>(m_ResultDataArray.GetSize()); }
  int GetFieldCount() const { return static_cast<int>(m_FieldNameArray.GetSize()); }
  CResultData* GetResultData(int i) const;
  int GetFieldType(int i) const;
  CString GetDataFieldName(int i) const;

  CArray<CResultData*, CResultData*> m_ResultDataArray;
  CArray<int, int> m_FieldTypeArray;  // 0 integer, 1 real, 2 text
  CArray<CString, CString> m_FieldNameArray;
};
