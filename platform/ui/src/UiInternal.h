// Internal helpers shared by the window layer's sources.
#pragma once

#include <QString>
#include <vector>

#include "platform/Resource.h"
#include "platform/Wnd.h"

class QWidget;

namespace platform {

class WndBridge;

// Drawing threads invalidate windows too: their invalidation becomes a
// posted message handled on the window's own thread.
constexpr UINT kPostedInvalidate = 0x03F0;
bool OffUiThread();

QString QStringOf(const char16_t* s);
CString CStringOf(const QString& s);
std::vector<WndBridge*> ChildBridges(QWidget* w);
QString WidgetText(QWidget* w, WndBridge* b);
void SetWidgetText(QWidget* w, WndBridge* b, const QString& text);

// Returns once no message box is up. A box is modal and first: a modal
// dialog that the program opens by itself while one is up (from a timer)
// comes after it, instead of greying it and taking the input from it.
void WaitForMessageBoxes();

// A top-level window larger than the screen's work area is sized to it, and
// one that lies partly outside is moved in, as the controller's shell does.
void KeepWithinWorkArea(QWidget* w);

// A top-level dialog that keeps its caption shows a caption bar above its
// client area: how far down the client area starts in its widget (0
// without a bar). Client coordinates of that window are widget coordinates
// moved up by this much.
int CaptionTop(const QWidget* w);
// The style's caption bit changed on a top-level dialog already shown: the
// bar comes or goes, the window keeps its top and the controls their
// client positions.
void ApplyCaptionStyle(CWnd* wnd, DWORD oldStyle, DWORD newStyle);

// A control the input panel's keys type into: a shown, enabled, writable
// edit box, or a control whose edit part hands its focus on to it (an
// editable combo).
bool PanelTypesInto(const QWidget* control);
// A top-level window active again after a modal dialog it owned ended.
// With the input panel up the user is typing: when the focus it gets back
// is on no box the panel types into (the button that opened the dialog, a
// list, nothing), the window's last box that had the focus takes it, if it
// is still there, shown and enabled, and the panel places itself for it.
// With the panel down the window keeps the focus it had.
void FocusLastBoxForPanel(QWidget* window);

// Standard window classes by name ("BUTTON", "Edit", "SysListView32", ...).
bool ControlClassFromName(const char16_t* name, DlgClass* cls);
// The Qt widget of a standard control with the given style.
QWidget* MakeControlWidget(DlgClass cls, DWORD style, QWidget* parent);
// The C++ object a template control starts with.
CWnd* MakeControlObject(DlgClass cls);
// Inner parts of a control (a combo's edit, a list's viewport) report as the control.
void WatchInnerParts(WndBridge* bridge);
// A control whose style changed applies what it shows (read-only edits...).
void ApplyControlStyle(CWnd* wnd, DWORD oldStyle, DWORD newStyle);
// Redraw switched off or on (the list control batches its rows meanwhile).
void ControlRedrawChanged(CWnd* wnd, bool redraw);
// Asks the parent for a control's colours (WM_CTLCOLORxxx) on the given DC;
// returns the brush the parent chose, or null.
HBRUSH QueryCtlColor(CWnd* control, UINT message, CDC* dc);

}  // namespace platform
