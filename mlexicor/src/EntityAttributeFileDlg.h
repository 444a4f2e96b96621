// A file-name attribute and a separator: name and note only; the separator
// has no entry modes either, and neither edits a field of its own.
#pragma once

#include "AttributeKindDlg.h"

class CEntityAttributeFileDlg : public CAttributeKindDlg {
 public:
  explicit CEntityAttributeFileDlg(CWnd* parent = nullptr);
};

class CEntityAttributeSeparatorDlg : public CAttributeKindDlg {
 public:
  explicit CEntityAttributeSeparatorDlg(CWnd* parent = nullptr);

 protected:
  BOOL HasEntryModes() const override { return FALSE; }
};
