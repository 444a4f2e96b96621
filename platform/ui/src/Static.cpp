/*
 * Connects the static control's icon, bitmap and STM_ messages to its StaticWidget. Each setter
 * stores the new handle, clears the bridge's surfaceOnly flag and requests an update, then returns
 * the previous handle. DefWindowProc answers WM_PAINT and the STM_ messages itself only when the
 * bridge has no fallback or the fallback is this object; everything else goes to CWnd.
 */
#include "ControlWidgets.h"
#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/Controls.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)

namespace {
// Null when the window has no StaticWidget, in which case setters return null and change nothing.
platform::StaticWidget* S(const CWnd* w) { return dynamic_cast<platform::StaticWidget*>(w->GetWidget()); }
}  // namespace

BOOL CStatic::Create(const char16_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"STATIC", text, style, rect, parent, id);
}

HICON CStatic::SetIcon(HICON icon) {
  platform::StaticWidget* s = S(this);
  if (!s) return nullptr;
  // The previous handle is returned to the caller and is not destroyed here.
  HICON old = s->icon;
  s->icon = icon;
  if (bridge_) bridge_->surfaceOnly = false;  // new content: the next repaint paints it
  s->update();
  return old;
}

HICON CStatic::GetIcon() const {
  platform::StaticWidget* s = S(this);
  return s ? s->icon : nullptr;
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
  platform::StaticWidget* s = S(this);
  if (!s) return nullptr;
  HBITMAP old = s->bitmap;
  s->bitmap = bitmap;
  if (bridge_) bridge_->surfaceOnly = false;  // new content: the next repaint paints it
  s->update();
  return old;
}

HBITMAP CStatic::GetBitmap() const {
  platform::StaticWidget* s = S(this);
  return s ? s->bitmap : nullptr;
}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // When another object is the bridge's fallback, all messages, including paint, go to
  // CWnd::DefWindowProc.
  if (bridge_ && (!bridge_->fallback || bridge_->fallback.get() == this)) {
    switch (message) {
      case WM_PAINT:
        // Returns 0 whether or not a surface exists, so WM_PAINT handled here never reaches the
        // base procedure.
        if (QImage* img = bridge_->Surface()) platform::PaintStaticContent(this, *img);
        return 0;
      case STM_SETICON:
        return reinterpret_cast<LRESULT>(SetIcon(reinterpret_cast<HICON>(wParam)));
      case STM_GETICON:
        return reinterpret_cast<LRESULT>(GetIcon());
      case STM_SETIMAGE:
        // Only IMAGE_ICON selects the icon; any other wParam value stores lParam as the bitmap.
        if (wParam == IMAGE_ICON) return reinterpret_cast<LRESULT>(SetIcon(reinterpret_cast<HICON>(lParam)));
        return reinterpret_cast<LRESULT>(SetBitmap(reinterpret_cast<HBITMAP>(lParam)));
      default:
        break;
    }
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}
