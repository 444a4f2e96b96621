/*
 * A template with at most one document. The first OpenDocumentFile creates the document, then a
 * frame that builds the view from the context; later calls reopen or renew that same document
 * object.
 */
#include "platform/App.h"

CSingleDocTemplate::~CSingleDocTemplate() {
  // The frame and view die with their windows; the document is ours.
  if (doc_) {
    POSITION pos = doc_->GetFirstViewPosition();
    while (pos) {
      CView* v = doc_->GetNextView(pos);
      if (v) v->m_pDocument = nullptr;
    }
  }
  delete doc_;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char16_t* path, BOOL visible) {
  if (doc_) {
    // One document: a new one reuses the object.
    BOOL ok = path ? doc_->OnOpenDocument(path) : doc_->OnNewDocument();
    if (ok) doc_->UpdateAllViews(nullptr);
    return ok ? doc_ : nullptr;
  }
  doc_ = dynamic_cast<CDocument*>(m_pDocClass ? m_pDocClass->CreateObject() : nullptr);
  if (!doc_) return nullptr;
  auto* frame = dynamic_cast<CFrameWnd*>(m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr);
  if (!frame) return nullptr;
  CCreateContext context;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pCurrentDoc = doc_;
  context.m_pNewDocTemplate = this;
  // The frame is loaded before the document opens, so its views exist by then; if opening fails,
  // the frame is destroyed.
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW, nullptr, &context)) {
    delete frame;
    return nullptr;
  }
  CWinApp* app = AfxGetApp();
  if (app && !app->m_pMainWnd) app->m_pMainWnd = frame;
  BOOL ok = path ? doc_->OnOpenDocument(path) : doc_->OnNewDocument();
  if (!ok) {
    frame->DestroyWindow();
    return nullptr;
  }
  frame->InitialUpdateFrame(doc_, visible);
  return doc_;
}
