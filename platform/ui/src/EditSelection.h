// Single-line edits keep their selection when they lose the focus, as the
// platform's edits do: a key of the program's own keyboard takes the focus
// from the box it types into and still replaces the box's selection.
#pragma once

class QLineEdit;

namespace platform {

void KeepSelectionOnFocusLoss(QLineEdit* edit);

}  // namespace platform
