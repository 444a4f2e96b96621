// The editor's one dictionary: version, note and the feature definitions,
// read from and written to a ".xdic" file as a whole.
#pragma once

#include <memory>
#include <vector>

#include "Entity.h"
#include "platform/afx.h"

class CEntityDictionary {
 public:
  CEntityDictionary() = default;
  virtual ~CEntityDictionary() = default;
  CEntityDictionary(const CEntityDictionary&) = delete;
  CEntityDictionary& operator=(const CEntityDictionary&) = delete;

  // Fills a new dictionary from the file; FALSE, leaving it as it was, when
  // the file is missing, unreadable or not a well-formed document.
  BOOL Load(CString path);
  // Writes the whole file; FALSE, with the old file left whole, when it
  // cannot be written or a text has no GB2312 form.
  BOOL Save(CString path) const;

  // Empties the feature list and takes the version, tip and features of a
  // loaded dictionary, which is left without features.
  void TakeOver(CEntityDictionary& loaded);
  // Drops every feature reference.
  void RemoveAll() { m_Entities.clear(); }

  int GetCount() const { return static_cast<int>(m_Entities.size()); }
  std::shared_ptr<CEntity> GetAt(int index) const;
  void Add(std::shared_ptr<CEntity> entity);
  BOOL RemoveAt(int index);

  CString strVersion;
  CString strTip;
  std::vector<std::shared_ptr<CEntity>> m_Entities;
};
