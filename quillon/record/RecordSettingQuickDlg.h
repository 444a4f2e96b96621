// The quick-point conditions (dialog 30186): the limits only.
#pragma once

#include "record/RecordSettingConditionDlg.h"

class CRecordSettingQuickDlg : public CRecordSettingConditionDlg {
 public:
  explicit CRecordSettingQuickDlg(CWnd* parent = nullptr);
};
