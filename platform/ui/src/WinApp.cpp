#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <clocale>

#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/App.h"
#include "platform/ControlBar.h"
#include "platform/ScreenEnvironment.h"
#include "platform/Termination.h"
#include "platform/Registry.h"
#include "platform/Screen.h"

namespace {
CWinApp* g_app = nullptr;
}  // namespace

CWinApp::CWinApp(const char16_t* appName) {
  if (appName) {
    appName_ = appName;
    m_pszAppName = appName_.GetString();
  }
  g_app = this;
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

QWidget* CreateMessageBoxWidget(const MessageBoxRequest& req) {
  CWnd* owner = CWnd::FromHandle(req.owner);
  QWidget* parent = owner && owner->GetWidget() ? owner->GetWidget()->window() : nullptr;
  auto* box = new QMessageBox(parent);
  box->setWindowTitle(QStringOf(req.caption.GetString()));
  box->setText(QStringOf(req.text.GetString()));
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
  struct B {
    int id;
    const char* text;
    QMessageBox::ButtonRole role;
  };
  std::vector<B> buttons;
  switch (req.type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      buttons = {{IDOK, "OK", QMessageBox::AcceptRole}, {IDCANCEL, "Cancel", QMessageBox::RejectRole}};
      break;
    case MB_YESNO:
      buttons = {{IDYES, "Yes", QMessageBox::YesRole}, {IDNO, "No", QMessageBox::NoRole}};
      break;
    case MB_YESNOCANCEL:
      buttons = {{IDYES, "Yes", QMessageBox::YesRole},
                 {IDNO, "No", QMessageBox::NoRole},
                 {IDCANCEL, "Cancel", QMessageBox::RejectRole}};
      break;
    case MB_RETRYCANCEL:
      buttons = {{IDRETRY, "Retry", QMessageBox::AcceptRole}, {IDCANCEL, "Cancel", QMessageBox::RejectRole}};
      break;
    case MB_ABORTRETRYIGNORE:
      buttons = {{IDABORT, "Abort", QMessageBox::RejectRole},
                 {IDRETRY, "Retry", QMessageBox::AcceptRole},
                 {IDIGNORE, "Ignore", QMessageBox::AcceptRole}};
      break;
    default:
      buttons = {{IDOK, "OK", QMessageBox::AcceptRole}};
      break;
  }
  size_t def = (req.type & MB_DEFMASK) >> 8;
  for (size_t i = 0; i < buttons.size(); ++i) {
    QPushButton* b = box->addButton(QString::fromLatin1(buttons[i].text), buttons[i].role);
    b->setProperty("platform.id", buttons[i].id);
    if (i == def) box->setDefaultButton(b);
  }
  return box;
}

namespace {
int ShowQtBox(const MessageBoxRequest& req) {
  std::unique_ptr<QWidget> w(CreateMessageBoxWidget(req));
  auto* box = static_cast<QMessageBox*>(w.get());
  box->exec();
  QAbstractButton* clicked = box->clickedButton();
  if (!clicked) return (req.type & MB_TYPEMASK) == MB_OK ? IDOK : DefaultMessageBoxAnswer(req.type);
  return clicked->property("platform.id").toInt();
}
}  // namespace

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
