/*
 * Builds the quick-point dialog on the shared condition base with its own template.
 */
#include "record/RecordSettingQuickDlg.h"

#include "res/RecordDialogs.h"

CRecordSettingQuickDlg::CRecordSettingQuickDlg(CWnd* parent)
    : CRecordSettingConditionDlg(IDD_RECORD_QUICK_SETTING, parent) {}
