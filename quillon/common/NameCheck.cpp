/*
 * Refuses names that hold separators or path steps. With a parent window the refusal box belongs
 * to that window; without one it has no owner.
 */
#include "common/NameCheck.h"

#include "platform/ui.h"

const char16_t* const kInvalidNameText = u"名称含有非法字符，请重新输入！";

BOOL IsValidName(const CString& name) {
  if (name.FindOneOf(u",\r\n\\/") >= 0) return FALSE;
  if (name.Find(u"..") >= 0) return FALSE;
  return TRUE;
}

BOOL CheckNameOrWarn(CWnd* parent, const CString& name) {
  if (IsValidName(name)) return TRUE;
  if (parent)
    parent->MessageBox(kInvalidNameText, u"Warning", MB_OK | MB_ICONWARNING);
  else
    ::MessageBox(nullptr, kInvalidNameText, u"Warning", MB_OK | MB_ICONWARNING);
  return FALSE;
}
