// The editor's application object: one document template of the frame, the
// empty document and the form view.
#pragma once

#include "platform/ui.h"

class CLexicorApp : public CWinApp {
 public:
  CLexicorApp();
  BOOL InitInstance() override;
  void OnAppAbout();

 protected:
  DECLARE_MESSAGE_MAP()
};

// The document holds nothing: the dictionary lives in the main frame.
class CLexicorDoc : public CDocument {
  DECLARE_DYNCREATE(CLexicorDoc)
 public:
  BOOL OnNewDocument() override { return CDocument::OnNewDocument(); }
};
