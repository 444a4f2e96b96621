#include <QAbstractEventDispatcher>
#include <QAbstractButton>
#include <QEventLoop>
#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <algorithm>
#include <clocale>
#include <vector>

#include "TextWrap.h"
#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/App.h"
#include "platform/AppTitle.h"
#include "platform/ControlBar.h"
#include "platform/ScreenEnvironment.h"
#include "platform/Termination.h"
#include "platform/Registry.h"
#include "platform/Screen.h"
#include "platform/StringTable.h"

namespace {
CWinApp* g_app = nullptr;
}  // namespace

CWinApp::CWinApp(const char16_t* appName) {
  if (appName) {
    appName_ = appName;
    m_pszAppName = appName_.GetString();
  }
  g_app = this;
  // The framework's boxes read the title whenever they open.
  platform::SetAppTitleSource(&AfxGetAppName);
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run() {
  // Whenever the loop has nothing left to do, the main frame's bars are
  // brought up to date, as the idle update of the controller's loop does.
  QMetaObject::Connection idle;
  if (qApp) {
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
      idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, [this] {
        static bool busy = false;
        if (busy) return;
        busy = true;
        if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd)) platform::UpdateControlBarsCmdUI(frame);
        OnIdle(0);
        busy = false;
      });
    }
  }
  int code = qApp ? QApplication::exec() : 0;
  QObject::disconnect(idle);
  int exit = ExitInstance();
  return exit != 0 ? exit : code;
}

BOOL CWinApp::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWinApp::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
}

void CWinApp::SetRegistryKey(const char16_t* key) {
  registryKey_ = key ? key : u"";
  m_pszRegistryKey = registryKey_.GetString();
  platform::SetRegistryKey(key);
  if (m_pszAppName) platform::SetProfileApplicationName(m_pszAppName);
}

void CWinApp::SetRegistryKey(UINT id) {
  const char16_t* s = platform::FindResourceString(id);
  SetRegistryKey(s ? s : u"");
}

CString CWinApp::GetProfileString(const char16_t* section, const char16_t* entry, const char16_t* defaultValue) {
  return platform::GetProfileString(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileString(const char16_t* section, const char16_t* entry, const char16_t* value) {
  return platform::WriteProfileString(section, entry, value);
}

UINT CWinApp::GetProfileInt(const char16_t* section, const char16_t* entry, int defaultValue) {
  return platform::GetProfileInt(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileInt(const char16_t* section, const char16_t* entry, int value) {
  return platform::WriteProfileInt(section, entry, value);
}

HICON CWinApp::LoadIcon(UINT id) const { return LoadIconResource(id, 0, 0); }

HICON CWinApp::LoadIcon(const char16_t* name) const { return ::LoadIcon(nullptr, name); }

void CWinApp::AddDocTemplate(CDocTemplate* t) { docTemplate_.reset(t); }

void CWinApp::ParseCommandLine(CCommandLineInfo& info) { info.m_nShellCommand = CCommandLineInfo::FileNew; }

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  if (info.m_nShellCommand == CCommandLineInfo::FileNothing) return TRUE;
  if (!docTemplate_) return FALSE;
  const char16_t* path = info.m_nShellCommand == CCommandLineInfo::FileOpen ? info.m_strFileName.GetString() : nullptr;
  return docTemplate_->OpenDocumentFile(path, TRUE) != nullptr;
}

void CWinApp::OnFileNew() {
  if (docTemplate_) docTemplate_->OpenDocumentFile(nullptr, TRUE);
}

void CWinApp::OnAppExit() {
  if (m_pMainWnd)
    m_pMainWnd->SendMessage(WM_CLOSE);
  else
    PostQuitMessage(0);
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }
HINSTANCE AfxGetInstanceHandle() { return g_app ? g_app->m_hInstance : nullptr; }
HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }
const char16_t* AfxGetAppName() { return g_app ? g_app->m_pszAppName : nullptr; }

namespace platform {

bool AppPreTranslate(MSG& msg) { return g_app && g_app->PreTranslateMessage(&msg); }

// ---------------------------------------------------------------- message boxes

namespace {

// A message box shows its whole text: wrapped as the window system wraps a
// box's text (after blanks, between CJK characters, and a word too long for
// the line cut between characters), and as large as the lines need within
// the screen's work area, where it stands in the middle. A text taller than
// that scrolls. The box shows the lines in a label of its own: Qt's label
// keeps the text as given (text() reads it) but is not shown.
class MessageBoxWidget : public QMessageBox {
 public:
  MessageBoxWidget(QWidget* parent, const QString& text) : QMessageBox(parent), text_(text) {
    setTextFormat(Qt::PlainText);
    setText(text);
    label_ = new QLabel;
    label_->setObjectName(QString::fromLatin1(kTextLabelName));
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The buttons keep the focus and Enter; the pen drags the bar.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidget(label_);
  }

  static constexpr const char* kTextLabelName = "platform_msgbox_text";

 protected:
  void showEvent(QShowEvent* e) override {
    QMessageBox::showEvent(e);  // Qt sizes it for the display's screen
    FitToWorkArea();
  }
  // Qt sizes the box again whenever its layout asks; the box keeps the
  // size that fits the controller's screen instead.
  bool event(QEvent* e) override {
    if (e->type() != QEvent::LayoutRequest || !isVisible()) return QMessageBox::event(e);
    const bool done = QDialog::event(e);
    FitToWorkArea();
    return done;
  }

 private:
  // The text's place in the box's layout goes to the scroll area. Qt
  // builds that layout afresh when the icon changes, so this is looked at
  // before every fit. Qt's label is the one that shows the text as given.
  void TakeTextPlace() {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!grid || grid->indexOf(scroll_) >= 0) return;
    QLabel* theirs = nullptr;
    for (QLabel* l : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
      if (l != label_ && l->pixmap().isNull() && l->text() == text() && grid->indexOf(l) >= 0) theirs = l;
    int row = 0, column = grid->columnCount() > 1 ? 1 : 0, rows = 1, columns = 1;
    if (theirs) {
      grid->getItemPosition(grid->indexOf(theirs), &row, &column, &rows, &columns);
      theirs->hide();
    }
    grid->addWidget(scroll_, row, column, rows, columns);
    scroll_->show();
  }

  void FitToWorkArea() {
    if (fitting_ || !layout()) return;
    fitting_ = true;
    TakeTextPlace();
    const RECT r = GetWorkArea();
    // The box's frame, where the window system draws one, lies in the work
    // area too.
    const QRect outer = frameGeometry(), inner = geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QRect area = QRect(r.left, r.top, r.right - r.left, r.bottom - r.top) - frame;
    // What the box needs beside and below its text (the icon, the margins,
    // the spacing, the buttons): measured with the text's place at a known
    // size.
    constexpr int kProbe = 4000;
    scroll_->setFixedSize(kProbe, kProbe);
    layout()->invalidate();
    const QSize probe = layout()->totalSizeHint();
    const int beside = std::max(0, probe.width() - kProbe);
    const int below = std::max(0, probe.height() - kProbe);
    const int tallest = std::max(1, area.height() - below);
    const int bar = scroll_->verticalScrollBar()->sizeHint().width();
    const QFontMetrics fm = label_->fontMetrics();
    int room = area.width() - beside;
    bool scrolls = false;
    QSize text;
    for (int round = 0; round < 4; ++round) {
      const int barRoom = scrolls ? bar : 0;
      QStringList lines = WrapText(text_, fm, std::max(1, room - barRoom), true);
      // A line broken after a blank does not show it.
      for (QString& l : lines)
        while (!l.isEmpty() && l.back().isSpace()) l.chop(1);
      label_->setText(lines.join(QLatin1Char('\n')));
      text = label_->sizeHint();
      // The label's own margins beyond the lines take from the room.
      if (const int over = text.width() + barRoom - room; over > 0) {
        room -= over;
        continue;
      }
      if (scrolls || text.height() <= tallest) break;
      scrolls = true;
    }
    label_->resize(text);
    scroll_->setFixedSize(text.width() + (scrolls ? bar : 0), std::min(text.height(), tallest));
    layout()->invalidate();
    layout()->activate();
    const QSize size = sizeHint().expandedTo(minimumSizeHint()).boundedTo(area.size());
    if (size != this->size() || minimumSize() != maximumSize()) setFixedSize(size);
    move(area.left() - frame.left() + (area.width() - size.width()) / 2,
         area.top() - frame.top() + (area.height() - size.height()) / 2);
    fitting_ = false;
  }

  bool fitting_ = false;
  QString text_;
  QLabel* label_ = nullptr;        // owned by the scroll area
  QScrollArea* scroll_ = nullptr;  // owned by the box
};

}  // namespace

QLabel* MessageBoxTextLabel(QWidget* box) {
  if (!dynamic_cast<MessageBoxWidget*>(box)) return nullptr;
  return box->findChild<QLabel*>(QString::fromLatin1(MessageBoxWidget::kTextLabelName));
}

QWidget* CreateMessageBoxWidget(const MessageBoxRequest& req) {
  CWnd* owner = CWnd::FromHandle(req.owner);
  QWidget* parent = owner && owner->GetWidget() ? owner->GetWidget()->window() : nullptr;
  auto* box = new MessageBoxWidget(parent, QStringOf(req.text.GetString()));
  box->setWindowTitle(QStringOf(req.caption.GetString()));
  box->setFont(SystemQFont());
  switch (req.type & MB_ICONMASK) {
    case MB_ICONHAND:
      box->setIcon(QMessageBox::Critical);
      break;
    case MB_ICONQUESTION:
      box->setIcon(QMessageBox::Question);
      break;
    case MB_ICONEXCLAMATION:
      box->setIcon(QMessageBox::Warning);
      break;
    case MB_ICONASTERISK:
      box->setIcon(QMessageBox::Information);
      break;
    default:
      box->setIcon(QMessageBox::NoIcon);
      break;
  }
  // The standard buttons read as the device's language does.
  const bool english = GetResourceLanguage() == LANG_EN_GB;
  const QString ok = english ? QStringLiteral("OK") : QStringLiteral("确定");
  const QString cancel = english ? QStringLiteral("Cancel") : QStringLiteral("取消");
  const QString yes = english ? QStringLiteral("Yes") : QStringLiteral("是");
  const QString no = english ? QStringLiteral("No") : QStringLiteral("否");
  const QString retry = english ? QStringLiteral("Retry") : QStringLiteral("重试");
  const QString abort = english ? QStringLiteral("Abort") : QStringLiteral("中止");
  const QString ignore = english ? QStringLiteral("Ignore") : QStringLiteral("忽略");
  struct B {
    int id;
    QString text;
    QMessageBox::ButtonRole role;
  };
  std::vector<B> buttons;
  switch (req.type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      buttons = {{IDOK, ok, QMessageBox::AcceptRole}, {IDCANCEL, cancel, QMessageBox::RejectRole}};
      break;
    case MB_YESNO:
      buttons = {{IDYES, yes, QMessageBox::YesRole}, {IDNO, no, QMessageBox::NoRole}};
      break;
    case MB_YESNOCANCEL:
      buttons = {{IDYES, yes, QMessageBox::YesRole},
                 {IDNO, no, QMessageBox::NoRole},
                 {IDCANCEL, cancel, QMessageBox::RejectRole}};
      break;
    case MB_RETRYCANCEL:
      buttons = {{IDRETRY, retry, QMessageBox::AcceptRole}, {IDCANCEL, cancel, QMessageBox::RejectRole}};
      break;
    case MB_ABORTRETRYIGNORE:
      buttons = {{IDABORT, abort, QMessageBox::RejectRole},
                 {IDRETRY, retry, QMessageBox::AcceptRole},
                 {IDIGNORE, ignore, QMessageBox::AcceptRole}};
      break;
    default:
      buttons = {{IDOK, ok, QMessageBox::AcceptRole}};
      break;
  }
  size_t def = (req.type & MB_DEFMASK) >> 8;
  for (size_t i = 0; i < buttons.size(); ++i) {
    QPushButton* b = box->addButton(buttons[i].text, buttons[i].role);
    b->setProperty("platform.id", buttons[i].id);
    if (i == def) box->setDefaultButton(b);
  }
  return box;
}

namespace {
// The window that is active again once a box closes, as the window system
// does for a box that goes, so that the keys typed next have a window: the
// box's owner (unless a modal dialog over it keeps it disabled); else the
// window in front (the active one, or, while the activation of the window a
// dialog that just closed handed back is still on its way, the modal dialog
// in front), else the main window.
QWidget* WindowAfterBox(const MessageBoxRequest& req) {
  const auto shown = [](QWidget* w) { return w && w->isVisible() ? w->window() : nullptr; };
  if (CWnd* owner = CWnd::FromHandle(req.owner)) {
    if (QWidget* w = shown(owner->GetWidget()); w && w->isEnabled()) return w;
  }
  if (QWidget* w = shown(QApplication::activeWindow())) return w;
  if (QWidget* w = shown(QApplication::activeModalWidget())) return w;
  CWnd* main = AfxGetMainWnd();
  return main ? shown(main->GetWidget()) : nullptr;
}

// The boxes shown now, and the loops of the dialogs that wait for them to go.
std::vector<QPointer<QWidget>>& BoxesUp() {
  static std::vector<QPointer<QWidget>> boxes;
  return boxes;
}
std::vector<QEventLoop*>& WaitingForBoxes() {
  static std::vector<QEventLoop*> loops;
  return loops;
}

bool ABoxIsUp() {
  return std::any_of(BoxesUp().begin(), BoxesUp().end(),
                     [](const QPointer<QWidget>& box) { return box && box->isVisible(); });
}

void WakeWhenNoBoxIsUp() {
  if (ABoxIsUp()) return;
  for (QEventLoop* loop : WaitingForBoxes()) loop->quit();
}

// A box that goes, answered, hidden or taken along with its owner, lets the
// waiting dialogs look again, from the loop once it is gone.
class BoxGoing : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Hide) QMetaObject::invokeMethod(qApp, &WakeWhenNoBoxIsUp, Qt::QueuedConnection);
    return QObject::eventFilter(watched, e);
  }
};

int ShowQtBox(const MessageBoxRequest& req) {
  QPointer<QWidget> before = WindowAfterBox(req);
  // The box is a child of its owner's window: a window closed while its
  // loop runs (the program ended from a dialog that came after it) takes
  // the box along.
  QPointer<QMessageBox> box = static_cast<QMessageBox*>(CreateMessageBoxWidget(req));
  static BoxGoing* going = new BoxGoing;
  box->installEventFilter(going);
  QObject::connect(box, &QObject::destroyed, qApp, &WakeWhenNoBoxIsUp, Qt::QueuedConnection);
  BoxesUp().emplace_back(box.data());
  box->exec();
  std::erase_if(BoxesUp(), [&](const QPointer<QWidget>& b) { return !b || b.data() == box.data(); });
  int answer = (req.type & MB_TYPEMASK) == MB_OK ? IDOK : DefaultMessageBoxAnswer(req.type);
  if (box) {
    if (QAbstractButton* clicked = box->clickedButton()) answer = clicked->property("platform.id").toInt();
    box->hide();
  }
  if (before && before->isVisible()) before->activateWindow();
  delete box.data();
  return answer;
}
}  // namespace

void WaitForMessageBoxes() {
  if (!qApp || QThread::currentThread() != qApp->thread()) return;
  while (ABoxIsUp()) {
    QEventLoop loop;
    WaitingForBoxes().push_back(&loop);
    loop.exec(QEventLoop::DialogExec);
    std::erase(WaitingForBoxes(), &loop);
  }
}

void InstallQtMessageBoxes() {
  SetMessageBoxHandler([](const MessageBoxRequest& req) -> int {
    if (!qApp) return DefaultMessageBoxAnswer(req.type);
    if (QThread::currentThread() == qApp->thread()) return ShowQtBox(req);
    // A box asked for from a worker is shown by the user-interface thread.
    int answer = DefaultMessageBoxAnswer(req.type);
    QMetaObject::invokeMethod(
        qApp, [&] { answer = ShowQtBox(req); }, Qt::BlockingQueuedConnection);
    return answer;
  });
}

void InitUiPlatform() {
  // Numbers in text stay in the C locale whatever Qt took from the environment.
  std::setlocale(LC_NUMERIC, "C");
  InstallMessagePump();
  if (qApp) {
    QApplication::setFont(SystemQFont());
  }
}

}  // namespace platform

int AfxWinMain(int argc, char** argv) {
  static int s_argc = argc;
  std::unique_ptr<QApplication> app;
  if (!qApp) app = std::make_unique<QApplication>(s_argc, argv);
  platform::InitUiPlatform();
  platform::ApplyScreenEnvironment();
  platform::InstallQtMessageBoxes();
  platform::InstallTerminationAsClose();
  CWinApp* a = AfxGetApp();
  if (!a) return 1;
  if (!a->InitApplication() || !a->InitInstance()) return a->ExitInstance();
  return a->Run();
}
