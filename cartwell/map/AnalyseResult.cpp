/*
 * Keeps an analysis result: field types and names in two arrays that AddField fills together, and
 * row objects that Clear deletes before emptying every array. The getters give null, -1 or an
 * empty name for an out-of-range index.
 */
#include "cartwell/AnalyseResult.h"

void CAnalyseResult::Clear() {
  for (INT_PTR i = 0; i < m_ResultDataArray.GetSize(); ++i) delete m_ResultDataArray[i];
  m_ResultDataArray.RemoveAll();
  m_FieldNameArray.RemoveAll();
  m_FieldTypeArray.RemoveAll();
}

void CAnalyseResult::AddField(int type, CString name) {
  m_FieldTypeArray.Add(type);
  m_FieldNameArray.Add(name);
}

void CAnalyseResult::AddResultData(CResultData* row) {
  // Null rows are dropped, so GetResultData returns null only for a bad index.
  if (row) m_ResultDataArray.Add(row);
}

CResultData* CAnalyseResult::GetResultData(int i) const {
  if (i < 0 || i >= GetResultCount()) return nullptr;
  return m_ResultDataArray[i];
}

int CAnalyseResult::GetFieldType(int i) const {
  if (i < 0 || i >= m_FieldTypeArray.GetSize()) return -1;
  return m_FieldTypeArray[i];
}

CString CAnalyseResult::GetDataFieldName(int i) const {
  if (i < 0 || i >= GetFieldCount()) return CString();
  return m_FieldNameArray[i];
}
