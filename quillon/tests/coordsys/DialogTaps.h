// Taps the coordinate-system editor's tests share.
#pragma once

#include <QWidget>

#include "support/UiHarness.h"

namespace cstest {

// A tap on a check box's mark, at its left end: the tick turns over and the
// dialog hears the click.
inline void TapCheck(CWnd* dialog, int id) {
  QWidget* box = dialog->GetDlgItem(id)->GetWidget();
  uitest::Tap(box, 6, box->height() / 2);
  uitest::Pump();
}

}  // namespace cstest
