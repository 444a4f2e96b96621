#include "EditSelection.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace platform {
namespace {

// A line edit drops its selection when the focus leaves it for any reason
// but its window's deactivation or a popup. The focus change has already
// happened when the event comes, so the event is handed on with the
// deactivation's reason, which keeps the selection and changes nothing else.
class SelectionKeeper : public QObject {
 public:
  explicit SelectionKeeper(QObject* parent) : QObject(parent) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    QFocusEvent kept(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(watched, &kept);
    return true;
  }
};

}  // namespace

void KeepSelectionOnFocusLoss(QLineEdit* edit) {
  if (!edit) return;
  // Installed once the window's own filter is in place, so that it runs
  // first and the window hears of one focus loss only.
  QPointer<QLineEdit> guard(edit);
  QTimer::singleShot(0, edit, [guard] {
    if (guard) guard->installEventFilter(new SelectionKeeper(guard));
  });
}

}  // namespace platform
