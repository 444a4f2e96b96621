/*
 * Saves the main frame's dictionary; when there is no frame or the save fails, it shows the
 * warning over the owner, or with no owner.
 */
#include "DictionarySave.h"

#include "MainFrame.h"

BOOL SaveDictionaryOrWarn(CWnd* owner, const CString& path) {
  if (g_pMainFrame && g_pMainFrame->m_EntityDictionary.Save(path)) return TRUE;
  const HWND window = owner ? owner->GetSafeHwnd() : nullptr;
  ::MessageBox(window, _T("数据字典文件保存失败，请检查！"), _T("提示"), MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}
