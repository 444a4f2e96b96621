// Writing the open dictionary after a change, with the one warning that a
// failed write shows. The change stays in memory and the old file whole.
#pragma once

#include "platform/ui.h"

// Writes the frame's dictionary to path; FALSE (after the warning) when the
// file could not be written.
BOOL SaveDictionaryOrWarn(CWnd* owner, const CString& path);
