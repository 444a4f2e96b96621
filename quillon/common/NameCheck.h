// Names of designs, lines and records that become file names or fields of a
// comma-separated line: one check for every entry dialog that takes them.
#pragma once

#include "platform/afx.h"

class CWnd;

// The text every dialog shows for a refused name.
extern const char16_t* const kInvalidNameText;

// FALSE for names holding ',', CR, LF, '\', '/' or "..": such a name would
// shift the fields of its line or put its file outside the data folder.
BOOL IsValidName(const CString& name);

// IsValidName, and the refusal shown (caption "Warning") when it fails.
BOOL CheckNameOrWarn(CWnd* parent, const CString& name);
