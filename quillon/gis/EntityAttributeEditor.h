// What an attribute reads of its entry row when it takes the value: the rows
// of attribute entry implement this; the attribute owns its editor.
#pragma once

#include "platform/afx.h"

class CEntityAttributeEditor {
 public:
  virtual ~CEntityAttributeEditor() = default;
  // Moves the controls' contents into the editor's members first.
  virtual BOOL SaveControls() { return TRUE; }
  // The text of the row's box: its editable box when 'editable', else the
  // drop-down list (rows with one box ignore the flag).
  virtual CString GetBoxText(BOOL editable) const = 0;
  // The date-time picker's time.
  virtual SYSTEMTIME GetPickerTime() const { return SYSTEMTIME{}; }
  // Cascading rows: the step count and allow-edit setting they were built
  // with, and per step (0 to 4) the box text and the title.
  virtual int GetStepCount() const { return 0; }
  virtual BOOL GetStepAllowEdit() const { return FALSE; }
  virtual CString GetStepText(int step, BOOL editable) const {
    (void)step;
    (void)editable;
    return CString();
  }
  virtual CString GetStepTitle(int step) const {
    (void)step;
    return CString();
  }
};
