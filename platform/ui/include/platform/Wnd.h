// CCmdTarget and CWnd: windows that are HWNDs of the kernel's registry and
// dispatch their messages through message maps.
#pragma once

#include <memory>

#include "platform/CString.h"
#include "platform/Gdi.h"
#include "platform/Geometry.h"
#include "platform/Message.h"
#include "platform/Notifier.h"
#include "platform/Types.h"
#include "platform/WinUser.h"

// Named only, because this header uses them solely through pointers.
class QWidget;
class CWnd;
class CMenu;
class CDataExchange;
class CCmdUI;
namespace platform {
// CWnd declares it a friend, so it reaches bridge_ and the other protected members of every
// window.
class WndBridge;
}

// ---------------------------------------------------------------- run-time classes

class CCmdTarget;
// One static record per class. It holds the class name, a factory that is null unless the class
// was declared creatable, and a function that returns the base class's record.
struct CRuntimeClass {
  const char* m_lpszClassName;
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* (*m_pfnGetBaseClass)();
  // Returns nullptr for classes made with IMPLEMENT_DYNAMIC, because their factory is null.
  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

#define RUNTIME_CLASS(cls) (cls::GetThisClass())
// Leaves the access at public after it. The GetRuntimeClass declaration carries override, so the
// class must derive from CCmdTarget, where that function is virtual.
#define DECLARE_DYNAMIC(cls)                  \
 public:                                      \
  static const CRuntimeClass* GetThisClass(); \
  const CRuntimeClass* GetRuntimeClass() const override;
// Adds a static factory. IMPLEMENT_DYNCREATE defines it as new cls, so the class needs a default
// constructor.
#define DECLARE_DYNCREATE(cls) \
  DECLARE_DYNAMIC(cls)         \
  static CObject* CreateObject();
#define DECLARE_SERIAL(cls) DECLARE_DYNCREATE(cls)
// The record is a function-local static, built on the first call. The base record is fetched
// through a lambda each time it is asked for rather than stored, so it does not depend on the
// order in which files initialize their statics.
#define IMPLEMENT_RUNTIMECLASS_(cls, base, factory)                                                             \
  const CRuntimeClass* cls::GetThisClass() {                                                                    \
    static const CRuntimeClass rc{#cls, factory, []() -> const CRuntimeClass* { return RUNTIME_CLASS(base); }}; \
    return &rc;                                                                                                 \
  }                                                                                                             \
  const CRuntimeClass* cls::GetRuntimeClass() const { return cls::GetThisClass(); }
#define IMPLEMENT_DYNAMIC(cls, base) IMPLEMENT_RUNTIMECLASS_(cls, base, nullptr)
#define IMPLEMENT_DYNCREATE(cls, base)             \
  CObject* cls::CreateObject() { return new cls; } \
  IMPLEMENT_RUNTIMECLASS_(cls, base, &cls::CreateObject)
// The schema argument is dropped: serial classes are treated as creatable classes.
#define IMPLEMENT_SERIAL(cls, base, schema) IMPLEMENT_DYNCREATE(cls, base)

// ---------------------------------------------------------------- message maps

using AFX_PMSG = LRESULT (*)(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam);
// The table built by BEGIN_MESSAGE_MAP ends with an all-zero entry whose pfn is null. Single-id
// macros set nID and nLastID to the same id. The update-UI entry marks itself with the code
// static_cast<UINT>(-1).
struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // WM_ message, or WM_COMMAND / WM_NOTIFY with a code
  UINT nCode;     // notification code
  UINT nID;       // first control or command id
  UINT nLastID;   // last id of a range
  int nSig;       // kind of entry (platform::MapKind)
  AFX_PMSG pfn;
};
// Maps chain through a function rather than a stored pointer, so each class's map can reach its
// base class's map whenever it is asked for.
struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

namespace platform {
// Starts at 1, so the zero kind of the terminating entry matches none of these kinds.
enum MapKind {
  MapMessage = 1,     // window message: thunk gets (message, wParam, lParam)
  MapCommand,         // WM_COMMAND id/code: thunk gets (id, code)
  MapCommandEx,       // ON_COMMAND_EX / range: handler returns BOOL handled
  MapNotify,          // WM_NOTIFY: thunk gets (NMHDR*, LRESULT*)
  MapUpdateUI,        // command update: thunk gets CCmdUI*
  MapReflectCommand,  // reflected WM_COMMAND notification, handled by the control
  MapReflectNotify    // reflected WM_NOTIFY, handled by the control
};
// Reflected messages are marked by this offset, as MFC does.
constexpr UINT kReflectBase = 0xBC00;
}  // namespace platform

// Ends with protected:, so members declared after it in a class are protected until the next
// access label.
#define DECLARE_MESSAGE_MAP()                   \
 protected:                                     \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

// Defines the class's two map functions and opens its static entry array. ThisClass is what
// AFX_THIS_ casts to, and TheBaseClass supplies the base map. The entry macros placed between this
// and END_MESSAGE_MAP each end with a comma.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
// Appends the zero terminator, closes the array and builds the map once, pointing it at the base
// class's GetThisMessageMap.
#define END_MESSAGE_MAP()                                                                       \
  { 0, 0, 0, 0, 0, nullptr }                                                                    \
  }                                                                                             \
  ;                                                                                             \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                           \
  }

// An unchecked downcast: a thunk must be called only with an object of the class whose map holds
// the entry, or of a class derived from it.
#define AFX_THIS_ static_cast<ThisClass*>(t_)
// A lambda with no captures converts to AFX_PMSG. Bodies refer to the parameters as t_, m_, w_ and
// l_, and must return the LRESULT.
#define AFX_THUNK_(body)                                                                                            \
  [](CCmdTarget* t_, [[maybe_unused]] UINT m_, [[maybe_unused]] WPARAM w_, [[maybe_unused]] LPARAM l_) -> LRESULT { \
    body                                                                                                            \
  }

// Commands and control notifications
#define ON_COMMAND(id, fn)                                                             \
  {                                                                                    \
    WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), platform::MapCommand, \
        AFX_THUNK_(AFX_THIS_->fn(); return 1;)                                         \
  }                                                                                    \
  ,
// For MapCommand thunks, wParam carries the command id, and the range handler receives it to tell
// which id in the range fired.
#define ON_COMMAND_RANGE(id, idLast, fn)                                                   \
  {                                                                                        \
    WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(idLast), platform::MapCommand, \
        AFX_THUNK_(AFX_THIS_->fn(static_cast<UINT>(w_)); return 1;)                        \
  }                                                                                        \
  ,
// The handler's BOOL becomes 1 or 0, so a FALSE answer reports the command as not handled.
#define ON_COMMAND_EX(id, fn)                                                            \
  {                                                                                      \
    WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), platform::MapCommandEx, \
        AFX_THUNK_(return AFX_THIS_->fn(static_cast<UINT>(w_)) ? 1 : 0;)                 \
  }                                                                                      \
  ,
// nCode is static_cast<UINT>(-1), matching OnCmdMsg's code -1 for command updates. lParam carries
// the CCmdUI that the handler fills.
#define ON_UPDATE_COMMAND_UI(id, fn)                                                                        \
  {                                                                                                         \
    WM_COMMAND, static_cast<UINT>(-1), static_cast<UINT>(id), static_cast<UINT>(id), platform::MapUpdateUI, \
        AFX_THUNK_(AFX_THIS_->fn(reinterpret_cast<CCmdUI*>(l_)); return 1;)                                 \
  }                                                                                                         \
  ,
// Matches a WM_COMMAND notification on both its code and its control id.
#define ON_CONTROL(code, id, fn)                                                                             \
  {                                                                                                          \
    WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), platform::MapCommand, \
        AFX_THUNK_(AFX_THIS_->fn(); return 1;)                                                               \
  }                                                                                                          \
  ,
#define ON_CONTROL_RANGE(code, id, idLast, fn)                                                                   \
  {                                                                                                              \
    WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), platform::MapCommand, \
        AFX_THUNK_(AFX_THIS_->fn(static_cast<UINT>(w_)); return 1;)                                              \
  }                                                                                                              \
  ,
// BN_CLICKED is 0, so this entry is the same row that ON_COMMAND(id, fn) would produce.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
// These share code values with the ON_LBN_ entries (CBN_SELCHANGE and LBN_SELCHANGE are both 1),
// so only the control id tells them apart.
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)
// wParam is the NMHDR pointer and lParam is the LRESULT the handler writes its answer to, as
// MapNotify describes. This differs from a raw WM_NOTIFY, where lParam holds the header.
#define ON_NOTIFY(code, id, fn)                                                                            \
  {                                                                                                        \
    WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), platform::MapNotify, \
        AFX_THUNK_(AFX_THIS_->fn(reinterpret_cast<NMHDR*>(w_), reinterpret_cast<LRESULT*>(l_)); return 1;) \
  }                                                                                                        \
  ,
// The handler's first argument is the thunk's m_ parameter, not wParam.
#define ON_NOTIFY_RANGE(code, id, idLast, fn)                                                                  \
  {                                                                                                            \
    WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), platform::MapNotify, \
        AFX_THUNK_(AFX_THIS_->fn(m_, reinterpret_cast<NMHDR*>(w_), reinterpret_cast<LRESULT*>(l_)); return 1;) \
  }                                                                                                            \
  ,
// Keyed to WM_NOTIFY + kReflectBase (0x4E + 0xBC00 = 0xBC4E) with ids 0, so it matches a reflected
// notification of that code from the control itself, whatever its id.
#define ON_NOTIFY_REFLECT(code, fn)                                                                        \
  {                                                                                                        \
    WM_NOTIFY + platform::kReflectBase, static_cast<UINT>(code), 0, 0, platform::MapReflectNotify,         \
        AFX_THUNK_(AFX_THIS_->fn(reinterpret_cast<NMHDR*>(w_), reinterpret_cast<LRESULT*>(l_)); return 1;) \
  }                                                                                                        \
  ,
// The handler's BOOL becomes the thunk's result of 1 or 0.
#define ON_NOTIFY_REFLECT_EX(code, fn)                                                                          \
  {                                                                                                             \
    WM_NOTIFY + platform::kReflectBase, static_cast<UINT>(code), 0, 0, platform::MapReflectNotify,              \
        AFX_THUNK_(return AFX_THIS_->fn(reinterpret_cast<NMHDR*>(w_), reinterpret_cast<LRESULT*>(l_)) ? 1 : 0;) \
  }                                                                                                             \
  ,
// Keyed to WM_COMMAND + kReflectBase. The control handles its own notification, so there is no id
// to match.
#define ON_CONTROL_REFLECT(code, fn)                                                                 \
  {                                                                                                  \
    WM_COMMAND + platform::kReflectBase, static_cast<UINT>(code), 0, 0, platform::MapReflectCommand, \
        AFX_THUNK_(AFX_THIS_->fn(); return 1;)                                                       \
  }                                                                                                  \
  ,
#define ON_CONTROL_REFLECT_EX(code, fn)                                                              \
  {                                                                                                  \
    WM_COMMAND + platform::kReflectBase, static_cast<UINT>(code), 0, 0, platform::MapReflectCommand, \
        AFX_THUNK_(return AFX_THIS_->fn() ? 1 : 0;)                                                  \
  }                                                                                                  \
  ,
#define ON_CBN_EDITUPDATE_REFLECT(fn) ON_CONTROL_REFLECT(CBN_EDITUPDATE, fn)

// Window messages
#define AFX_MSG_(msg, body) {static_cast<UINT>(msg), 0, 0, 0, platform::MapMessage, AFX_THUNK_(body)},
// The handler receives wParam and lParam unchanged, and its LRESULT is returned as the result.
#define ON_MESSAGE(msg, fn) AFX_MSG_(msg, return AFX_THIS_->fn(w_, l_);)
#define ON_REGISTERED_MESSAGE(var, fn) AFX_MSG_(var, return AFX_THIS_->fn(w_, l_);)
#define ON_WM_CREATE() AFX_MSG_(WM_CREATE, return AFX_THIS_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(l_));)
#define ON_WM_DESTROY() AFX_MSG_(WM_DESTROY, AFX_THIS_->OnDestroy(); return 0;)
#define ON_WM_CLOSE() AFX_MSG_(WM_CLOSE, AFX_THIS_->OnClose(); return 0;)
#define ON_WM_PAINT() AFX_MSG_(WM_PAINT, AFX_THIS_->OnPaint(); return 0;)
// wParam holds the HDC, which CDC::FromHandle wraps before the call. The handler's BOOL becomes
// the result.
#define ON_WM_ERASEBKGND() \
  AFX_MSG_(WM_ERASEBKGND, return AFX_THIS_->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(w_)));)
#define ON_WM_TIMER() AFX_MSG_(WM_TIMER, AFX_THIS_->OnTimer(static_cast<UINT_PTR>(w_)); return 0;)
// The size type comes from wParam; the width and height are the low and high words of lParam.
#define ON_WM_SIZE()                                                                                                 \
  AFX_MSG_(WM_SIZE,                                                                                                  \
           AFX_THIS_->OnSize(static_cast<UINT>(w_), static_cast<SHORT>(LOWORD(l_)), static_cast<SHORT>(HIWORD(l_))); \
           return 0;)
// Each word passes through SHORT so that negative positions survive; for example, a low word of
// 0xFFF6 gives x = -10.
#define ON_WM_MOVE() \
  AFX_MSG_(WM_MOVE, AFX_THIS_->OnMove(static_cast<SHORT>(LOWORD(l_)), static_cast<SHORT>(HIWORD(l_))); return 0;)
// wParam is the set of MK_ flags, and the point is built from the packed lParam.
#define AFX_MOUSE_(msg, fn) AFX_MSG_(msg, AFX_THIS_->fn(static_cast<UINT>(w_), CPoint(l_)); return 0;)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_(WM_MOUSEMOVE, OnMouseMove)
// wParam is the virtual key, the low word of lParam is the repeat count and the high word holds
// the remaining flags.
#define AFX_KEY_(msg, fn)                                                                                           \
  AFX_MSG_(msg, AFX_THIS_->fn(static_cast<UINT>(w_), static_cast<UINT>(LOWORD(l_)), static_cast<UINT>(HIWORD(l_))); \
           return 0;)
#define ON_WM_KEYDOWN() AFX_KEY_(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_KEY_(WM_SYSKEYDOWN, OnSysKeyDown)
// wParam is the window that had the focus, turned into a CWnd* by FromHandle before the handler
// runs.
#define ON_WM_SETFOCUS() \
  AFX_MSG_(WM_SETFOCUS, AFX_THIS_->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(w_))); return 0;)
#define ON_WM_KILLFOCUS() \
  AFX_MSG_(WM_KILLFOCUS, AFX_THIS_->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(w_))); return 0;)
#define ON_WM_SHOWWINDOW() \
  AFX_MSG_(WM_SHOWWINDOW, AFX_THIS_->OnShowWindow(static_cast<BOOL>(w_), static_cast<UINT>(l_)); return 0;)
// LOWORD(wParam) is the WA_ state, HIWORD(wParam) is the minimized flag and lParam is the other
// window.
#define ON_WM_ACTIVATE()                                                                                      \
  AFX_MSG_(WM_ACTIVATE,                                                                                       \
           AFX_THIS_->OnActivate(static_cast<UINT>(LOWORD(w_)), CWnd::FromHandle(reinterpret_cast<HWND>(l_)), \
                                 static_cast<BOOL>(HIWORD(w_)));                                              \
           return 0;)
// One entry covers all seven colour messages: nID and nLastID hold the message range, and the kind
// passed is m_ minus WM_CTLCOLORMSGBOX. So WM_CTLCOLORSTATIC (0x138 - 0x132) gives 6,
// CTLCOLOR_STATIC. The returned HBRUSH becomes the LRESULT.
#define ON_WM_CTLCOLOR()                                                                              \
  {                                                                                                   \
    WM_CTLCOLORMSGBOX, 0, 0, WM_CTLCOLORSTATIC, platform::MapMessage,                                 \
        AFX_THUNK_(return reinterpret_cast<LRESULT>(AFX_THIS_->OnCtlColor(                            \
            CDC::FromHandle(reinterpret_cast<HDC>(w_)), CWnd::FromHandle(reinterpret_cast<HWND>(l_)), \
            static_cast<UINT>(m_ - WM_CTLCOLORMSGBOX)));)                                             \
  }                                                                                                   \
  ,
// The position is the high word of wParam, sign-extended through SHORT before the UINT cast.
// lParam is the scroll bar's HWND.
#define ON_WM_HSCROLL()                                                                                           \
  AFX_MSG_(WM_HSCROLL,                                                                                            \
           AFX_THIS_->OnHScroll(static_cast<UINT>(LOWORD(w_)), static_cast<UINT>(static_cast<SHORT>(HIWORD(w_))), \
                                reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(l_))));     \
           return 0;)
#define ON_WM_VSCROLL()                                                                                           \
  AFX_MSG_(WM_VSCROLL,                                                                                            \
           AFX_THIS_->OnVScroll(static_cast<UINT>(LOWORD(w_)), static_cast<UINT>(static_cast<SHORT>(HIWORD(w_))), \
                                reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(l_))));     \
           return 0;)
// The thunk returns 1 whatever the handler does.
#define ON_WM_DRAWITEM() \
  AFX_MSG_(WM_DRAWITEM, AFX_THIS_->OnDrawItem(static_cast<int>(w_), reinterpret_cast<LPDRAWITEMSTRUCT>(l_)); return 1;)
#define ON_WM_SETTINGCHANGE()                                                                                          \
  AFX_MSG_(WM_SETTINGCHANGE, AFX_THIS_->OnSettingChange(static_cast<UINT>(w_), reinterpret_cast<const char16_t*>(l_)); \
           return 0;)
// Returns the handler's DLGC_ bits as the message result.
#define ON_WM_GETDLGCODE() AFX_MSG_(WM_GETDLGCODE, return static_cast<LRESULT>(AFX_THIS_->OnGetDlgCode());)
#define ON_WM_ENABLE() AFX_MSG_(WM_ENABLE, AFX_THIS_->OnEnable(static_cast<BOOL>(w_)); return 0;)

class CCmdTarget : public CObject {
 public:
  CCmdTarget() = default;
  ~CCmdTarget() override = default;
  static const CRuntimeClass* GetThisClass();
  virtual const CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* cls) const;
  // Routes a command (code 0..) or a command update (code -1 with a CCmdUI).
  virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);

  static const AFX_MSGMAP* GetThisMessageMap();

 protected:
  // Virtual, and overridden by each DECLARE_MESSAGE_MAP, so lookups start from the map of the
  // object's own class. From there the chain continues through pfnGetBaseMap.
  virtual const AFX_MSGMAP* GetMessageMap() const;
  // Finds an entry of this object's maps.
  const AFX_MSGMAP_ENTRY* FindEntry(UINT message, UINT code, UINT id, int kind) const;
};

// Command update: menus and the soft-key bar ask whether to enable or check.
class CCmdUI {
 public:
  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CMenu* m_pMenu = nullptr;
  CWnd* m_pOther = nullptr;
  // Each value pairs with a Changed flag that only its own setter raises, so the caller applies
  // just what a handler touched. For example, Enable(FALSE) sets m_bEnabled to FALSE and
  // m_bEnableChanged to TRUE, and leaves the check state alone.
  BOOL m_bEnabled = TRUE;
  int m_nCheck = 0;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bCheckChanged = FALSE;
  CString m_strText;
  BOOL m_bTextChanged = FALSE;
  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL on = TRUE) {
    m_bEnabled = on;
    m_bEnableChanged = TRUE;
  }
  virtual void SetCheck(int check = 1) {
    m_nCheck = check;
    m_bCheckChanged = TRUE;
  }
  // A radio mark is stored as the check value: TRUE stores 1 and FALSE stores 0.
  virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
  virtual void SetText(const char16_t* text) {
    m_strText = text;
    m_bTextChanged = TRUE;
  }
  // Asks target; TRUE when a handler answered.
  BOOL DoUpdate(CCmdTarget* target);
};

#define afx_msg

class CScrollBar;
using LPINT = int*;
// The record passed to AfxRegisterClass.
struct WNDCLASS {
  UINT style;
  void* lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  const char16_t* lpszMenuName;
  const char16_t* lpszClassName;
};

// ---------------------------------------------------------------- CWnd

class CWnd : public CCmdTarget {
  // Makes CWnd creatable from its runtime record, through new CWnd.
  DECLARE_DYNCREATE(CWnd)
 public:
  CWnd();
  ~CWnd() override;
  // Not copyable, because a CWnd stands for one window handle and one bridge.
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // Null until a window is created for this object or attached to it.
  HWND m_hWnd = nullptr;
  // Safe on a null pointer, as the system's code relies on.
  HWND GetSafeHwnd() const;
  // Goes through GetSafeHwnd, so a null CWnd* converts to a null HWND.
  operator HWND() const { return GetSafeHwnd(); }
  static CWnd* FromHandle(HWND h);
  // There is no separate permanent map; this is the same lookup as FromHandle.
  static CWnd* FromHandlePermanent(HWND h) { return FromHandle(h); }
  // Platform side: the window a widget (or an inner part of it) belongs to.
  static CWnd* FromWidget(QWidget* w);

  // Creation
  virtual BOOL Create(const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect,
                      CWnd* parent, UINT id, void* context = nullptr);
  virtual BOOL CreateEx(DWORD exStyle, const char16_t* className, const char16_t* windowName, DWORD style,
                        const RECT& rect, CWnd* parent, UINT id, void* param = nullptr);
  BOOL CreateEx(DWORD exStyle, const char16_t* className, const char16_t* windowName, DWORD style, int x, int y, int cx,
                int cy, HWND parent, HMENU idOrMenu, void* param = nullptr);
  virtual BOOL DestroyWindow();
  BOOL SubclassWindow(HWND h);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();
  // Attach and Detach are SubclassWindow and UnsubclassWindow under other names.
  BOOL Attach(HWND h) { return SubclassWindow(h); }
  HWND Detach() { return UnsubclassWindow(); }
  // Takes the CREATESTRUCT by reference, so an override can change the style or size before the
  // window exists.
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual void PreSubclassWindow() {}
  virtual void PostNcDestroy() {}

  // Messages
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  // Const, like SendMessage, since posting needs only the handle.
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // The default handling of the message being handled (lets the control act).
  LRESULT Default();
  const MSG* GetCurrentMessage() const;
  BOOL SendChildNotifyLastMsg(LRESULT* result = nullptr);

  // Timers
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc);
  // An exact match for a nullptr argument, which it forwards as a null TIMERPROC.
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, std::nullptr_t) { return SetTimer(id, elapseMs, TIMERPROC(nullptr)); }
  BOOL KillTimer(UINT_PTR id);

  // Text, ids, styles
  void SetWindowText(const char16_t* text);
  void GetWindowText(CString& text) const;
  int GetWindowText(char16_t* buffer, int maxCount) const;
  int GetWindowTextLength() const;
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int id);
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  LONG_PTR GetWindowLong(int index) const;
  LONG_PTR SetWindowLong(int index, LONG_PTR value);
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  // The window's big (title bar, task switcher) or small icon; the window
  // system shows both as sizes of the top-level window's icon. The caller
  // keeps owning the icon. The previous one of that kind.
  HICON SetIcon(HICON icon, BOOL bigIcon);
  HICON GetIcon(BOOL bigIcon) const;

  // Family
  CWnd* GetParent() const;
  // The owner is always the parent; there is no separate owner link.
  CWnd* GetOwner() const { return GetParent(); }
  CWnd* GetTopLevelParent() const;
  CWnd* SetParent(CWnd* parent);
  CWnd* GetDlgItem(int id) const;
  // Writes the control's handle to out instead of returning a CWnd.
  void GetDlgItem(int id, HWND* out) const;
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  void SetDlgItemText(int id, const char16_t* text);
  int GetDlgItemText(int id, CString& text) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int first, int last, int check);
  int GetCheckedRadioButton(int first, int last) const;
  CWnd* GetWindow(UINT cmd) const;
  CWnd* GetNextDlgTabItem(CWnd* ctl, BOOL previous = FALSE) const;
  CWnd* GetNextDlgGroupItem(CWnd* ctl, BOOL previous = FALSE) const;
  BOOL IsChild(const CWnd* wnd) const;
  static CWnd* GetFocus();
  static CWnd* GetActiveWindow();
  // The same as GetActiveWindow.
  static CWnd* GetForegroundWindow() { return GetActiveWindow(); }
  static CWnd* GetDesktopWindow();
  static CWnd* FindWindow(const char16_t* className, const char16_t* windowName);

  // State and geometry
  BOOL ShowWindow(int cmd);
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowVisible() const;
  BOOL IsWindowEnabled() const;
  BOOL IsWindow() const { return ::IsWindow(GetSafeHwnd()); }
  // Both always return FALSE, so no window is ever reported as minimized or maximized.
  BOOL IsIconic() const { return FALSE; }
  BOOL IsZoomed() const { return FALSE; }
  void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE);
  // Converts edges to a width and height. For example, {10, 20, 110, 70} moves the window to (10,
  // 20) with a size of 100 x 50.
  void MoveWindow(LPCRECT r, BOOL repaint = TRUE) {
    MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint);
  }
  BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
  void GetClientRect(LPRECT r) const;
  void GetWindowRect(LPRECT r) const;
  void ScreenToClient(LPPOINT p) const;
  void ScreenToClient(LPRECT r) const;
  void ClientToScreen(LPPOINT p) const;
  void ClientToScreen(LPRECT r) const;
  void MapWindowPoints(CWnd* to, LPRECT r) const;
  void MapWindowPoints(CWnd* to, LPPOINT p, UINT count) const;
  CWnd* SetFocus();
  CWnd* SetActiveWindow();
  BOOL SetForegroundWindow();
  void BringWindowToTop();
  void CenterWindow(CWnd* alternate = nullptr);
  CWnd* SetCapture();
  static BOOL ReleaseCapture();

  // Drawing
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT r, BOOL erase = TRUE);
  void ValidateRect(LPCRECT r);
  void UpdateWindow();
  // By default it invalidates, erases and repaints immediately.
  BOOL RedrawWindow(LPCRECT r = nullptr, CRgn* rgn = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  void SetRedraw(BOOL redraw = TRUE);
  CDC* GetDC();
  // There is no separate window DC; this is the same as GetDC.
  CDC* GetWindowDC() { return GetDC(); }
  int ReleaseDC(CDC* dc);
  BOOL GetUpdateRect(LPRECT r, BOOL erase = FALSE);

  // Scroll bars of the window itself
  int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
  int GetScrollPos(int bar) const;
  void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
  void GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const;
  BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
  BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL);
  void ShowScrollBar(UINT bar, BOOL show = TRUE);

  // Menus and message boxes
  int MessageBox(const char16_t* text, const char16_t* caption = nullptr, UINT type = MB_OK);
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* menu);
  // Does nothing.
  void DrawMenuBar() {}

  // Data exchange (dialogs and forms)
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* dx);

  // Owner-drawn controls draw through this (the control's own virtual).
  virtual void DrawItem(LPDRAWITEMSTRUCT dis);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);

  // Handlers the message-map macros call by name (MFC's defaults).
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnClose();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnTimer(UINT_PTR id);
  void OnSize(UINT type, int cx, int cy);
  void OnMove(int x, int y);
  void OnLButtonDown(UINT flags, CPoint p);
  void OnLButtonUp(UINT flags, CPoint p);
  void OnLButtonDblClk(UINT flags, CPoint p);
  void OnRButtonDown(UINT flags, CPoint p);
  void OnRButtonUp(UINT flags, CPoint p);
  void OnMouseMove(UINT flags, CPoint p);
  void OnKeyDown(UINT ch, UINT rep, UINT flags);
  void OnKeyUp(UINT ch, UINT rep, UINT flags);
  void OnChar(UINT ch, UINT rep, UINT flags);
  void OnSysKeyDown(UINT ch, UINT rep, UINT flags);
  void OnSetFocus(CWnd* old);
  void OnKillFocus(CWnd* next);
  void OnShowWindow(BOOL show, UINT status);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
  void OnSettingChange(UINT flags, const char16_t* section);
  UINT OnGetDlgCode();
  void OnEnable(BOOL enable);

  // Platform side
  QWidget* GetWidget() const;
  platform::WndBridge* GetBridge() const { return bridge_; }
  // Builds this object's widget for a window class name ("Button", "Edit", ...).
  virtual QWidget* CreateWidget(const char16_t* className, DWORD style, QWidget* parent);
  // The retained image of a custom-drawn window.
  QImage* GetSurface();
  void AttachBridge(platform::WndBridge* bridge);
  void DetachBridge();

  // Placed last in the public part; the protected: it ends with is restated just below.
  DECLARE_MESSAGE_MAP()

 protected:
  friend class platform::WndBridge;
  // Starts null, and GetBridge returns it as it stands.
  platform::WndBridge* bridge_ = nullptr;
  bool defaultAsked_ = false;
  LRESULT defaultResult_ = 0;
  // Starts null.
  CFont* font_ = nullptr;
};

// Window classes registered by the program: every custom class is a plain
// window drawn by its owner.
const char16_t* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                    HICON icon = nullptr);
BOOL AfxRegisterClass(WNDCLASS* wc);

namespace platform {
// Why the window handling WM_SETFOCUS got the focus: the pen or a key, the
// program (SetFocus), or its window becoming active again (a dialog or a
// pop-up closing), which a control may want to tell apart.
enum class FocusCause { Pen, Key, Program, WindowActivated, Popup, Other };
// Read while WM_SETFOCUS is being handled, to learn why the focus arrived.
FocusCause LastFocusCause();
// How many times a window got the focus so far (this one included while
// WM_SETFOCUS is handled): tells the next focus from a later one.
unsigned long FocusChanges();
}  // namespace platform

// Handle forms of the CWnd members of the same names, for code that holds an HWND rather than a
// CWnd.
HWND GetFocus();
HWND SetFocus(HWND h);
BOOL ShowWindow(HWND h, int cmd);
BOOL EnableWindow(HWND h, BOOL enable);
BOOL IsWindowVisible(HWND h);
BOOL IsWindowEnabled(HWND h);
BOOL DestroyWindow(HWND h);
BOOL InvalidateRect(HWND h, const RECT* r, BOOL erase);
BOOL UpdateWindow(HWND h);
BOOL GetClientRect(HWND h, LPRECT r);
BOOL GetWindowRect(HWND h, LPRECT r);
BOOL MoveWindow(HWND h, int x, int y, int cx, int cy, BOOL repaint);
BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags);
HWND GetDlgItem(HWND h, int id);
HWND GetParent(HWND h);
LONG_PTR GetWindowLong(HWND h, int index);
LONG_PTR SetWindowLong(HWND h, int index, LONG_PTR value);
BOOL SetWindowText(HWND h, const char16_t* text);
int GetWindowText(HWND h, char16_t* buffer, int maxCount);
BOOL SetForegroundWindow(HWND h);
HWND FindWindow(const char16_t* className, const char16_t* windowName);
BOOL ScreenToClient(HWND h, LPPOINT p);
BOOL ClientToScreen(HWND h, LPPOINT p);
// The result is a short; its high bit is set while the key is down, which makes the value
// negative.
short GetKeyState(int vk);
short GetAsyncKeyState(int vk);
BOOL MessageBeep(UINT type);
BOOL GetCursorPos(LPPOINT p);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR LoadCursor(HINSTANCE inst, const char16_t* name);
