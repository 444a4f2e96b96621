// The application object and the single-document trio: CWinApp,
// CDocument, CFrameWnd (with its soft-key bar) and CView.
#pragma once

#include <memory>

#include "platform/Notifier.h"
#include "platform/Wnd.h"

// These classes are only named by pointer before their definitions below, or are not defined here
// at all.
class CDocument;
class CView;
class CFrameWnd;
class CMenu;
class CDocTemplate;
class QLabel;

// With no arguments parsed, the shell command stays FileNew. The virtual destructor lets a derived
// parser be deleted through the base class.
class CCommandLineInfo {
 public:
  enum { FileNew, FileOpen, FileNothing } m_nShellCommand = FileNew;
  CString m_strFileName;
  virtual ~CCommandLineInfo() = default;
};

// Derived applications override the virtual hooks. InitApplication and InitInstance succeed by
// default, and OnIdle asks for no further idle calls.
class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(const char16_t* appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitApplication() { return TRUE; }
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance();
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual BOOL OnIdle(LONG) { return FALSE; }
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

  // Profile under the registry root (HKEY_CURRENT_USER\Software\<key>\<app>).
  void SetRegistryKey(const char16_t* key);
  void SetRegistryKey(UINT id);
  CString GetProfileString(const char16_t* section, const char16_t* entry, const char16_t* defaultValue = nullptr);
  BOOL WriteProfileString(const char16_t* section, const char16_t* entry, const char16_t* value);
  UINT GetProfileInt(const char16_t* section, const char16_t* entry, int defaultValue);
  BOOL WriteProfileInt(const char16_t* section, const char16_t* entry, int value);

  HICON LoadIcon(UINT id) const;
  HICON LoadIcon(const char16_t* name) const;
  // Always returns null whatever name is given, so callers must accept a missing cursor.
  HCURSOR LoadStandardCursor(const char16_t*) const { return nullptr; }
  void AddDocTemplate(CDocTemplate* t);
  void ParseCommandLine(CCommandLineInfo& info);
  BOOL ProcessShellCommand(CCommandLineInfo& info);
  void OnFileNew();
  void OnAppExit();

  // The members are public under their MFC names, so ported code reads and writes them directly.
  // m_nCmdShow starts at SW_SHOW.
  CWnd* m_pMainWnd = nullptr;
  const char16_t* m_pszAppName = nullptr;
  const char16_t* m_pszRegistryKey = nullptr;
  const char16_t* m_pszProfileName = nullptr;
  const char16_t* m_pszExeName = nullptr;
  HINSTANCE m_hInstance = nullptr;
  int m_nCmdShow = SW_SHOW;
  LPTSTR m_lpCmdLine = nullptr;

 private:
  CString appName_;
  CString registryKey_;
  // The slot is a single owning pointer, so the application holds at most one document template
  // and deletes it with itself.
  std::unique_ptr<CDocTemplate> docTemplate_;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
const char16_t* AfxGetAppName();
// Starts the program: Qt application, message pump, message boxes, the
// application object's InitInstance, the loop and ExitInstance.
int AfxWinMain(int argc, char** argv);

namespace platform {
// Everything AfxWinMain sets up before InitInstance, for tests and tools
// that drive the loop themselves (needs a QApplication).
void InitUiPlatform();
// Shows message boxes as Qt dialogs (installed by AfxWinMain).
void InstallQtMessageBoxes();
// The Qt dialog for a box, built but not shown (tests take its picture).
QWidget* CreateMessageBoxWidget(const MessageBoxRequest& request);
// The label that shows a box's text, as the lines it is wrapped into (null
// when the widget is not such a box).
QLabel* MessageBoxTextLabel(QWidget* box);
}  // namespace platform

// ---------------------------------------------------------------- documents

class CDocument : public CCmdTarget {
  // The runtime class makes the document creatable from a CRuntimeClass, the form in which a
  // template holds it.
  DECLARE_DYNCREATE(CDocument)
 public:
  CDocument() = default;
  ~CDocument() override = default;
  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(const char16_t* path);
  virtual BOOL OnSaveDocument(const char16_t* path);
  virtual void OnCloseDocument();
  // Does nothing by default; documents that hold data override it.
  virtual void DeleteContents() {}
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
  void AddView(CView* view);
  void RemoveView(CView* view);
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& pos) const;
  const CString& GetTitle() const { return m_strTitle; }
  void SetTitle(const char16_t* title) { m_strTitle = title; }
  const CString& GetPathName() const { return m_strPathName; }
  // The second argument is ignored; only the path is stored.
  void SetPathName(const char16_t* path, BOOL = TRUE) { m_strPathName = path; }
  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

  CString m_strTitle;
  CString m_strPathName;
  BOOL m_bModified = FALSE;

 private:
  std::vector<CView*> views_;
};

// Carries the view class, document and template that a frame needs in order to build its view. It
// is passed through LoadFrame, Create, OnCreateClient and CreateView.
struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
};

// The class is abstract through OnDraw. Unless overridden, OnInitialUpdate calls OnUpdate(nullptr,
// 0, nullptr), which invalidates the whole view with erasing. A view that overrides neither method
// therefore repaints fully on every update.
class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  CView() = default;
  ~CView() override;
  CDocument* GetDocument() const { return m_pDocument; }
  virtual void OnDraw(CDC* dc) = 0;
  virtual void OnPrepareDC(CDC*, void* = nullptr) {}
  virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
  virtual void OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }
  virtual void OnActivateView(BOOL, CView*, CView*) {}
  CFrameWnd* GetParentFrame() const;
  void OnPaint();
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;

  CDocument* m_pDocument = nullptr;
  DECLARE_MESSAGE_MAP()
};

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 protected:
  using CWnd::Create;  // a frame's own Create takes its place
 public:
  CFrameWnd() = default;
  ~CFrameWnd() override;
  // A top-level frame of the configured screen size.
  BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                 CCreateContext* context = nullptr);
  // Declaring Create here would hide every CWnd::Create overload. The protected using declaration
  // above keeps them reachable from derived frames only.
  BOOL Create(const char16_t* className, const char16_t* title, DWORD style = WS_OVERLAPPEDWINDOW,
              const RECT& rect = RECT{0, 0, 0, 0}, CWnd* parent = nullptr, const char16_t* menuName = nullptr,
              DWORD exStyle = 0, CCreateContext* context = nullptr);
  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* view, BOOL notify = TRUE);
  CDocument* GetActiveDocument() const;
  // Returns this: in the single-document model the frame is its own active frame.
  CFrameWnd* GetActiveFrame() { return this; }
  virtual void RecalcLayout(BOOL notify = TRUE);
  virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
  CWnd* CreateView(CCreateContext* context, UINT id = 0xE900);
  void InitialUpdateFrame(CDocument* doc, BOOL visible);
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  void OnSize(UINT type, int cx, int cy);
  void OnClose();
  void ActivateFrame(int cmdShow = -1);

  CView* m_pViewActive = nullptr;
  // The soft-key bar at the bottom, when one was made.
  HWND m_hCommandBar = nullptr;
  DECLARE_MESSAGE_MAP()
};

// Holds the resource id and the document, frame and view runtime classes. Subclasses decide in
// OpenDocumentFile how these become objects.
class CDocTemplate : public CCmdTarget {
 public:
  CDocTemplate(UINT resourceId, const CRuntimeClass* doc, const CRuntimeClass* frame, const CRuntimeClass* view)
      : m_nIDResource(resourceId), m_pDocClass(doc), m_pFrameClass(frame), m_pViewClass(view) {}
  virtual CDocument* OpenDocumentFile(const char16_t* path, BOOL visible = TRUE) = 0;
  UINT m_nIDResource;
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;
};

// GetDocument returns the stored document pointer, which is null when the template is constructed.
class CSingleDocTemplate : public CDocTemplate {
 public:
  CSingleDocTemplate(UINT resourceId, const CRuntimeClass* doc, const CRuntimeClass* frame, const CRuntimeClass* view)
      : CDocTemplate(resourceId, doc, frame, view) {}
  ~CSingleDocTemplate() override;
  CDocument* OpenDocumentFile(const char16_t* path, BOOL visible = TRUE) override;
  CDocument* GetDocument() const { return doc_; }

 private:
  CDocument* doc_ = nullptr;
};
