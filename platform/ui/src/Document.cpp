/*
 * Keeps the views of a document and the steps for a new, opened, saved or closed document, which
 * clear the contents and the modified flag. Views are walked with a POSITION holding a one-based
 * index into the list, with null as the end.
 */
#include <algorithm>

#include "platform/App.h"

IMPLEMENT_DYNCREATE(CDocument, CCmdTarget)

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(const char16_t* path) {
  DeleteContents();
  SetPathName(path);
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(const char16_t*) {
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::OnCloseDocument() { DeleteContents(); }

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  // The view that sent the change is skipped, so it is not told of its own update.
  for (CView* v : views_)
    if (v != sender) v->OnUpdate(sender, hint, hintObject);
}

void CDocument::AddView(CView* view) {
  if (!view) return;
  views_.push_back(view);
  view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
  // Every entry equal to the view is removed, so a view added twice goes entirely; its back link
  // is cleared only if it points to this document.
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
  if (view && view->m_pDocument == this) view->m_pDocument = nullptr;
}

POSITION CDocument::GetFirstViewPosition() const {
  return views_.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

CView* CDocument::GetNextView(POSITION& pos) const {
  size_t i = reinterpret_cast<std::uintptr_t>(pos);
  if (i == 0 || i > views_.size()) {
    pos = nullptr;
    return nullptr;
  }
  CView* v = views_[i - 1];
  // With two views, position 1 returns the first view and becomes 2; position 2 returns the second
  // view and becomes null, which ends the walk.
  pos = i < views_.size() ? reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(i + 1)) : nullptr;
  return v;
}
