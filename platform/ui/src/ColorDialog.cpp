// The colour dialog on Qt's, or on the handler a test installed.
#include "platform/ColorDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <mutex>

#include "platform/App.h"
#include "platform/Screen.h"

namespace platform {
namespace {
std::mutex g_handlerLock;
ColorDialogHandler& Handler() {
  static ColorDialogHandler h;
  return h;
}

QColor QColorOf(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF ColorRefOf(const QColor& c) {
  return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

// Enter in the chooser's fields accepts the whole dialog: the chooser keeps
// Enter to itself when it has no buttons of its own.
class EnterAccepts : public QObject {
 public:
  explicit EnterAccepts(QDialog* host) : QObject(host), host_(host) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    host_->accept();
    return true;
  }

 private:
  QDialog* host_;
};

// Qt's chooser (not the desktop's native one, so it behaves alike on every
// desktop and under a virtual screen) inside a window that fits the work
// area: the chooser scrolls, OK and Cancel stay in view below it.
BOOL ShowQtColorDialog(CHOOSECOLOR& cc) {
  if (!qApp) return FALSE;
  CWnd* owner = CWnd::FromHandle(cc.hwndOwner);
  QWidget* parent = owner && owner->GetWidget() ? owner->GetWidget()->window() : nullptr;
  // The user's custom colours go in and come back, whatever the answer.
  if (cc.lpCustColors)
    for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i)
      QColorDialog::setCustomColor(i, QColorOf(cc.lpCustColors[i]));

  // On the heap: the owner's window may go while the dialog runs, and takes
  // its child windows with it.
  QPointer<QDialog> host = new QDialog(parent);
  host->setWindowModality(Qt::ApplicationModal);
  host->setWindowTitle(QStringLiteral("Color"));
  auto* chooser = new QColorDialog;
  chooser->setOptions(QColorDialog::DontUseNativeDialog | QColorDialog::NoButtons);
  chooser->setCurrentColor((cc.Flags & CC_RGBINIT) ? QColorOf(cc.rgbResult) : QColor(Qt::black));
  chooser->setWindowFlags(Qt::Widget);
  auto* scroll = new QScrollArea;
  scroll->setWidget(chooser);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // Enter means OK, as in the chooser alone: its own buttons ("pick screen
  // colour", "add to custom colours") never take it.
  for (QPushButton* inner : chooser->findChildren<QPushButton*>()) inner->setAutoDefault(false);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, host.data(), &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, host.data(), &QDialog::reject);
  // Enter and Escape inside the chooser end the whole dialog.
  chooser->installEventFilter(new EnterAccepts(host.data()));
  QObject::connect(chooser, &QDialog::rejected, host.data(), &QDialog::reject);
  auto* layout = new QVBoxLayout(host.data());
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(scroll, 1);
  layout->addWidget(buttons);

  const RECT area = platform::GetWorkArea();
  const QSize room(area.right - area.left, area.bottom - area.top);
  const QSize chooserSize = chooser->sizeHint();
  const QSize wanted(chooserSize.width() + 2 * layout->contentsMargins().left() + 4,
                     chooserSize.height() + buttons->sizeHint().height() + layout->spacing() +
                         2 * layout->contentsMargins().top() + 4);
  host->setMaximumSize(room);
  host->resize(wanted.boundedTo(room));
  host->move(area.left + (room.width() - host->width()) / 2, area.top + (room.height() - host->height()) / 2);
  const bool ok = host->exec() == QDialog::Accepted && host;
  const QColor chosen = host ? chooser->currentColor() : QColor();
  delete host.data();
  if (cc.lpCustColors)
    for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i)
      cc.lpCustColors[i] = ColorRefOf(QColorDialog::customColor(i));
  if (!ok) return FALSE;
  cc.rgbResult = ColorRefOf(chosen);
  return TRUE;
}
}  // namespace

ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler) {
  std::lock_guard<std::mutex> g(g_handlerLock);
  ColorDialogHandler previous = std::move(Handler());
  Handler() = std::move(handler);
  return previous;
}
}  // namespace platform

BOOL ChooseColor(LPCHOOSECOLOR cc) {
  if (!cc) return FALSE;
  platform::ColorDialogHandler handler;
  {
    std::lock_guard<std::mutex> g(platform::g_handlerLock);
    handler = platform::Handler();
  }
  CHOOSECOLOR request = *cc;
  const BOOL ok = handler ? handler(request) : platform::ShowQtColorDialog(request);
  if (ok) cc->rgbResult = request.rgbResult;
  return ok;
}

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CDialog(0u, parent) {
  m_cc.rgbResult = initial;
  m_cc.Flags = flags | (initial ? CC_RGBINIT : 0u);
  m_cc.lpCustColors = GetSavedCustomColors();
}

// One set of custom colours for every colour dialog of the program, white
// until the user makes some.
COLORREF* CColorDialog::GetSavedCustomColors() {
  static COLORREF saved[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                               RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                               RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                               RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
  return saved;
}

INT_PTR CColorDialog::DoModal() {
  CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  m_cc.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
  return ChooseColor(&m_cc) ? IDOK : IDCANCEL;
}
