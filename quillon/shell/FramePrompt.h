// The main frame's prompt function: the status prompt shows one warning at
// a time, so a new text replaces an open prompt.
#pragma once

#include "platform/afx.h"

// Destroys an open prompt, opens a new modeless one (dialog 30257, the frame
// as parent), centred and shown, with the text; the frame keeps it.
void FramePrompt(const CString& text);
