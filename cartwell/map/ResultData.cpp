/*
 * Holds one analysis row: field values as text, plus the outline vertices of one or more polygons,
 * where m_PolygonFirstPtIndexArray gives the index at which each polygon's vertices start. Getters
 * given an index out of range return a zero point, -1 or an empty string.
 */
#include "cartwell/AnalyseResult.h"

void CResultData::Clear() {
  m_OutlinePointArray.RemoveAll();
  m_PolygonFirstPtIndexArray.RemoveAll();
  m_FieldValueArray.RemoveAll();
}

void CResultData::AddPoint(xyhCoord point, int first) {
  if (first == 1) m_PolygonFirstPtIndexArray.Add(GetPointCount());
  m_OutlinePointArray.Add(point);
}

xyhCoord CResultData::GetPoint(int i) const {
  if (i < 0 || i >= GetPointCount()) return xyhCoord{0.0, 0.0, 0.0};
  return m_OutlinePointArray[i];
}

int CResultData::GetPolygonFirstPtIndex(int i) const {
  if (i < 0 || i >= GetPolygonCount()) return -1;
  return m_PolygonFirstPtIndexArray[i];
}

CString CResultData::GetDataFieldValue(int i) const {
  if (i < 0 || i >= m_FieldValueArray.GetSize()) return CString();
  return m_FieldValueArray[i];
}
