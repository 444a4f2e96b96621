// The feature dictionary: feature types with their attribute definitions,
// kept in GB2312 XML files (".xdic") and copied into feature data files.
#pragma once

#include "gis/Entity.h"
#include "platform/afx.h"

class CEntityDictionary {
 public:
  // The field cannot page through more feature types than this.
  static constexpr int kMaxEntities = 10000;

  CEntityDictionary() = default;
  virtual ~CEntityDictionary();
  CEntityDictionary(const CEntityDictionary&) = delete;
  CEntityDictionary& operator=(const CEntityDictionary&) = delete;

  // Appends the file's feature types (at most kMaxEntities); FALSE, with the
  // dictionary unchanged, when the file is not a readable dictionary.
  BOOL Load(CString path);
  // Writes the whole dictionary; FALSE, with the old file left whole, when it
  // cannot be written or holds a text GB2312 cannot.
  BOOL Save(CString path);

  CString m_Name;
  CString m_Version;
  CString m_Tip;
  // Owned; null entries are allowed.
  CArray<CEntity*, CEntity*> m_Entities;
};
