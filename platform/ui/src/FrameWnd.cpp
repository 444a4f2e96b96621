/*
 * Implements a frame window that owns one active view and lays it out below a soft-key bar and
 * among docked control bars. Create or LoadFrame makes a top-level window and, when given a
 * creation context with a view class, builds that view through OnCreateClient and CreateView. The
 * first view created becomes active; RecalcLayout runs on creation, on every size change and on
 * activation. Commands pass down a fixed chain starting at the active view. A frame deletes itself
 * in PostNcDestroy, and if it is the application's main window it also ends the message loop.
 */
#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/App.h"
#include "platform/ControlBar.h"
#include "platform/Screen.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_SIZE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

CFrameWnd::~CFrameWnd() {
  // Clears the application's main-window pointer if it still names this frame, so a frame deleted
  // by any path leaves no dangling pointer behind.
  if (AfxGetApp() && AfxGetApp()->m_pMainWnd == this) AfxGetApp()->m_pMainWnd = nullptr;
}

BOOL CFrameWnd::Create(const char16_t* className, const char16_t* title, DWORD style, const RECT& rect, CWnd* parent,
                       const char16_t*, DWORD exStyle, CCreateContext* context) {
  RECT r = rect;
  // An empty or inverted rectangle means the whole screen: the RECT{0, 0, 0, 0} passed by
  // LoadFrame becomes {0, 0, cx, cy} of the configured screen.
  if (r.right <= r.left || r.bottom <= r.top) {
    SIZE s = platform::GetScreenSize();
    r = RECT{0, 0, s.cx, s.cy};
  }
  // WS_CHILD is stripped, so the frame is always top-level even if the caller asks for a child;
  // the control id is always 0.
  if (!CreateEx(exStyle, className, title, style & ~WS_CHILD, r, parent, 0, context)) return FALSE;
  CREATESTRUCT cs{};
  // The client is built only when a context is given; cs is a zeroed placeholder, since
  // OnCreateClient here does not read it.
  if (context && !OnCreateClient(&cs, context)) return FALSE;
  RecalcLayout();
  return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  // The resource string is a document template's: the title, then the
  // document name and file types, parted by line ends. The window shows the
  // title only.
  CString title = platform::FindResourceString(resourceId);
  // For "Notes\nNote\n..." the title becomes "Notes"; a string with no line end is used whole.
  const int end = title.Find(u'\n');
  if (end >= 0) title = title.Left(end);
  return Create(nullptr, title, style, RECT{0, 0, 0, 0}, parent, nullptr, 0, context);
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  if (context && context->m_pNewViewClass) return CreateView(context) != nullptr;
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  if (!context || !context->m_pNewViewClass) return nullptr;
  // A class that does not derive from CView makes dynamic_cast yield null, and no view is made.
  auto* view = dynamic_cast<CView*>(context->m_pNewViewClass->CreateObject());
  if (!view) return nullptr;
  CRect r;
  GetClientRect(&r);
  // The view joins the document before its window exists and leaves it again if creation fails, so
  // the document never keeps a deleted view.
  if (context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(view);
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, r, this, id, context)) {
    if (context->m_pCurrentDoc) context->m_pCurrentDoc->RemoveView(view);
    delete view;
    return nullptr;
  }
  // Only the first view becomes active on its own; later views must be made active with
  // SetActiveView.
  if (!m_pViewActive) m_pViewActive = view;
  return view;
}

void CFrameWnd::SetActiveView(CView* view, BOOL) { m_pViewActive = view; }

CDocument* CFrameWnd::GetActiveDocument() const { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

// The soft-key bar takes the bottom, the docked bars their strips of what
// remains, and the view the rest.
void CFrameWnd::RecalcLayout(BOOL) {
  CRect r;
  GetClientRect(&r);
  // Example: a 240x320 client with a bar height of 26 puts the bar at y 294 and leaves the strip
  // 0..294 for the rest. A hidden bar leaves the whole height.
  if (CWnd* bar = CWnd::FromHandle(m_hCommandBar); bar && bar->IsWindowVisible()) {
    int h = platform::GetMenuBarHeight();
    bar->MoveWindow(0, r.bottom - h, r.Width(), h, TRUE);
    r.bottom -= h;
  }
  platform::LayoutControlBars(this, r);
  // The view may not have a window yet, since OnSize can run while the frame itself is being
  // created, before any view exists.
  if (m_pViewActive && m_pViewActive->GetSafeHwnd()) m_pViewActive->MoveWindow(&r, TRUE);
}

void CFrameWnd::OnSize(UINT, int, int) { RecalcLayout(); }

void CFrameWnd::OnClose() { DestroyWindow(); }

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL visible) {
  if (m_pViewActive) m_pViewActive->OnInitialUpdate();
  if (visible) ActivateFrame();
}

void CFrameWnd::ActivateFrame(int cmdShow) {
  ShowWindow(cmdShow < 0 ? SW_SHOW : cmdShow);
  RecalcLayout();
}

// Commands go to the active view and its document first, then the frame,
// then the application.
BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // The first stage that returns TRUE ends the route; with no active view, the document stage is
  // skipped as well.
  if (m_pViewActive && m_pViewActive->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  if (CDocument* doc = GetActiveDocument(); doc && doc->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) { return CWnd::OnCommand(wParam, lParam); }

// The main frame ends the message loop here. Every frame deletes itself, so frames must be
// heap-allocated and must not be used after DestroyWindow.
void CFrameWnd::PostNcDestroy() {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
    PostQuitMessage(0);
  }
  delete this;
}
