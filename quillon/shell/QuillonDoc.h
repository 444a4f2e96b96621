// The document: empty; every long-lived object belongs to the main frame.
#pragma once

#include "platform/ui.h"

class CQuillonDoc : public CDocument {
  DECLARE_DYNCREATE(CQuillonDoc)
 public:
  CQuillonDoc() = default;
  BOOL OnNewDocument() override { return CDocument::OnNewDocument(); }
};
