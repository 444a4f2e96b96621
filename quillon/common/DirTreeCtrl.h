// A tree of the device's folders and, when asked, their files; a folder is
// read from the disk each time it is opened.
#pragma once

#include "platform/afx.h"
#include "platform/ui.h"

class CDirTreeCtrl : public CTreeCtrl {
 public:
  BOOL ShowTree(LPCTSTR root, BOOL showFiles);
  BOOL SelectPath(LPCTSTR path);
  CString GetItemPath(HTREEITEM item) const;
  void AddFileFilter(const CString& pattern) { m_filePatterns.Add(pattern); }
  void ClearFileFilters() { m_filePatterns.RemoveAll(); }

  BOOL m_bShowFiles = FALSE;
  CString m_strError;
  CImageList m_imageList;
  CString m_strRoot;
  CStringArray m_filePatterns;

 protected:
  void FillFolder(HTREEITEM parent, CString path);
  HTREEITEM InsertPathItem(HTREEITEM parent, CString path);
  HTREEITEM FindChildByName(HTREEITEM parent, const CString& name) const;
  BOOL AttachSystemImageList();
  void RefillItem(HTREEITEM item);
  // The file filter: a full, case-insensitive wildcard match on the name.
  bool MatchesFilter(const CString& name) const;
  // Opens an item the way the user does, refilling it from the disk.
  void OpenItem(HTREEITEM item);
  void OnItemExpanded(NMHDR* hdr, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};
