// The pen listeners of one map manager by key, with the active key and tool
// (sub-key). The map manager registers its one CMouseListenerView under 10.
#pragma once

#include "platform/Collections.h"

class CMouseListenerView;

// Tools of the map listener.
enum MapMouseOperate {
  MAP_OPERATE_NONE = 0,
  MAP_OPERATE_ZOOMIN = 11,
  MAP_OPERATE_ZOOMOUT = 12,
  MAP_OPERATE_MOVE = 13,
  MAP_OPERATE_SELECT = 17,
  MAP_OPERATE_MEASURE = 22,
  MAP_OPERATE_PICK = 23,
};
#define MAP_LISTENER_KEY 10

class CMouseListenerManage {
 public:
  CMouseListenerManage() = default;
  ~CMouseListenerManage();
  CMouseListenerManage(const CMouseListenerManage&) = delete;
  CMouseListenerManage& operator=(const CMouseListenerManage&) = delete;

  void AddMouseListener(int key, CMouseListenerView* listener);
  int SetMouseListenerKey(int key, int subKey);
  int GetMouseListenerKey() const { return m_nKey; }
  int GetMouseListenerSubKey() const { return m_nSubKey; }
  CMouseListenerView* GetMouseListener() const { return Find(m_nKey); }
  CMouseListenerView* Find(int key) const;
  void RemoveMouseListener(int key);
  void RemoveMouseListener(CMouseListenerView* listener);
  void RemoveAllMouseListener();

  int m_nKey = 0;
  int m_nSubKey = 0;
  CMap<int, int, CMouseListenerView*, CMouseListenerView*> m_ListenerMap;
};
