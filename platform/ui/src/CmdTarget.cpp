/*
 * Supplies runtime type checks and message-map dispatch for command targets. Each class's runtime
 * record and message map link to their base's through function pointers, and the lookups walk
 * those chains from the most derived class to the root. FindEntry does the search for a single
 * kind of entry, while OnCmdMsg walks the maps itself so that a handler which declines can pass
 * the command on. CCmdUI::DoUpdate uses the same path with code -1 to ask for a command's update
 * handler.
 */
#include "platform/Wnd.h"

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  // The walk stops at the first class whose base pointer is null, so a class outside the chain
  // gives FALSE.
  for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr) {
    if (c == base) return TRUE;
  }
  return FALSE;
}

const CRuntimeClass* CCmdTarget::GetThisClass() {
  // The root record has no base, which ends every IsDerivedFrom walk.
  static const CRuntimeClass rc{"CCmdTarget", nullptr, nullptr};
  return &rc;
}
const CRuntimeClass* CCmdTarget::GetRuntimeClass() const { return GetThisClass(); }

BOOL CCmdTarget::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The single entry has nSig 0 and so only ends the list; together with the null base it ends
  // every map chain.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map{nullptr, entries};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(UINT message, UINT code, UINT id, int kind) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != 0; ++e) {
      if (e->nSig != kind) continue;
      switch (kind) {
        case platform::MapMessage:
          // A message entry matches its own message or, when nLastID is nonzero, any message in
          // the range from nMessage to nLastID.
          if (e->nMessage == message || (e->nLastID != 0 && message >= e->nMessage && message <= e->nLastID)) return e;
          break;
        case platform::MapReflectCommand:
        case platform::MapReflectNotify:
          if (e->nMessage == message && e->nCode == code) return e;
          break;
        default:
          if (e->nMessage == message && e->nCode == code && id >= e->nID && id <= e->nLastID) return e;
          break;
      }
    }
    if (map->pfnGetBaseMap == nullptr) break;
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, void*) {
  if (code == -1) {
    // Code -1 asks for the update handler; the CCmdUI arrives in extra and is passed on as lParam.
    const AFX_MSGMAP_ENTRY* e = FindEntry(WM_COMMAND, static_cast<UINT>(-1), id, platform::MapUpdateUI);
    if (!e) return FALSE;
    e->pfn(this, WM_COMMAND, id, reinterpret_cast<LPARAM>(extra));
    return TRUE;
  }
  // Walk every map: a COMMAND_EX handler may decline and let a later one act.
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != 0; ++e) {
      // Only WM_COMMAND entries with this notification code whose ID range contains id are
      // considered.
      if (e->nMessage != WM_COMMAND || e->nCode != static_cast<UINT>(code) || id < e->nID || id > e->nLastID) continue;
      if (e->nSig == platform::MapCommand) {
        e->pfn(this, WM_COMMAND, id, 0);
        return TRUE;
      }
      if (e->nSig == platform::MapCommandEx && e->pfn(this, WM_COMMAND, id, 0)) return TRUE;
    }
  }
  return FALSE;
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target) {
  if (!target) return FALSE;
  // The result is FALSE when no update handler exists, and callers then leave the control
  // unchanged.
  return target->OnCmdMsg(m_nID, -1, this, nullptr);
}
