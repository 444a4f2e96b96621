// An icon static showing its picture at the static's own size, so that the
// layout of both screens keeps the room the template gives it.
#pragma once

#include "platform/ui.h"

// Loads icon iconId at the size of control id of dlg and puts it there; the
// static owns it from then on. Nothing happens without the control or the
// picture.
void FitStaticIcon(CWnd* dlg, int id, UINT iconId);
