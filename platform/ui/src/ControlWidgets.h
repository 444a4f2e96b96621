// The Qt widgets behind controls that Qt has no close match for.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QWidget>
#include <memory>

#include "platform/Gdi.h"
#include "platform/Types.h"

namespace platform {

// Text, icon and bitmap statics, painted as Windows paints them, with the
// parent's WM_CTLCOLORSTATIC colours.
class StaticWidget : public QWidget {
 public:
  explicit StaticWidget(QWidget* parent);
  ~StaticWidget() override;
  HICON icon = nullptr;
  HBITMAP bitmap = nullptr;
  bool ownsIcon = false;               // loaded from the template
  std::unique_ptr<CBitmap> ownBitmap;  // loaded from the template

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// The default look of a static, drawn on its retained image.
void PaintStaticContent(CWnd* wnd, QImage& img);

// A group box: an etched frame with its caption on the top edge.
class GroupBoxWidget : public QWidget {
 public:
  explicit GroupBoxWidget(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// A push button. While its style says owner-drawn (a template push button
// may be made owner-drawn when a class subclasses it) the owner draws it
// through DrawItem; otherwise it looks like the platform's push button.
class PushButtonWidget : public QAbstractButton {
 public:
  explicit PushButtonWidget(QWidget* parent);
  bool pushedState = false;  // BM_SETSTATE
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// Check boxes and radio buttons: Qt's, except that with BS_MULTILINE the
// caption wraps at word and CJK character boundaries inside the control,
// vertically centred beside the indicator, as the platform draws them, and
// that a tap anywhere in the control's rectangle is a click on it.
class CheckBoxWidget : public QCheckBox {
 public:
  explicit CheckBoxWidget(QWidget* parent) : QCheckBox(parent) {}

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool hitButton(const QPoint& pos) const override;
  void nextCheckState() override;
};

class RadioButtonWidget : public QRadioButton {
 public:
  explicit RadioButtonWidget(QWidget* parent) : QRadioButton(parent) {}

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool hitButton(const QPoint& pos) const override;
};

// Whether the button's window style asks for a wrapped caption.
bool IsMultiLineButton(const QWidget* w);

// A combo box that reports its list opening and closing.
class ComboWidget : public QComboBox {
 public:
  explicit ComboWidget(QWidget* parent);
  void showPopup() override;
  void hidePopup() override;
  bool dropped = false;

 private:
  // Makes the row equal to an editable combo's text, or none, the list's.
  void FollowText();
  // While the pen-down that opened the list lasts: eats its release.
  QPointer<QObject> openingRelease;
};

// A tab control: a bar of tabs on top of a display area that holds pages.
class TabWidget : public QWidget {
 public:
  explicit TabWidget(QWidget* parent);
  QTabBar* bar;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace platform
