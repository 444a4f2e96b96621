/*
 * Maps integer keys to mouse listeners and owns the listeners: removing by key, or removing all,
 * deletes them, while removing by listener only unlinks its keys. One listener may be registered
 * under several keys. SetMouseListenerKey switches the active key and subkey in m_nKey and
 * m_nSubKey and returns the previous key.
 */
#include "cartwell/MouseListenerManage.h"

#include <vector>

#include "cartwell/MouseListenerView.h"

CMouseListenerManage::~CMouseListenerManage() {
  RemoveAllMouseListener();
  m_nKey = 0;
  m_nSubKey = 0;
}

// SetAt replaces any listener already under key without deleting it; a null listener is ignored.
void CMouseListenerManage::AddMouseListener(int key, CMouseListenerView* listener) {
  if (!listener) return;
  m_ListenerMap.SetAt(key, listener);
}

int CMouseListenerManage::SetMouseListenerKey(int key, int subKey) {
  const int previous = m_nKey;
  m_nKey = key;
  m_nSubKey = subKey;
  return previous;
}

CMouseListenerView* CMouseListenerManage::Find(int key) const {
  CMouseListenerView* listener = nullptr;
  return m_ListenerMap.Lookup(key, listener) ? listener : nullptr;
}

// Deletes the listener found under key, even if it also stands under other keys.
void CMouseListenerManage::RemoveMouseListener(int key) {
  CMouseListenerView* listener = nullptr;
  if (!m_ListenerMap.Lookup(key, listener)) return;
  m_ListenerMap.RemoveKey(key);
  delete listener;
}

// Keys are collected first and removed afterwards, so the map does not change while it is being
// iterated; the listener itself is not deleted.
void CMouseListenerManage::RemoveMouseListener(CMouseListenerView* listener) {
  std::vector<int> keys;
  POSITION pos = m_ListenerMap.GetStartPosition();
  while (pos) {
    int key = 0;
    CMouseListenerView* value = nullptr;
    m_ListenerMap.GetNextAssoc(pos, key, value);
    if (value == listener) keys.push_back(key);
  }
  for (int key : keys) m_ListenerMap.RemoveKey(key);
}

void CMouseListenerManage::RemoveAllMouseListener() {
  // One listener may stand under several keys: delete each once.
  std::vector<CMouseListenerView*> owned;
  POSITION pos = m_ListenerMap.GetStartPosition();
  while (pos) {
    int key = 0;
    CMouseListenerView* value = nullptr;
    m_ListenerMap.GetNextAssoc(pos, key, value);
    bool seen = false;
    for (auto* o : owned) seen = seen || o == value;
    if (!seen) owned.push_back(value);
  }
  m_ListenerMap.RemoveAll();
  for (auto* listener : owned) delete listener;
}
