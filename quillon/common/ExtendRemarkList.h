// Remark presets: (key, remark) pairs kept in "ExtendRemark.txt" beside the
// program, one "key,remark,\r\n" line each in the ANSI code page. The frame
// owns one list; the recording dialogs read items by index.
#pragma once

#include "platform/afx.h"

struct ExtendRemarkItem {
  CString key;
  CString remark;
};

class CExtendRemarkList {
 public:
  CExtendRemarkList();

  BOOL LoadDefault();
  // Appends the file's items to the list (the list is not emptied first).
  BOOL Load(CString path);
  BOOL Save();
  // An empty list truncates the file, so presets the user deleted stay gone.
  BOOL SaveFile(CString path);

  ExtendRemarkItem GetRemark(int index) const;
  // Both refuse an item whose key or remark holds a comma, CR or LF: such an
  // item would break its line of the file. AddRemark also refuses an empty key.
  BOOL AddRemark(ExtendRemarkItem item);
  BOOL ModifyRemark(int index, ExtendRemarkItem item);
  void RemoveRemark(int index);
  void RemoveAll();
  int GetCount() const { return static_cast<int>(m_arrRemark.GetSize()); }
  const CString& GetFilePath() const { return m_strFilePath; }

  // Reads the items of a file's text (already in UTF-16) into a list.
  static void ParseText(const CString& text, CArray<ExtendRemarkItem, const ExtendRemarkItem&>& out);
  static BOOL IsStorable(const ExtendRemarkItem& item);

 private:
  CArray<ExtendRemarkItem, const ExtendRemarkItem&> m_arrRemark;
  CString m_strFilePath;
};
