// Control bars docked along the frame's edges: CControlBar, the dialog bar
// built from a template, and the command bar that carries the main menu.
//
// Our bars are child windows built from dialog templates, so CControlBar
// rests on CDialog's template builder. The frame lays its visible bars out
// as MFC does: in creation order each bar takes a strip of the space that
// remains (the first top bar topmost, the first bottom bar lowest, the first
// right bar rightmost); top and bottom bars span the width that remains.
#pragma once

#include <vector>

#include "platform/App.h"
#include "platform/Dialog.h"
#include "platform/Menu.h"

// Bar styles (alignment, borders, tips).
#define CBRS_ALIGN_LEFT 0x1000u
#define CBRS_ALIGN_TOP 0x2000u
#define CBRS_ALIGN_RIGHT 0x4000u
#define CBRS_ALIGN_BOTTOM 0x8000u
#define CBRS_ALIGN_ANY 0xF000u
#define CBRS_BORDER_LEFT 0x0100u
#define CBRS_BORDER_TOP 0x0200u
#define CBRS_BORDER_RIGHT 0x0400u
#define CBRS_BORDER_BOTTOM 0x0800u
#define CBRS_BORDER_ANY 0x0F00u
#define CBRS_TOOLTIPS 0x0010u
#define CBRS_FLYBY 0x0020u
#define CBRS_SIZE_FIXED 0x0004u
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define AFX_IDW_TOOLBAR 0xE800u

class CFrameWnd;

class CControlBar : public CDialog {
  DECLARE_DYNAMIC(CControlBar)
 public:
  CControlBar();
  ~CControlBar() override;

  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD style) { m_dwStyle = style; }
  // Visible as a window (the frame lays out only these).
  BOOL IsVisible() const;
  // The bar's size along its edge: the template's height for top and bottom
  // bars, its width for right and left bars.
  virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
  CFrameWnd* GetDockingFrame() const { return m_pDockFrame; }
  // The frame's idle update of the bar's controls. A dialog bar asks the
  // target for each child control with an id (CCmdUI::DoUpdate) and applies
  // the answer; a control whose id has no update handler keeps its state
  // (disableIfNoHandler cannot be honoured here: this layer has no way to
  // ask whether a command handler exists without running it).
  virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler);

  DWORD m_dwStyle = 0;
  CSize m_sizeDefault{0, 0};

 protected:
  // Adds the bar to the frame's list (creation order is layout order).
  void AttachToFrame(CWnd* parent);
  void PostNcDestroy() override {}
  void OnOK() override {}
  void OnCancel() override {}

  CFrameWnd* m_pDockFrame = nullptr;
  DECLARE_MESSAGE_MAP()
};

class CDialogBar : public CControlBar {
  DECLARE_DYNAMIC(CDialogBar)
 public:
  CDialogBar() = default;
  // A child of the frame from the template; the id is the control id.
  virtual BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id);
  using CDialog::Create;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
};

// The bar at the top of the window that carries the main menu.
class CCommandBar : public CControlBar {
  DECLARE_DYNAMIC(CCommandBar)
 public:
  CCommandBar();
  ~CCommandBar() override;
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
  using CDialog::Create;
  // Loads the menu resource and shows its popups as the bar's items.
  BOOL InsertMenuBar(UINT menuId, int button = 0);
  // The standard adornments: a close button at the right end of the bar
  // (our own cross, "commandbarclose") that posts WM_CLOSE to the frame.
  // The items and the overflow item share the width to its left.
  BOOL AddAdornments(DWORD flags = 0);
  CMenu* GetMenu() const { return menu_.get(); }
  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  // Opens the popup at the index from its item: below the bar when it fits
  // on the screen there, else above (a bar at the bottom edge).
  void ShowPopup(int index);
  // Opens the list of the popups that do not fit (the overflow item "»" at
  // the end of a bar that cannot show them all); the one chosen opens from
  // the overflow item.
  void ShowOverflow();
  // The items lie left to right, each at its text's measured width plus
  // kItemPadding on both sides, drawn whole; those that do not fit in the
  // bar's width are not shown, and the overflow item "»" after the last
  // shown one lists them. The overflow item is a square of the bar's
  // height at least, a pen target like the close button; the padding is
  // small enough that seven two-character items still fit beside both on
  // the large screen. Each popup's item rectangle in the bar's client
  // coordinates; empty for one that is not shown.
  std::vector<CRect> ItemRects() const;
  static constexpr int kItemPadding = 2;

 protected:
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void LayoutItems();
  void ShowPopup(int index, int left);
  std::unique_ptr<CMenu> menu_;
  int menuId_ = 0;
};

namespace platform {
// The bars docked in a frame, in creation order (their layout order).
std::vector<CControlBar*> ControlBarsOf(const CFrameWnd* frame);
// Lays the frame's visible bars out in the rectangle and leaves in it the
// space that remains for the view.
void LayoutControlBars(const CFrameWnd* frame, CRect& remaining);
// Shows or hides a bar and, unless delayed, lays its frame out again; what
// CFrameWnd::ShowControlBar does.
void ShowControlBar(CFrameWnd* frame, CControlBar* bar, BOOL show, BOOL delay);
// The idle update of a frame's bars: OnUpdateCmdUI(frame, TRUE) on each
// visible bar, in creation order. CWinApp::OnIdle runs it for the main
// window whenever the program's loop has nothing left to do.
void UpdateControlBarsCmdUI(CFrameWnd* frame);
}  // namespace platform
