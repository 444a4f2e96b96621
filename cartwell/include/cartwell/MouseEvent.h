// One pen event on a map view: position, the message's flag word, the tool
// (sub-key) active when it was made, and the map manager it belongs to.
#pragma once

#include "platform/Geometry.h"

class CMouseEvent {
 public:
  CMouseEvent(void* source, CPoint point, int mouseFlag, int operate)
      : m_Point(point), m_nMouseFlag(mouseFlag), m_nOperate(operate), m_pSource(source) {}
  ~CMouseEvent() { m_pSource = nullptr; }
  CMouseEvent(const CMouseEvent&) = default;
  CMouseEvent& operator=(const CMouseEvent&) = default;

  CPoint GetPoint() const { return m_Point; }
  int GetMouseFlag() const { return m_nMouseFlag; }
  int GetOperate() const { return m_nOperate; }
  void* GetSource() const { return m_pSource; }

  CPoint m_Point;
  int m_nMouseFlag;
  int m_nOperate;
  void* m_pSource;
};
