// One typed attribute of a feature type, and in a feature its value.
// (The type settings and the entry editors belong to feature collection.)
#pragma once

#include "platform/afx.h"

enum {
  ATTRIBUTE_TYPE_MENU = 0,
  ATTRIBUTE_TYPE_NUMERIC = 1,
  ATTRIBUTE_TYPE_TEXT = 2,
  ATTRIBUTE_TYPE_DATE = 3,
  ATTRIBUTE_TYPE_TIME = 4,
  ATTRIBUTE_TYPE_FILE = 5,
  ATTRIBUTE_TYPE_SEPARATOR = 6,
  ATTRIBUTE_TYPE_STEPMENU = 7,
};

struct AttributeHead {
  CString ATTRIBUTE_NAME;
  int ATTRIBUTE_TYPE = 0;
  CString ATTRIBUTE_NOTE;
  int ATTRIBUTE_ENTER_CREATE = 0;
  int ATTRIBUTE_ENTER_UPDATE = 0;
};

class CEntityAttribute {
 public:
  CEntityAttribute() = default;
  virtual ~CEntityAttribute() = default;
  virtual BOOL UpdateValue() { return FALSE; }

  CString GetName() const { return m_Head.ATTRIBUTE_NAME; }
  int GetType() const { return m_Head.ATTRIBUTE_TYPE; }
  CString GetValue() const { return m_bHasValue ? m_strValue : CString(); }
  void SetValue(const CString& value) {
    m_strValue = value;
    m_bHasValue = 1;
  }

  AttributeHead m_Head;
  int m_bHasValue = 0;
  CString m_strValue;
};
