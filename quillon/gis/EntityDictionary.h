// The feature dictionary: feature types with their attribute definitions,
// kept in GB2312 XML files (".xdic") and copied into feature data files.
#pragma once

#include "platform/afx.h"
#include "gis/Entity.h"

class CEntityDictionary {
 public:
  CEntityDictionary() = default;
  virtual ~CEntityDictionary();
  CEntityDictionary(const CEntityDictionary&) = delete;
  CEntityDictionary& operator=(const CEntityDictionary&) = delete;

  // Appends the file's feature types; FALSE only when it is not loadable XML.
  BOOL Load(CString path);
  // Writes the whole dictionary; FALSE when the file cannot be written.
  BOOL Save(CString path);

  CString m_Name;
  CString m_Version;
  CString m_Tip;
  // Owned; null entries are allowed.
  CArray<CEntity*, CEntity*> m_Entities;
};
