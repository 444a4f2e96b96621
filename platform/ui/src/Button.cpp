/*
 * Gives a Qt button widget the Windows button calls: check state, pushed and focus bits, the style
 * word, and icon or bitmap images, all read from or written to the widget that GetWidget returns.
 * Each method first narrows that widget with qobject_cast or dynamic_cast and does nothing, or
 * reports unchecked, when the cast fails. DefWindowProc routes the BM_ messages into these same
 * methods, so a message and a direct call take the same path.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "ControlWidgets.h"
#include "IconData.h"
#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/Controls.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(const char16_t* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"BUTTON", caption, style, rect, parent, id);
}

int CButton::GetCheck() const {
  QWidget* w = GetWidget();
  // A check box is tested first because its tri-state maps to three values; any other button can
  // only be checked or not.
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    switch (c->checkState()) {
      case Qt::Checked:
        return BST_CHECKED;
      case Qt::PartiallyChecked:
        return BST_INDETERMINATE;
      default:
        return BST_UNCHECKED;
    }
  }
  if (auto* a = qobject_cast<QAbstractButton*>(w))
    return a->isCheckable() && a->isChecked() ? BST_CHECKED : BST_UNCHECKED;
  return BST_UNCHECKED;
}

void CButton::SetCheck(int check) {
  QWidget* w = GetWidget();
  // The Silence object is held on the bridge for the whole change of state.
  platform::Silence quiet(bridge_);
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    c->setCheckState(check == BST_CHECKED         ? Qt::Checked
                     : check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                  : Qt::Unchecked);
  } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
    r->setChecked(check == BST_CHECKED);
  }
}

UINT CButton::GetState() const {
  // The check bits form the base and the pressed and focus bits are ORed onto them, so a held-down
  // checked box gives BST_CHECKED | BST_PUSHED.
  UINT s = static_cast<UINT>(GetCheck());
  QWidget* w = GetWidget();
  if (auto* o = dynamic_cast<platform::PushButtonWidget*>(w)) {
    // A PushButtonWidget also counts as pushed while SetState holds it highlighted, even when the
    // pen is not down on it.
    if (o->pushedState || o->isDown()) s |= BST_PUSHED;
  } else if (auto* a = qobject_cast<QAbstractButton*>(w)) {
    if (a->isDown()) s |= BST_PUSHED;
  }
  if (w && w->hasFocus()) s |= BST_FOCUS;
  return s;
}

void CButton::SetState(BOOL highlight) {
  QWidget* w = GetWidget();
  if (auto* o = dynamic_cast<platform::PushButtonWidget*>(w)) {
    // The flag is kept on the widget and update() repaints it.
    o->pushedState = highlight != FALSE;
    o->update();
  } else if (auto* a = qobject_cast<QAbstractButton*>(w)) {
    a->setDown(highlight != FALSE);
  }
}

UINT CButton::GetButtonStyle() const { return GetStyle() & 0xffff; }

void CButton::SetButtonStyle(UINT style, BOOL redraw) {
  if (!bridge_) return;
  // Only the low 16 bits are replaced: a style of 0x50010001 given 0x0003 becomes 0x50010003.
  bridge_->style = (bridge_->style & ~0xffffu) | (style & 0xffff);
  if (redraw && GetWidget()) GetWidget()->update();
}

HICON CButton::SetIcon(HICON icon) {
  HICON old = GetIcon();
  if (auto* a = qobject_cast<QAbstractButton*>(GetWidget())) {
    // The handle is kept in a widget property so GetIcon can hand it back later; that is how the
    // previous icon is returned.
    a->setProperty("platform.icon", QVariant::fromValue(static_cast<void*>(icon)));
    if (icon) {
      const QImage& img = platform::IconFromHandle(icon)->image;
      a->setIcon(QIcon(QPixmap::fromImage(img)));
      a->setIconSize(img.size());
    } else {
      a->setIcon(QIcon());
    }
  }
  return old;
}

HICON CButton::GetIcon() const {
  QWidget* w = GetWidget();
  if (!w) return nullptr;
  QVariant v = w->property("platform.icon");
  return v.isValid() ? static_cast<HICON>(v.value<void*>()) : nullptr;
}

HBITMAP CButton::SetBitmap(HBITMAP bitmap) {
  if (auto* a = qobject_cast<QAbstractButton*>(GetWidget())) {
    CBitmap* b = CBitmap::FromHandle(bitmap);
    // A handle that resolves to no bitmap, or to one without an image, leaves the button's icon as
    // it was.
    if (b && b->GetImage()) {
      a->setIcon(QIcon(QPixmap::fromImage(*b->GetImage())));
      a->setIconSize(b->GetImage()->size());
    }
  }
  return nullptr;
}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The BM_ messages are answered here only when the bridge has no fallback or the fallback is
  // this object; everything else goes to CWnd.
  if (bridge_ && (!bridge_->fallback || bridge_->fallback.get() == this)) {
    switch (message) {
      case BM_GETCHECK:
        return GetCheck();
      case BM_SETCHECK:
        SetCheck(static_cast<int>(wParam));
        return 0;
      case BM_GETSTATE:
        return GetState();
      case BM_SETSTATE:
        SetState(static_cast<BOOL>(wParam));
        return 0;
      case BM_SETSTYLE:
        SetButtonStyle(static_cast<UINT>(wParam), static_cast<BOOL>(lParam));
        return 0;
      case BM_CLICK:
        if (auto* a = qobject_cast<QAbstractButton*>(GetWidget())) a->click();
        return 0;
      default:
        break;
    }
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}
